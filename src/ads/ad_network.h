#pragma once
// The network side: one advertising provider, reporting through its events.

#include <memory>
#include <string>

#include "ads/ad_events.h"
#include "framework/factory.h"
#include "framework/object_list.h"

namespace Tormeli::Ads::Api {

class IBannerAd : public virtual IBannerAdEvents {
public:
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
    virtual void DestroyBannerAd() = 0;
    virtual bool IsBannerAdAvailable() = 0;
};

class IInterstitialAd : public virtual IInterstitialAdEvents {
public:
    virtual void PreloadInterstitialAd() = 0;
    virtual void PreloadInterstitialAd(const Tag& tag) = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual void ShowInterstitialAd(const Tag& tag) = 0;
    virtual bool IsInterstitialAdAvailable() = 0;
    virtual bool IsInterstitialAdAvailable(const Tag& tag) = 0;
};

/// "Ads" is plural in both show operations.
class IRewardedVideoAd : public virtual IRewardedVideoAdEvents {
public:
    virtual void PreloadRewardedVideoAd() = 0;
    virtual void PreloadRewardedVideoAd(const Tag& tag) = 0;
    virtual void ShowRewardedVideoAds() = 0;
    virtual void ShowRewardedVideoAds(const Tag& tag) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual bool IsRewardedVideoAvailable(const Tag& tag) = 0;
};

class IAdNetworkInit {
public:
    virtual ~IAdNetworkInit() = default;
    virtual void Init(const Common::ObjectList& parameters) = 0;
};

/// One ad network: every ad kind and its events, and its initialisation. Main thread; its
/// events may be raised inside the call that causes them.
class IAdNetwork : public virtual IInterstitialAd,
                   public virtual IInterstitialAdEvents,
                   public virtual IRewardedVideoAd,
                   public virtual IRewardedVideoAdEvents,
                   public virtual IBannerAd,
                   public virtual IBannerAdEvents,
                   public virtual IAdNetworkInit {
public:
    virtual std::string Identifier() const = 0;
};

class IAdNetworkFactory {
public:
    virtual ~IAdNetworkFactory() = default;
    /// A new network for `description`, already initialised with `parameters`; the caller owns it.
    virtual std::unique_ptr<IAdNetwork> GetService(const Common::Api::Description& description,
                                                   const Common::ObjectList& parameters = {}) const = 0;
};

}  // namespace Tormeli::Ads::Api
