#include "platform/web/web_services.h"

#include <algorithm>

#include "platform/core/assets.h"
#include "platform/core/components.h"
#include "platform/web/page.h"

namespace fs::web {

void WebServices::OpenURL(const std::string& url) { fs_web_open_url(url.c_str()); }

float WebServices::VolumeOf(const AudioSource& s) { return s.mute ? 0 : std::clamp(s.volume, 0.0f, 1.0f); }

WebServices::Voice& WebServices::VoiceOf(const AudioSource& source) {
    auto [it, added] = voices_.try_emplace(&source);
    // A new source at the address of a destroyed one is a new voice.
    if (added || it->second.source.Get() != &source) it->second = {Ref<const AudioSource>(&source), nextVoice_++, -1};
    return it->second;
}

int WebServices::ClipId(const AudioClip& clip) {
    const std::string key = ClipKey(clip);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    const int id = static_cast<int>(clips_.size()) + 1;
    const std::vector<short> samples = clip.Synthesize(fs_web_sound_rate());
    fs_web_sound_clip(id, samples.data(), static_cast<int>(samples.size()));
    clips_.emplace(key, id);
    return id;
}

void WebServices::OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot) {
    if (fs_web_sound_rate() <= 0) return;  // no WebAudio in this browser: the game plays silent
    const int clipId = ClipId(clip);
    Voice& v = VoiceOf(source);
    v.volume = VolumeOf(source);
    fs_web_sound_play(v.id, clipId, oneShot ? 1 : 0, source.loop ? 1 : 0, v.volume);
}

void WebServices::OnStop(const AudioSource& source) {
    if (auto it = voices_.find(&source); it != voices_.end() && it->second.source.Get() == &source)
        fs_web_sound_stop(it->second.id);
}

void WebServices::OnPause(const AudioSource& source, bool paused) {
    if (auto it = voices_.find(&source); it != voices_.end() && it->second.source.Get() == &source)
        fs_web_sound_pause(it->second.id, paused ? 1 : 0);
}

void WebServices::Update() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const AudioSource* s = v.source.Get();
        if (!s) {
            fs_web_sound_stop(v.id);
            it = voices_.erase(it);
            continue;
        }
        if (const float volume = VolumeOf(*s); volume != v.volume) {
            v.volume = volume;
            fs_web_sound_volume(v.id, volume);
        }
        ++it;
    }
}

}  // namespace fs::web
