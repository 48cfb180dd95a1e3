#pragma once
// The gateway through which scenes show a rewarded video: ask IsRewardedVideoAvailable(), then
// ShowRewardVideo(cb); cb runs once the viewer has earned the reward. Works on the mediation
// handler's rewarded ad. TestCode_RequestVideoReward is a small QA panel beside it.
//
// Main thread only. A show attaches one earned-reward and one closed handler to the rewarded
// ad (never a second of either); the reward counts whether the SDK reports it before or
// after the close, once, until the next show begins.

#include <boost/describe.hpp>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/action.h"
#include "platform/adsdk/ads.h"
#include "platform/engine/services.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/reflect.h"

namespace fs::game {

class VideoAdHandler final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    using Callback = Tormeli::Common::Callback;

    /// The most recently created gateway; none once it is gone.
    static inline EngineStatic<VideoAdHandler> Instance;
    /// Run when the viewer earns the reward; set by a show. Each of the three lives with its
    /// engine, as the gateway does.
    static inline EngineLocal<Callback, struct CallBackTag> callBack;
    /// Run by OnVideoFailed; set by a show.
    static inline EngineLocal<Callback, struct FailedCallbackTag> failedCallback;
    /// Run by OnStartCallback; set by a show that passes one.
    static inline EngineLocal<Callback, struct StartCallbackTag> startCallback;

    /// True when there is a mediation handler and its rewarded ad is loaded.
    bool IsRewardedVideoAvailable() const;
    /// Shows the video with `cb` as its reward; with none ready, only asks for one.
    void ShowRewardVideo(Callback cb);
    void ShowRewardVideo(Callback onComplete, Callback onFail, Callback onStart);
    /// The rewarded ad's earned reward: runs callBack, then clears the three callbacks.
    void OnVideoCompleted(const adsdk::Reward& reward);
    /// The rewarded ad's close: asks for the next video.
    void OnVideoClosed();
    /// Runs failedCallback, then clears the three callbacks. For scene bindings.
    void OnVideoFailed(std::string name);
    /// Runs startCallback, then clears it. For scene bindings.
    void OnStartCallback(std::string value);

    /// Handlers of the gateway attached to `world`'s rewarded ad now (earned reward, closed).
    static int EarnedAttachments(World& world);
    static int ClosedAttachments(World& world);

    BOOST_DESCRIBE_CLASS(VideoAdHandler, (Behaviour), (OnVideoFailed, OnStartCallback), (), ())

protected:
    void Awake() override;

private:
    void DetachEarned();
    void DetachClosed();
};

class TestCode_RequestVideoReward final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    static inline EngineStatic<TestCode_RequestVideoReward> Instance;
    Ref<Text> RewardVideoText;

    void GiveReward();
    void GiveNoReward();
    /// For QA's button: shows a video through the gateway, GiveReward once it is earned.
    void RequestVideoReward();

    BOOST_DESCRIBE_CLASS(TestCode_RequestVideoReward, (Behaviour),
                         (RewardVideoText, GiveReward, GiveNoReward, RequestVideoReward), (), ())

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace fs::game
