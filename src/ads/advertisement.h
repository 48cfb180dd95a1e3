#pragma once
// The advertising facade the game reaches through the bootstrap: it forwards to one handler.

#include <memory>

#include "ads/ad_handler.h"

namespace Tormeli::Ads::Api {

class IAdvertisement {
public:
    virtual ~IAdvertisement() = default;
    virtual IAdHandler& AdHandler() const = 0;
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

/// Forwards every call, arguments unchanged, to the handler it was made with; adds nothing.
class ZintaroGamesAdvertisement final : public IAdvertisement {
public:
    /// Shares `adHandler` with whoever else holds it; ArgumentNullException when absent.
    explicit ZintaroGamesAdvertisement(std::shared_ptr<IAdHandler> adHandler);

    IAdHandler& AdHandler() const override;
    void ShowInterstitialAd(Common::Callback onClosed, Common::Callback onFailed) override;
    void ShowInterstitialAd(const Tag& tag, Common::Callback onClosed, Common::Callback onFailed) override;
    void ShowRewardedVideoAd(Common::Callback onSucces, Common::Callback onClosed, Common::Callback onFailed) override;
    void ShowRewardedVideoAd(const Tag& tag, Common::Callback onSucces, Common::Callback onClosed,
                             Common::Callback onFailed) override;
    void ShowBannerAd() override;
    void HideBannerAd() override;
    void PreloadInterstitialAd() override;
    void PreloadRewardedVideoAd() override;

private:
    std::shared_ptr<IAdHandler> _adHandler;
};

}  // namespace Tormeli::Ads::Api
