/*
 * Passes the engine's requests for sound, links, files, vibration and pictures to the page's
 * fs_web_ functions, and keeps the numbers by which both sides name a clip or a voice. OnPlay
 * gives a source its voice and a clip its id at first use; OnStop and OnPause only look a voice
 * up, and Update, once a frame, follows volumes and drops the voices of destroyed sources.
 * CapturePicture needs the pointers that Show stores and fails with a message before that.
 */
#include "platform/web/web_services.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/scene/assets.h"
#include "platform/scene/components.h"
#include "platform/web/canvas.h"
#include "platform/web/page.h"

namespace fs::web {

void WebServices::OpenURL(const std::string& url) { fs_web_open_url(url.c_str()); }

// True means only that the page was asked; no outcome of the download comes back.
bool WebServices::OfferDownload(const std::string& name, const std::string& text) {
    fs_web_download(name.c_str(), text.data(), static_cast<int>(text.size()));
    return true;
}

bool WebServices::ChooseFile() { return fs_web_choose_file() != 0; }

// A negative count means there is no file to take, while 0 gives an empty string. A count that
// reaches the buffer's size asks again with a larger one: for 10000 the 4096 bytes grow to 10000
// and the second call fills them.
std::optional<std::string> WebServices::TakeChosenFile() {
    std::string text(4096, '\0');
    int n = fs_web_take_chosen_file(text.data(), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) >= text.size()) {
        text.assign(static_cast<std::size_t>(n), '\0');
        n = fs_web_take_chosen_file(text.data(), static_cast<int>(text.size()));
        if (n < 0) return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(n));
    return text;
}

bool WebServices::CanVibrate() const { return fs_web_can_vibrate() != 0; }
void WebServices::Vibrate(int milliseconds) { fs_web_vibrate(milliseconds); }

bool WebServices::CapturePicture(const PixelRect& rect, const std::string& file, std::string& error) {
    if (!engine_ || !canvas_ || !viewport_) {
        error = "no canvas shows the game yet";
        return false;
    }
    const PixelRect& v = *viewport_;
    // Both edges are rounded, not the size, so parts that adjoin share an edge: x 10.4 with w 5.3
    // runs from 10 to 16.
    const auto edge = [](float at, float limit) { return std::clamp(std::lround(at), 0L, std::lround(limit)); };
    const long x0 = edge(rect.x, v.w), y0 = edge(rect.y, v.h);
    const long x1 = edge(rect.x + rect.w, v.w), y1 = edge(rect.y + rect.h, v.h);
    // Written as a negation so that a NaN size is refused too. A part wholly to the right has both
    // edges clamped to the limit, which leaves no width.
    if (!(rect.w > 0) || !(rect.h > 0) || x1 <= x0 || y1 <= y0) {
        error = "the part asked for lies outside the picture";
        return false;
    }
    // Drawn anew so that the capture shows the engine's present state, not the last frame.
    canvas_->Draw(*engine_, v);
    char why[256] = {};
    if (fs_web_capture(static_cast<int>(std::lround(v.x) + x0), static_cast<int>(std::lround(v.y) + y0),
                       static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), file.c_str(), why, sizeof why))
        return true;
    error = why;
    return false;
}

void WebServices::KeptFilesChanged() {
    if (canvas_) canvas_->FilesChanged();
    fs_web_files_written();
}

// Mute counts as volume 0, so Update notices muting as a plain volume change.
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
    // Entries are never removed, so the size plus one is an unused id, counting from 1.
    const int id = static_cast<int>(clips_.size()) + 1;
    clips_.emplace(key, id);
    // Loop points go over in seconds: a loopStart of 44100 samples at a fileRate of 22050 is 2.0.
    if (clip.FromFile()) {
        // Read by the page when it first plays: a cue from the packed assets, a tune fetched from
        // beside the page (the music is no part of the first download).
        fs_web_sound_file(id, clip.file.c_str(), static_cast<double>(clip.loopStart) / clip.fileRate,
                          static_cast<double>(clip.loopLength) / clip.fileRate);
        return id;
    }
    const std::vector<short> samples = clip.Synthesize(fs_web_sound_rate());
    fs_web_sound_clip(id, samples.data(), static_cast<int>(samples.size()));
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
    // The second test keeps a new source at a reused address from acting on the voice of the
    // destroyed one.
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
        // An exact comparison is enough: the stored value came from the same calculation.
        if (const float volume = VolumeOf(*s); volume != v.volume) {
            v.volume = volume;
            fs_web_sound_volume(v.id, volume);
        }
        ++it;
    }
}

}  // namespace fs::web
