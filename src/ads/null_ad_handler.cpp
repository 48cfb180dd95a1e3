/*
 * Answers show requests at once through the caller's own callbacks and raises no events. The
 * interstitial pair does its work in the untagged overload and the rewarded pair in the tagged
 * one, so a change to the replies belongs in those two.
 */
#include "ads/null_ad_handler.h"

namespace Tormeli::Ads::Api {

std::string NullAdHandler::Identifier() const { return "Null"; }

void NullAdHandler::ShowInterstitialAd(Common::Callback onClosed, Common::Callback onFailed) {
    onClosed();
    onFailed();
}

void NullAdHandler::ShowInterstitialAd(const Tag& /*tag*/, Common::Callback onClosed, Common::Callback onFailed) {
    ShowInterstitialAd(std::move(onClosed), std::move(onFailed));
}

void NullAdHandler::ShowRewardedVideoAd(Common::Callback onSucces, Common::Callback onClosed,
                                        Common::Callback onFailed) {
    ShowRewardedVideoAd(Tag{}, std::move(onSucces), std::move(onClosed), std::move(onFailed));
}

void NullAdHandler::ShowRewardedVideoAd(const Tag& /*tag*/, Common::Callback /*onSucces*/, Common::Callback onClosed,
                                        Common::Callback onFailed) {
    onClosed();
    onFailed();
}

}  // namespace Tormeli::Ads::Api
