#pragma once
// The framework's ad handler over exactly one network: callback-style shows, the network's
// events republished as its own, an interstitial and a rewarded video kept preloaded, and failed
// loads retried a bounded number of times.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_handler.h"
#include "ads/ad_network.h"

namespace Tormeli::Ads::Impl {

/// Main thread only. Each show call reports one outcome: `onFailed`, or `onClosed` (for a
/// rewarded video after `onSucces`, at most once); then none of that call's callbacks is called
/// again, whatever the network raises later. Every network event is republished on the
/// handler's event of the same name for the handler's whole life.
class SingleAdvertisementHandler final : public Api::IAdHandler {
public:
    /// Load retries allowed between two tagged shows of the same ad kind.
    static constexpr std::int32_t RetryTimes = 5;

    /// Asks `factory` for the network "default" (used only here, not kept), subscribes the
    /// relays and preloads one interstitial and one rewarded video. ArgumentNullException when
    /// the factory gives no network.
    explicit SingleAdvertisementHandler(Api::IAdNetworkFactory& factory);
    ~SingleAdvertisementHandler() override;

    SingleAdvertisementHandler(const SingleAdvertisementHandler&) = delete;
    SingleAdvertisementHandler& operator=(const SingleAdvertisementHandler&) = delete;

    Api::AdEvent& OnBannerAdLoaded() override { return _onBannerAdLoaded; }
    Api::AdEvent& OnBannerAdError() override { return _onBannerAdError; }
    Api::AdEvent& OnInterstitialAdAvailable() override { return _onInterstitialAdAvailable; }
    Api::AdEvent& OnInterstitialAdShow() override { return _onInterstitialAdShow; }
    Api::AdEvent& OnInterstitialAdHide() override { return _onInterstitialAdHide; }
    Api::AdEvent& OnInterstitialAdShowFailed() override { return _onInterstitialAdShowFailed; }
    Api::AdEvent& OnInterstitialAdFetchFailed() override { return _onInterstitialAdFetchFailed; }
    Api::AdEvent& OnRewardedVideoAdAvailable() override { return _onRewardedVideoAdAvailable; }
    Api::AdEvent& OnRewardedVideoAdShow() override { return _onRewardedVideoAdShow; }
    Api::AdEvent& OnRewardedVideoAdHide() override { return _onRewardedVideoAdHide; }
    Api::AdEvent& OnRewardedVideoAdShowFailed() override { return _onRewardedVideoAdShowFailed; }
    Api::AdEvent& OnRewardedVideoAdFetchFailed() override { return _onRewardedVideoAdFetchFailed; }
    Api::AdEvent& OnRewardedVideoAdResultComplete() override { return _onRewardedVideoAdResultComplete; }

    /// "Single".
    std::string Identifier() const override;

    /// The tagged show with no tag.
    void ShowInterstitialAd(Common::Callback onClosed, Common::Callback onFailed) override;
    /// Shows an interstitial: `onClosed` when the network reports it hidden (then preloads the
    /// next one), `onFailed` when the network reports a failed show or load (a load failure also
    /// retries the load while the retry count is below RetryTimes). A tagged show resets the
    /// interstitial retry count after asking the network.
    void ShowInterstitialAd(const Api::Tag& tag, Common::Callback onClosed, Common::Callback onFailed) override;
    /// The tagged show with no tag.
    void ShowRewardedVideoAd(Common::Callback onSucces, Common::Callback onClosed, Common::Callback onFailed) override;
    /// As the interstitial show, plus `onSucces` when the network reports the reward earned;
    /// once rewarded, only the close is reported.
    void ShowRewardedVideoAd(const Api::Tag& tag, Common::Callback onSucces, Common::Callback onClosed,
                             Common::Callback onFailed) override;

    void ShowBannerAd() override;
    void HideBannerAd() override;

    /// The tagged preload with no tag.
    void PreloadInterstitialAd() override;
    /// The network's untagged preload for no tag or the empty tag, its tagged one otherwise.
    /// The retry count is not touched.
    void PreloadInterstitialAd(const Api::Tag& tag);
    void PreloadRewardedVideoAd() override;
    void PreloadRewardedVideoAd(const Api::Tag& tag);

private:
    struct BannerRelay;
    struct InterstitialRelay;
    struct RewardedVideoRelay;
    struct InterstitialCall;
    struct RewardedVideoCall;

    bool EndCall(const InterstitialCall& call);
    bool EndCall(const RewardedVideoCall& call);
    bool IsPending(const RewardedVideoCall& call) const;

    Api::AdEventSource _onBannerAdLoaded;
    Api::AdEventSource _onBannerAdError;
    Api::AdEventSource _onInterstitialAdAvailable;
    Api::AdEventSource _onInterstitialAdShow;
    Api::AdEventSource _onInterstitialAdHide;
    Api::AdEventSource _onInterstitialAdShowFailed;
    Api::AdEventSource _onInterstitialAdFetchFailed;
    Api::AdEventSource _onRewardedVideoAdAvailable;
    Api::AdEventSource _onRewardedVideoAdShow;
    Api::AdEventSource _onRewardedVideoAdHide;
    Api::AdEventSource _onRewardedVideoAdShowFailed;
    Api::AdEventSource _onRewardedVideoAdFetchFailed;
    Api::AdEventSource _onRewardedVideoAdResultComplete;

    // One network, held through three contracts; the handler is its only owner.
    std::shared_ptr<Api::IBannerAd> _bannerAd;
    std::shared_ptr<Api::IInterstitialAd> _interstitialAd;
    std::shared_ptr<Api::IRewardedVideoAd> _rewardedVideoAd;

    std::int32_t _interstitialFetchRetryCounter = 0;
    std::int32_t _rewardedVideoFetchRetryCounter = 0;

    std::unique_ptr<BannerRelay> _bannerRelay;
    std::unique_ptr<InterstitialRelay> _interstitialRelay;
    std::unique_ptr<RewardedVideoRelay> _rewardedVideoRelay;

    // Show calls still waiting for their outcome. The network's subscriptions refer to them
    // weakly, so a call ends (and is freed) the moment it is removed from here.
    std::vector<std::shared_ptr<InterstitialCall>> _interstitialCalls;
    std::vector<std::shared_ptr<RewardedVideoCall>> _rewardedVideoCalls;
};

}  // namespace Tormeli::Ads::Impl
