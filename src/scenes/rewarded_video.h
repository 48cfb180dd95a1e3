#pragma once
// How the reward locks and the reward menu reach the rewarded video: through the gateway
// (VideoAdHandler::Instance) and the mediation handler (MediationHandler::Instance), with the
// reward handed back only to a behaviour that still exists.

#include <boost/describe.hpp>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/base/callback.h"
#include "platform/engine/services.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/reflect.h"

namespace fs::adsdk {
class RewardedAd;
}

namespace fs::game {

/// The gentle answer to a video closed before its end: a picture ("maybe later", no words)
/// springs in for a moment, and the lock stays as it was. Watches each video the scene shows.
class MaybeLater final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    static inline EngineStatic<MaybeLater> Instance;
    Ref<SceneObject> Picture;
    float Grace = 0.5f;    // seconds after the close in which a late reward still counts
    float Showing = 2.5f;  // seconds the picture stays

    /// A video is about to be shown: its close is watched.
    void Watch();
    /// The video's reward arrived: no "maybe later".
    void Rewarded();

    BOOST_DESCRIBE_CLASS(MaybeLater, (Behaviour), (Picture, Grace, Showing), (), ())

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The picture's moments are on the game clock and said to the engine: a page that stops
    // its frames on a still picture wakes for them.
    bool StepFrame(float, float) override { return true; }
    double StepDue() const override;

private:
    void Detach();
    enum class State { Idle, Watching, Closed, Shown } state_ = State::Idle;
    double until_ = 0;  // game clock of the next moment: the picture shown, then gone
    std::weak_ptr<adsdk::RewardedAd> ad_;
    Action<> closed_;
};

}  // namespace fs::game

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
