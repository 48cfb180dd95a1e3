#include "scenes/rewarded_video.h"

#include <string>
#include <utility>

#include "ads/mediation_handler.h"
#include "ads/video_ad_handler.h"
#include "platform/base/log.h"
#include "platform/scene/message.h"

namespace fs::game::RewardedVideo {

bool IsReady() {
    const VideoAdHandler* gateway = VideoAdHandler::Instance.Get();
    return gateway && gateway->IsRewardedVideoAvailable();
}

void Request() {
    MediationHandler* mediation = MediationHandler::Instance.Get();
    if (mediation)
        mediation->RequestRewardBasedVideo();
    else
        DebugLog::Log("No MediationHandler to ask for a rewarded video");
}

void Show(Behaviour& owner, std::string_view operation, std::function<void()> onReward) {
    VideoAdHandler* gateway = VideoAdHandler::Instance.Get();
    if (!gateway) throw SceneDataError("there is no VideoAdHandler to show a video");
    Ref<Behaviour> alive(&owner);
    std::string name = owner.LogName() + " " + std::string(operation);
    gateway->ShowRewardVideo(
        [alive, op = std::string(operation), name = std::move(name), onReward = std::move(onReward)] {
            Behaviour* b = alive.Get();
            if (!b) {
                DebugLog::Log(name + ": the reward arrived after its scene was left; dropped");
                return;
            }
            GuardedCall(*b, op, onReward);
        });
}

}  // namespace fs::game::RewardedVideo
