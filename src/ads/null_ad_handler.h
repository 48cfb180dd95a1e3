#pragma once
// The ad handler that stands in when no real one is wanted: it shows nothing and reports every
// show as closed and failed at once, so a caller waiting for either callback goes on.

#include <string>

#include "ads/ad_handler.h"

namespace Tormeli::Ads::Api {

class NullAdHandler final : public IAdHandler {
public:
    NullAdHandler() = default;

    AdEvent& OnBannerAdLoaded() override { return _onBannerAdLoaded; }
    AdEvent& OnBannerAdError() override { return _onBannerAdError; }
    AdEvent& OnInterstitialAdAvailable() override { return _onInterstitialAdAvailable; }
    AdEvent& OnInterstitialAdShow() override { return _onInterstitialAdShow; }
    AdEvent& OnInterstitialAdHide() override { return _onInterstitialAdHide; }
    AdEvent& OnInterstitialAdShowFailed() override { return _onInterstitialAdShowFailed; }
    AdEvent& OnInterstitialAdFetchFailed() override { return _onInterstitialAdFetchFailed; }
    AdEvent& OnRewardedVideoAdAvailable() override { return _onRewardedVideoAdAvailable; }
    AdEvent& OnRewardedVideoAdShow() override { return _onRewardedVideoAdShow; }
    AdEvent& OnRewardedVideoAdHide() override { return _onRewardedVideoAdHide; }
    AdEvent& OnRewardedVideoAdShowFailed() override { return _onRewardedVideoAdShowFailed; }
    AdEvent& OnRewardedVideoAdFetchFailed() override { return _onRewardedVideoAdFetchFailed; }
    AdEvent& OnRewardedVideoAdResultComplete() override { return _onRewardedVideoAdResultComplete; }

    /// "Null".
    std::string Identifier() const override;
    /// Calls `onClosed`, then `onFailed`, before returning.
    void ShowInterstitialAd(Common::Callback onClosed, Common::Callback onFailed) override;
    /// As the untagged show; the tag is ignored.
    void ShowInterstitialAd(const Tag& tag, Common::Callback onClosed, Common::Callback onFailed) override;
    /// Calls `onClosed`, then `onFailed`, never `onSucces`, like the tagged show.
    void ShowRewardedVideoAd(Common::Callback onSucces, Common::Callback onClosed, Common::Callback onFailed) override;
    /// Calls `onClosed`, then `onFailed`; `onSucces` is never called.
    void ShowRewardedVideoAd(const Tag& tag, Common::Callback onSucces, Common::Callback onClosed,
                             Common::Callback onFailed) override;
    void ShowBannerAd() override {}
    void HideBannerAd() override {}
    void PreloadInterstitialAd() override {}
    void PreloadRewardedVideoAd() override {}

private:
    // Never raised; kept so that subscribers have a list to be in.
    AdEventSource _onBannerAdLoaded;
    AdEventSource _onBannerAdError;
    AdEventSource _onInterstitialAdAvailable;
    AdEventSource _onInterstitialAdShow;
    AdEventSource _onInterstitialAdHide;
    AdEventSource _onInterstitialAdShowFailed;
    AdEventSource _onInterstitialAdFetchFailed;
    AdEventSource _onRewardedVideoAdAvailable;
    AdEventSource _onRewardedVideoAdShow;
    AdEventSource _onRewardedVideoAdHide;
    AdEventSource _onRewardedVideoAdShowFailed;
    AdEventSource _onRewardedVideoAdFetchFailed;
    AdEventSource _onRewardedVideoAdResultComplete;
};

}  // namespace Tormeli::Ads::Api
