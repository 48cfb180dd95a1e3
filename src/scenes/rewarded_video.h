#pragma once
// How the reward locks and the reward menu reach the rewarded video: through the gateway
// (VideoAdHandler::Instance) and the mediation handler (MediationHandler::Instance), with the
// reward handed back only to a behaviour that still exists.

#include <functional>
#include <string_view>

#include "platform/scene/behaviour.h"

namespace fs::game::RewardedVideo {

/// A rewarded video is loaded and can be shown now (false without a gateway).
bool IsReady();
/// Asks the mediation handler to load one (logged and skipped without one).
void Request();
/// Shows the video; `onReward` runs once the child has earned the reward, as operation
/// `operation` of `owner` (its errors logged against it). A reward that arrives after `owner`
/// is gone is logged and dropped: `onReward` may then hold dangling pointers to it.
void Show(Behaviour& owner, std::string_view operation, std::function<void()> onReward);

}  // namespace fs::game::RewardedVideo
