/*
 * Passes the game's ad requests on to one shared ad handler. The handler is given at construction,
 * checked once and kept for the object's life; shows, hides and preloads then go straight to its
 * method of the same name. No ad state is held here, so outcomes come back through the callbacks
 * given to a show or through the events of the handler that AdHandler() returns.
 */
#include "ads/advertisement.h"

#include <utility>

#include "framework/exceptions.h"

namespace Tormeli::Ads::Api {

ZintaroGamesAdvertisement::ZintaroGamesAdvertisement(std::shared_ptr<IAdHandler> adHandler)
    : _adHandler(std::move(adHandler)) {
    // Null is refused here because the methods below dereference _adHandler without a check.
    if (!_adHandler) {
        throw Common::ArgumentNullException("adHandler");
    }
}

// The reference stays valid while this object or another owner holds the handler.
IAdHandler& ZintaroGamesAdvertisement::AdHandler() const { return *_adHandler; }

void ZintaroGamesAdvertisement::ShowInterstitialAd(Common::Callback onClosed, Common::Callback onFailed) {
    _adHandler->ShowInterstitialAd(std::move(onClosed), std::move(onFailed));
}

void ZintaroGamesAdvertisement::ShowInterstitialAd(const Tag& tag, Common::Callback onClosed,
                                                   Common::Callback onFailed) {
    _adHandler->ShowInterstitialAd(tag, std::move(onClosed), std::move(onFailed));
}

void ZintaroGamesAdvertisement::ShowRewardedVideoAd(Common::Callback onSucces, Common::Callback onClosed,
                                                    Common::Callback onFailed) {
    _adHandler->ShowRewardedVideoAd(std::move(onSucces), std::move(onClosed), std::move(onFailed));
}

void ZintaroGamesAdvertisement::ShowRewardedVideoAd(const Tag& tag, Common::Callback onSucces,
                                                    Common::Callback onClosed, Common::Callback onFailed) {
    _adHandler->ShowRewardedVideoAd(tag, std::move(onSucces), std::move(onClosed), std::move(onFailed));
}

void ZintaroGamesAdvertisement::ShowBannerAd() { _adHandler->ShowBannerAd(); }
void ZintaroGamesAdvertisement::HideBannerAd() { _adHandler->HideBannerAd(); }
void ZintaroGamesAdvertisement::PreloadInterstitialAd() { _adHandler->PreloadInterstitialAd(); }
void ZintaroGamesAdvertisement::PreloadRewardedVideoAd() { _adHandler->PreloadRewardedVideoAd(); }

}  // namespace Tormeli::Ads::Api
