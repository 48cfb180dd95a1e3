#pragma once
// The headless back end's platform services: nothing is shown or heard. Opened addresses and
// quit requests are recorded by the base class; this one adds when each clip was started.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/platform_services.h"

namespace fs {

class HeadlessServices : public PlatformServices {
public:
    /// One start of a clip: the frame it happened in (Engine::FrameCount), its name, and
    /// whether it was a one-shot on top of the source's own clip.
    struct PlayRecord {
        long long frame = 0;
        std::string clip;
        bool oneShot = false;
    };

    void OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot) override;
    void OnStop(const AudioSource& source) override;

    /// Every clip started, oldest first.
    const std::vector<PlayRecord>& Plays() const { return plays_; }
    /// Names of the clips started in `frame`.
    std::vector<std::string> ClipsPlayedIn(long long frame) const;
    /// Number of Stop calls on audio sources.
    long long Stops() const { return stops_; }

private:
    std::vector<PlayRecord> plays_;
    long long stops_ = 0;
};

}  // namespace fs
