#pragma once
// The browser back end's platform services: sounds through WebAudio (each source's own clip
// restarted on it, one-shots mixed over it, volume and mute followed every frame), web
// addresses opened in a new tab. The clips are the game's synthesised ones, made once at the
// audio context's rate and kept by the page.

#include <map>
#include <set>
#include <string>

#include "platform/core/object.h"
#include "platform/core/platform_services.h"

namespace fs::web {

class WebServices final : public PlatformServices {
public:
    void OpenURL(const std::string& url) override;
    void OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot) override;
    void OnStop(const AudioSource& source) override;
    void OnPause(const AudioSource& source, bool paused) override;

    /// Applies volume and mute changes and silences sources that were destroyed. Once a frame.
    void Update();

private:
    struct Voice {
        Ref<const AudioSource> source;  // none once the source is destroyed
        int id = 0;
        float volume = -1;
    };
    Voice& VoiceOf(const AudioSource& source);
    int ClipId(const AudioClip& clip);
    static float VolumeOf(const AudioSource& source);

    std::map<const AudioSource*, Voice> voices_;
    std::map<std::string, int> clips_;
    int nextVoice_ = 1;
};

}  // namespace fs::web
