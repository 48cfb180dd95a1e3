#include "ads/video_ad_handler.h"

#include "ads/mediation_handler.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace fs::game {
namespace {

/// One handler of the gateway on the rewarded ad.
template <class... Args>
struct Attachment {
    std::weak_ptr<adsdk::RewardedAd> ad;
    Action<Args...> handler;
    explicit operator bool() const { return handler && !ad.expired(); }
};

/// What the gateway keeps between a show and its events, with the engine.
struct Attached {
    Attachment<const adsdk::Reward&> earned;
    Attachment<> closed;
    /// The mediation handler's count of rewarded shows once the gateway's show began: a reward
    /// raised after a later show (not the gateway's) is not this show's.
    std::uint32_t showOfEarned = 0;
};
Attached& attached(World& world) { return EngineOf(world).Local<Attached>(); }

adsdk::RewardedAd* rewardedAd() {
    MediationHandler* h = MediationHandler::Instance.Get();
    return h ? h->rewardBasedVideo.get() : nullptr;
}

}  // namespace

void VideoAdHandler::Awake() {
    Instance = this;
    EngineOf(*this).DontDestroyOnLoad(Owner());
}

bool VideoAdHandler::IsRewardedVideoAvailable() const {
    adsdk::RewardedAd* ad = rewardedAd();
    return ad && ad->IsLoaded();
}

void VideoAdHandler::ShowRewardVideo(Callback cb) {
    if (IsRewardedVideoAvailable()) {
        ShowRewardVideo(std::move(cb), nullptr, nullptr);
        return;
    }
    if (MediationHandler* h = MediationHandler::Instance.Get()) h->RequestRewardBasedVideo();
}

void VideoAdHandler::ShowRewardVideo(Callback onComplete, Callback onFail, Callback onStart) {
    MediationHandler* mediation = MediationHandler::Instance.Get();
    if (!IsRewardedVideoAvailable()) {
        if (mediation) mediation->RequestRewardBasedVideo();
        return;
    }
    callBack = std::move(onComplete);
    failedCallback = std::move(onFail);
    // A new show ends the last one's wait for its reward; each handler is attached once.
    DetachEarned();
    DetachClosed();
    const std::shared_ptr<adsdk::RewardedAd> ad = mediation->rewardBasedVideo;
    const Ref<VideoAdHandler> self(this);
    Attached& a = attached(TheWorld(*this));
    a.earned = {ad, [self](const adsdk::Reward& reward) {
                    if (VideoAdHandler* g = self.Get()) g->OnVideoCompleted(reward);
                }};
    ad->OnUserEarnedReward.Subscribe(a.earned.handler);
    a.closed = {ad, [self] {
                    if (VideoAdHandler* g = self.Get()) g->OnVideoClosed();
                }};
    ad->OnAdClosed.Subscribe(a.closed.handler);
    mediation->ShowRewardBasedVideo();
    a.showOfEarned = mediation->RewardedVideoShows();
    if (onStart) startCallback = std::move(onStart);
}

void VideoAdHandler::OnVideoCompleted(const adsdk::Reward&) {
    DetachEarned();
    const MediationHandler* mediation = MediationHandler::Instance.Get();
    if (mediation && mediation->RewardedVideoShows() != attached(TheWorld(*this)).showOfEarned)
        return;  // a later show's reward
    const Callback run = callBack;
    callBack = nullptr;
    failedCallback = nullptr;
    startCallback = nullptr;
    run();
}

void VideoAdHandler::OnVideoClosed() {
    // The reward may still follow the close (real SDKs raise them in either order): the
    // earned-reward handler stays until it arrives or the next show begins.
    DetachClosed();
    if (MediationHandler* h = MediationHandler::Instance.Get()) h->RequestRewardBasedVideo();
    DebugLog::Log("VideAdhandler: -OnVideoCompleted");
}

void VideoAdHandler::OnVideoFailed(std::string) {
    const Callback run = failedCallback;
    callBack = nullptr;
    failedCallback = nullptr;
    startCallback = nullptr;
    run();
}

void VideoAdHandler::OnStartCallback(std::string) {
    const Callback run = startCallback;
    startCallback = nullptr;
    run();
}

void VideoAdHandler::DetachEarned() {
    auto& earned = attached(TheWorld(*this)).earned;
    if (const auto ad = earned.ad.lock()) ad->OnUserEarnedReward.Unsubscribe(earned.handler);
    earned = {};
}

void VideoAdHandler::DetachClosed() {
    auto& closed = attached(TheWorld(*this)).closed;
    if (const auto ad = closed.ad.lock()) ad->OnAdClosed.Unsubscribe(closed.handler);
    closed = {};
}

int VideoAdHandler::EarnedAttachments(World& world) { return attached(world).earned ? 1 : 0; }
int VideoAdHandler::ClosedAttachments(World& world) { return attached(world).closed ? 1 : 0; }

void TestCode_RequestVideoReward::Awake() { Instance = this; }

void TestCode_RequestVideoReward::Start() {
    if (Text* t = RewardVideoText.Get()) t->text = "Reward video status: ";
}

void TestCode_RequestVideoReward::GiveReward() {
    if (Text* t = RewardVideoText.Get()) t->text = "Reward video status: ONCOMPLETE Reward has been given!";
}

void TestCode_RequestVideoReward::GiveNoReward() {
    if (Text* t = RewardVideoText.Get()) t->text = "Reward video status: ONFAILED Reward has not been given!";
}

void TestCode_RequestVideoReward::RequestVideoReward() {
    VideoAdHandler* gateway = VideoAdHandler::Instance.Get();
    if (!gateway) return;
    const Ref<TestCode_RequestVideoReward> self(this);
    gateway->ShowRewardVideo([self] {
        if (auto* panel = self.Get()) panel->GiveReward();
    });
}

}  // namespace fs::game
