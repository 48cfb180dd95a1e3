/*
 * Fails preloads and shows by raising the matching event before the call returns, so a listener
 * has to be subscribed before it asks. Untagged methods pass an empty string to their tagged
 * overload, which ignores the tag and raises the event with the shared message.
 */
#include "ads/null_ad_network.h"

namespace Tormeli::Ads::Api {

namespace {
const std::string kMessage = "NullAdNetwork";
}

std::string NullAdNetwork::Identifier() const { return "Null"; }

void NullAdNetwork::PreloadInterstitialAd() { PreloadInterstitialAd(std::string()); }

void NullAdNetwork::PreloadInterstitialAd(const Tag& /*tag*/) { _onInterstitialAdFetchFailed.Raise(kMessage); }

void NullAdNetwork::ShowInterstitialAd() { ShowInterstitialAd(std::string()); }

void NullAdNetwork::ShowInterstitialAd(const Tag& /*tag*/) { _onInterstitialAdShowFailed.Raise(kMessage); }

void NullAdNetwork::PreloadRewardedVideoAd() { PreloadRewardedVideoAd(std::string()); }

void NullAdNetwork::PreloadRewardedVideoAd(const Tag& /*tag*/) { _onRewardedVideoAdFetchFailed.Raise(kMessage); }

void NullAdNetwork::ShowRewardedVideoAds() { ShowRewardedVideoAds(std::string()); }

void NullAdNetwork::ShowRewardedVideoAds(const Tag& /*tag*/) { _onRewardedVideoAdShowFailed.Raise(kMessage); }

}  // namespace Tormeli::Ads::Api
