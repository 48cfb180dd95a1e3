/*
 * Notes each clip start with its frame and counts the stops, after passing both on to the base
 * class, so that a run can later be asked which clips began in a given frame.
 */
#include "platform/headless/headless_services.h"

#include "platform/core/assets.h"
#include "platform/core/engine.h"

namespace fs {

void HeadlessServices::OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot) {
    PlatformServices::OnPlay(source, clip, oneShot);
    // A start with no current engine is filed under frame 0.
    const long long frame = Engine::HasCurrent() ? Engine::Current().FrameCount() : 0;
    plays_.push_back({frame, clip.name, oneShot});
}

void HeadlessServices::OnStop(const AudioSource& source) {
    PlatformServices::OnStop(source);
    ++stops_;
}

std::vector<std::string> HeadlessServices::ClipsPlayedIn(long long frame) const {
    std::vector<std::string> out;
    for (const auto& p : plays_)
        if (p.frame == frame) out.push_back(p.clip);
    return out;
}

}  // namespace fs
