/*
 * Shows rewarded videos through the ad handlers and answers one closed without a reward with a
 * picture. Show starts the watch before the video; the ad's close starts a wait of Grace seconds,
 * and Update then shows the picture for Showing seconds. A reward calls Rewarded, which ends the
 * watch, before the owner's callback runs.
 */
#include "scenes/rewarded_video.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "ads/mediation_handler.h"
#include "ads/video_ad_handler.h"
#include "platform/adsdk/ads.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/message.h"
#include "support/extension_methods.h"

namespace fs::game {

void MaybeLater::Awake() {
    Instance = this;
    StepEveryFrame();  // only to say when the picture is due
    if (SceneObject* p = Picture.Get()) p->SetActive(false);
}

void MaybeLater::Watch() {
    Detach();
    MediationHandler* mediation = MediationHandler::Instance.Get();
    if (!mediation || !mediation->rewardBasedVideo) return;
    ad_ = mediation->rewardBasedVideo;
    // A Ref, not this: the ad may close after the behaviour is gone.
    const Ref<MaybeLater> self(this);
    closed_ = [self] {
        // A second close finds another state and cannot lengthen the wait.
        if (MaybeLater* m = self.Get(); m && m->state_ == State::Watching) {
            m->state_ = State::Closed;
            m->until_ = EngineOf(*m).GameClock() + m->Grace;
        }
    };
    mediation->rewardBasedVideo->OnAdClosed.Subscribe(closed_);
    state_ = State::Watching;
}

// Before the close this removes the subscription; during the wait it stops the picture from
// coming.
void MaybeLater::Rewarded() {
    Detach();
    state_ = State::Idle;
}

void MaybeLater::Update() {
    if (state_ != State::Closed && state_ != State::Shown) return;
    Engine& engine = EngineOf(*this);
    if (engine.GameClock() < until_) return;
    SceneObject* picture = Picture.Get();
    if (state_ == State::Closed) {
        Detach();
        state_ = State::Shown;
        // Counted from this frame: closed at 20 with the default times, a frame at 20.6 keeps the
        // picture until 23.1.
        until_ = engine.GameClock() + Showing;
        if (picture) {
            picture->SetActive(true);
            ExtensionMethods::popUp(*picture, 0, 1, 0.5f);
        }
        return;
    }
    state_ = State::Idle;
    if (picture) picture->SetActive(false);
}

double MaybeLater::StepDue() const {
    const Engine& engine = EngineOf(*this);
    if ((state_ != State::Closed && state_ != State::Shown) || engine.TimeScale() <= 0)
        return std::numeric_limits<double>::infinity();
    // Game seconds become real seconds: 1 left at a time scale of 0.5 is due in 2. An overdue
    // moment gives 0.
    return std::max(0.0, (until_ - engine.GameClock()) / engine.TimeScale());
}

void MaybeLater::OnDestroy() { Detach(); }

void MaybeLater::Detach() {
    // Unsubscribing needs the same closed_ that was subscribed, so it is cleared afterwards.
    if (const auto ad = ad_.lock(); ad && closed_) ad->OnAdClosed.Unsubscribe(closed_);
    ad_.reset();
    closed_ = nullptr;
}

}  // namespace fs::game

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
    if (MaybeLater* later = MaybeLater::Instance.Get()) later->Watch();
    Ref<Behaviour> alive(&owner);
    // Made now, since the owner can no longer be asked for its name once it is gone.
    std::string name = owner.LogName() + " " + std::string(operation);
    gateway->ShowRewardVideo(
        [alive, op = std::string(operation), name = std::move(name), onReward = std::move(onReward)] {
            // Comes before the owner check, so a dropped reward also cancels the picture.
            if (MaybeLater* later = MaybeLater::Instance.Get()) later->Rewarded();
            Behaviour* b = alive.Get();
            if (!b) {
                DebugLog::Log(name + ": the reward arrived after its scene was left; dropped");
                return;
            }
            GuardedCall(*b, op, onReward);
        });
}

}  // namespace fs::game::RewardedVideo
