#pragma once
// The ad network that stands in when no real one exists: it never has an ad, and reports every
// preload and show as failed with the message "NullAdNetwork", inside the call.

#include <string>

#include "ads/ad_network.h"

namespace Tormeli::Ads::Api {

class NullAdNetwork final : public IAdNetwork {
public:
    NullAdNetwork() = default;

    AdEvent& OnBannerAdError() override { return _onBannerAdError; }
    AdEvent& OnBannerAdLoaded() override { return _onBannerAdLoaded; }
    AdEvent& OnInterstitialAdAvailable() override { return _onInterstitialAdAvailable; }
    AdEvent& OnInterstitialAdFetchFailed() override { return _onInterstitialAdFetchFailed; }
    AdEvent& OnInterstitialAdHide() override { return _onInterstitialAdHide; }
    AdEvent& OnInterstitialAdShow() override { return _onInterstitialAdShow; }
    AdEvent& OnInterstitialAdShowFailed() override { return _onInterstitialAdShowFailed; }
    AdEvent& OnRewardedVideoAdAvailable() override { return _onRewardedVideoAdAvailable; }
    AdEvent& OnRewardedVideoAdFetchFailed() override { return _onRewardedVideoAdFetchFailed; }
    AdEvent& OnRewardedVideoAdHide() override { return _onRewardedVideoAdHide; }
    AdEvent& OnRewardedVideoAdResultComplete() override { return _onRewardedVideoAdResultComplete; }
    AdEvent& OnRewardedVideoAdShow() override { return _onRewardedVideoAdShow; }
    AdEvent& OnRewardedVideoAdShowFailed() override { return _onRewardedVideoAdShowFailed; }

    /// "Null".
    std::string Identifier() const override;
    void Init(const Common::ObjectList& /*parameters*/) override {}

    void ShowBannerAd() override {}
    void HideBannerAd() override {}
    void DestroyBannerAd() override {}
    bool IsBannerAdAvailable() override { return false; }

    /// The tagged preload with the empty tag.
    void PreloadInterstitialAd() override;
    /// Raises OnInterstitialAdFetchFailed("NullAdNetwork").
    void PreloadInterstitialAd(const Tag& tag) override;
    /// The tagged show with the empty tag.
    void ShowInterstitialAd() override;
    /// Raises OnInterstitialAdShowFailed("NullAdNetwork").
    void ShowInterstitialAd(const Tag& tag) override;
    bool IsInterstitialAdAvailable() override { return false; }
    bool IsInterstitialAdAvailable(const Tag& /*tag*/) override { return false; }

    /// The tagged preload with the empty tag.
    void PreloadRewardedVideoAd() override;
    /// Raises OnRewardedVideoAdFetchFailed("NullAdNetwork").
    void PreloadRewardedVideoAd(const Tag& tag) override;
    /// The tagged show with the empty tag.
    void ShowRewardedVideoAds() override;
    /// Raises OnRewardedVideoAdShowFailed("NullAdNetwork").
    void ShowRewardedVideoAds(const Tag& tag) override;
    bool IsRewardedVideoAvailable() override { return false; }
    bool IsRewardedVideoAvailable(const Tag& /*tag*/) override { return false; }

private:
    AdEventSource _onBannerAdError;
    AdEventSource _onBannerAdLoaded;
    AdEventSource _onInterstitialAdAvailable;
    AdEventSource _onInterstitialAdFetchFailed;
    AdEventSource _onInterstitialAdHide;
    AdEventSource _onInterstitialAdShow;
    AdEventSource _onInterstitialAdShowFailed;
    AdEventSource _onRewardedVideoAdAvailable;
    AdEventSource _onRewardedVideoAdFetchFailed;
    AdEventSource _onRewardedVideoAdHide;
    AdEventSource _onRewardedVideoAdResultComplete;
    AdEventSource _onRewardedVideoAdShow;
    AdEventSource _onRewardedVideoAdShowFailed;
};

}  // namespace Tormeli::Ads::Api
