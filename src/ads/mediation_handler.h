#pragma once
// The behaviour through which every advertisement a child sees is requested and shown: it
// initialises the ads SDK (child-directed), keeps one banner, one interstitial and one
// rewarded video, reloads them after use and logs every SDK event it handles. Lives in the
// first scene and survives scene loads; scenes reach it through Instance. With ShowTestSuite
// it draws a test overlay (fps and a button per ad operation) for QA.
//
// Main thread only: the SDK raises its events on the main thread, at the start of the frame
// after its own thread reported them (see platform/adsdk/mobile_ads.h).

#include <boost/describe.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/ads.h"
#include "platform/engine/services.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/reflect.h"

namespace fs::game {

class MediationHandler final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// The most recently created handler; none until one is created, or once it is gone.
    static inline EngineStatic<MediationHandler> Instance;

    bool ShowTestSuite = true;
    /// The current banner; null until the first banner request. A destroyed banner's handle
    /// stays here.
    std::shared_ptr<adsdk::BannerView> bannerView;
    /// Replaced by each interstitial request; null until the first one.
    std::shared_ptr<adsdk::InterstitialAd> interstitial;
    /// Made before the handler's first frame, reloaded after each use.
    std::shared_ptr<adsdk::RewardedAd> rewardBasedVideo;
    /// Smoothed frame time, seconds, for the fps readout.
    float deltaTime = 0;
    /// The overlay's message line; nothing in the game sets it.
    static inline std::string outputMessage;
    std::string Android_App_id;
    std::string Android_Banner_id;
    std::string Android_Interstitial_id;
    std::string Android_RewardVideo_id;
    std::string Android_NativeAd_id;
    std::int32_t InterstitialFailedToLoadChecker = 0;

    static void OutputMessage(std::string message) { outputMessage = std::move(message); }

    /// "BOTTOM" (exactly) puts the banner at the bottom, anything else at the top; the
    /// previous banner is destroyed first.
    void RequestBanner(std::string position);
    void DestroyBanner();
    void RequestInterstitial();
    /// Logs "Interstitial is not ready yet" unless one is loaded; otherwise removes the banner
    /// and shows it.
    void ShowInterstitial();
    void RequestRewardBasedVideo();
    /// Logs "Reward based video ad is not ready yet" unless the video is loaded; otherwise
    /// removes the banner and shows it.
    void ShowRewardBasedVideo();

    /// While held (the loading screen is up), every banner stays off the screen, the ones
    /// requested meanwhile too; let go, the current one shows again.
    void HoldBanners(bool held);
    bool BannersHeld() const { return bannersHeld_; }

    /// The overlay's readout: "{0:0.} fps" of 1 / deltaTime.
    std::string FpsText() const;
    /// Rewarded videos put on the screen so far (the gateway tells its own show's reward
    /// from a later show's).
    std::uint32_t RewardedVideoShows() const { return rewardedShows_; }

    BOOST_DESCRIBE_CLASS(MediationHandler, (Behaviour),
                         (ShowTestSuite, deltaTime, Android_App_id, Android_Banner_id, Android_Interstitial_id,
                          Android_RewardVideo_id, Android_NativeAd_id, InterstitialFailedToLoadChecker, RequestBanner,
                          DestroyBanner, RequestInterstitial, ShowInterstitial, RequestRewardBasedVideo,
                          ShowRewardBasedVideo),
                         (), ())

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    /// The SDK is initialised once, child-directed, by the first request or the first frame.
    void InitializeSdk();
    void DrawTestSuite();
    /// Rests every sound of the game while a full-screen ad is up; gives them back after.
    void QuietUnderFullScreenAd();
    std::vector<Ref<AudioSource>> paused_;
    bool quiet_ = false;
    bool bannersHeld_ = false;

    bool sdkInitialized_ = false;
    std::uint32_t rewardedShows_ = 0;
};

/// BannerActivate's positions.
enum class BannerPosition : std::int32_t { Top = 0, Bottom = 1 };
BOOST_DESCRIBE_ENUM(BannerPosition, Top, Bottom)

/// Asks the mediation handler for this scene's banner (or removes it) before its first frame.
class BannerActivate final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    bool AdShow = true;
    BannerPosition position = BannerPosition::Bottom;

    BOOST_DESCRIBE_CLASS(BannerActivate, (Behaviour), (AdShow, position), (), ())

protected:
    void Start() override;
};

}  // namespace fs::game
