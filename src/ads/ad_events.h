#pragma once
// The events every ad network and ad handler offers. Each carries one message naming the
// reporting network or the reason; handlers pass it on unchanged.

#include <optional>
#include <string>

#include "framework/event.h"

namespace Tormeli::Ads::Api {

/// Names an ad placement; absent and empty both mean no tag.
using Tag = std::optional<std::string>;

/// True when `tag` gives no placement.
inline bool IsNoTag(const Tag& tag) { return !tag || tag->empty(); }

/// What contracts expose of an ad event: subscribe and unsubscribe.
using AdEvent = Common::IEvent<const std::string&>;
/// The ad event as its owner holds and raises it.
using AdEventSource = Common::Event<const std::string&>;

class IBannerAdEvents {
public:
    virtual ~IBannerAdEvents() = default;
    virtual AdEvent& OnBannerAdLoaded() = 0;
    virtual AdEvent& OnBannerAdError() = 0;
};

class IInterstitialAdEvents {
public:
    virtual ~IInterstitialAdEvents() = default;
    virtual AdEvent& OnInterstitialAdAvailable() = 0;
    virtual AdEvent& OnInterstitialAdShow() = 0;
    virtual AdEvent& OnInterstitialAdHide() = 0;
    virtual AdEvent& OnInterstitialAdShowFailed() = 0;
    virtual AdEvent& OnInterstitialAdFetchFailed() = 0;
};

class IRewardedVideoAdEvents {
public:
    virtual ~IRewardedVideoAdEvents() = default;
    virtual AdEvent& OnRewardedVideoAdAvailable() = 0;
    virtual AdEvent& OnRewardedVideoAdShow() = 0;
    virtual AdEvent& OnRewardedVideoAdHide() = 0;
    virtual AdEvent& OnRewardedVideoAdShowFailed() = 0;
    virtual AdEvent& OnRewardedVideoAdFetchFailed() = 0;
    virtual AdEvent& OnRewardedVideoAdResultComplete() = 0;
};

}  // namespace Tormeli::Ads::Api
