#pragma once
// The handler side: callback-style ad operations over one or more networks, whose events the
// handler republishes.

#include <memory>
#include <string>

#include "ads/ad_events.h"
#include "framework/action.h"
#include "framework/factory.h"
#include "framework/object_list.h"

namespace Tormeli::Ads::Api {

/// `onSucces` is called when the reward is earned, `onClosed` when the ad is closed, `onFailed`
/// when loading or showing fails; any of them may be absent. Main thread.
class IAdHandler : public virtual IBannerAdEvents,
                   public virtual IInterstitialAdEvents,
                   public virtual IRewardedVideoAdEvents {
public:
    virtual std::string Identifier() const = 0;
    virtual void ShowInterstitialAd(Common::Callback onClosed, Common::Callback onFailed) = 0;
    virtual void ShowInterstitialAd(const Tag& tag, Common::Callback onClosed, Common::Callback onFailed) = 0;
    virtual void ShowRewardedVideoAd(Common::Callback onSucces, Common::Callback onClosed,
                                     Common::Callback onFailed) = 0;
    virtual void ShowRewardedVideoAd(const Tag& tag, Common::Callback onSucces, Common::Callback onClosed,
                                     Common::Callback onFailed) = 0;
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
    virtual void PreloadInterstitialAd() = 0;
    virtual void PreloadRewardedVideoAd() = 0;
};

class IAdHandlerFactory {
public:
    virtual ~IAdHandlerFactory() = default;
    /// A new handler for `description`, constructed with `parameters`; the caller owns it.
    virtual std::unique_ptr<IAdHandler> GetService(const Common::Api::Description& description,
                                                   const Common::ObjectList& parameters = {}) const = 0;
};

}  // namespace Tormeli::Ads::Api
