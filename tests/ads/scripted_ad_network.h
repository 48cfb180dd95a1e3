/*
 * Plays the ad network's side in the handler tests. The handler under test subscribes through the
 * `On...` accessors and sends its requests through the interface, while the test raises the public
 * event sources directly and reads the requests back from `calls` as text, in the order they came.
 * The factory creates the network, keeps a plain pointer for the test and gives ownership to
 * whoever calls `GetService`. A failing preload raises its event before it returns, so a
 * subscriber that preloads again re-enters the network.
 */
#pragma once
// A network whose events the test raises, and which records every call made to it. With
// `failLoads` set, every preload fails inside the call, as the null network's do.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_network.h"

namespace Tormeli::Ads::Testing {

class ScriptedAdNetwork final : public Api::IAdNetwork {
public:
    // The accessors below return these same objects, so a `Raise` here reaches whoever subscribed
    // through the interface.
    Api::AdEventSource bannerAdError, bannerAdLoaded;
    Api::AdEventSource interstitialAdAvailable, interstitialAdFetchFailed, interstitialAdHide, interstitialAdShow,
        interstitialAdShowFailed;
    Api::AdEventSource rewardedVideoAdAvailable, rewardedVideoAdFetchFailed, rewardedVideoAdHide,
        rewardedVideoAdResultComplete, rewardedVideoAdShow, rewardedVideoAdShowFailed;

    std::vector<std::string> calls;
    // Read at each preload, so it must be set before the handler is built if the handler's own
    // startup preloads are to fail.
    bool failLoads = false;

    Api::AdEvent& OnBannerAdError() override { return bannerAdError; }
    Api::AdEvent& OnBannerAdLoaded() override { return bannerAdLoaded; }
    Api::AdEvent& OnInterstitialAdAvailable() override { return interstitialAdAvailable; }
    Api::AdEvent& OnInterstitialAdFetchFailed() override { return interstitialAdFetchFailed; }
    Api::AdEvent& OnInterstitialAdHide() override { return interstitialAdHide; }
    Api::AdEvent& OnInterstitialAdShow() override { return interstitialAdShow; }
    Api::AdEvent& OnInterstitialAdShowFailed() override { return interstitialAdShowFailed; }
    Api::AdEvent& OnRewardedVideoAdAvailable() override { return rewardedVideoAdAvailable; }
    Api::AdEvent& OnRewardedVideoAdFetchFailed() override { return rewardedVideoAdFetchFailed; }
    Api::AdEvent& OnRewardedVideoAdHide() override { return rewardedVideoAdHide; }
    Api::AdEvent& OnRewardedVideoAdResultComplete() override { return rewardedVideoAdResultComplete; }
    Api::AdEvent& OnRewardedVideoAdShow() override { return rewardedVideoAdShow; }
    Api::AdEvent& OnRewardedVideoAdShowFailed() override { return rewardedVideoAdShowFailed; }

    std::string Identifier() const override { return "Scripted"; }
    void Init(const Common::ObjectList& parameters) override {
        // Keeps only the number of parameters: two of them give `Init/2`.
        calls.push_back("Init/" + std::to_string(parameters.size()));
    }

    void ShowBannerAd() override { calls.push_back("ShowBannerAd"); }
    void HideBannerAd() override { calls.push_back("HideBannerAd"); }
    void DestroyBannerAd() override { calls.push_back("DestroyBannerAd"); }
    // Availability questions get a fixed false and leave no entry in `calls`.
    bool IsBannerAdAvailable() override { return false; }

    void PreloadInterstitialAd() override { Preload("PreloadInterstitialAd()", interstitialAdFetchFailed); }
    void PreloadInterstitialAd(const Api::Tag& tag) override {
        Preload("PreloadInterstitialAd(" + tag.value_or("<none>") + ")", interstitialAdFetchFailed);
    }
    void ShowInterstitialAd() override { calls.push_back("ShowInterstitialAd()"); }
    void ShowInterstitialAd(const Api::Tag& tag) override {
        calls.push_back("ShowInterstitialAd(" + tag.value_or("<none>") + ")");
    }
    bool IsInterstitialAdAvailable() override { return false; }
    bool IsInterstitialAdAvailable(const Api::Tag&) override { return false; }

    void PreloadRewardedVideoAd() override { Preload("PreloadRewardedVideoAd()", rewardedVideoAdFetchFailed); }
    void PreloadRewardedVideoAd(const Api::Tag& tag) override {
        Preload("PreloadRewardedVideoAd(" + tag.value_or("<none>") + ")", rewardedVideoAdFetchFailed);
    }
    void ShowRewardedVideoAds() override { calls.push_back("ShowRewardedVideoAds()"); }
    void ShowRewardedVideoAds(const Api::Tag& tag) override {
        calls.push_back("ShowRewardedVideoAds(" + tag.value_or("<none>") + ")");
    }
    bool IsRewardedVideoAvailable() override { return false; }
    bool IsRewardedVideoAvailable(const Api::Tag&) override { return false; }

    /// How many calls start with `prefix`.
    int CountCalls(const std::string& prefix) const {
        int count = 0;
        for (const auto& call : calls) {
            // With position 0, `rfind` can match only at the start, so the prefix
            // `PreloadInterstitialAd` counts both `PreloadInterstitialAd()` and
            // `PreloadInterstitialAd(t)`.
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

private:
    /// Records the preload `call`; with `failLoads`, it fails at once through `fetchFailed`.
    void Preload(std::string call, Api::AdEventSource& fetchFailed) {
        // Recorded before the event is raised, because a subscriber may preload again inside
        // `Raise`; the outer request then still comes before the nested one.
        calls.push_back(std::move(call));
        if (failLoads) {
            fetchFailed.Raise("scripted");
        }
    }
};

/// Hands out one scripted network and remembers what it was asked.
class ScriptedNetworkFactory final : public Api::IAdNetworkFactory {
public:
    explicit ScriptedNetworkFactory(bool failLoads = false) : _network(std::make_unique<ScriptedAdNetwork>()) {
        _network->failLoads = failLoads;
        // Taken while `_network` still owns the object, since `GetService` empties it. It is set
        // in the body because `network` is declared before `_network` and would be initialized
        // first in the initializer list.
        network = _network.get();
    }

    std::unique_ptr<Api::IAdNetwork> GetService(const Common::Api::Description& description,
                                                const Common::ObjectList& parameters) const override {
        requests.push_back(description.value_or("<absent>") + "/" + std::to_string(parameters.size()));
        // Ownership leaves the factory here, so a second call would return null: use one factory
        // for each handler.
        return std::move(_network);
    }

    /// Valid while the handler that received it lives.
    ScriptedAdNetwork* network;
    mutable std::vector<std::string> requests;

private:
    // Mutable because `GetService` is const in the interface and yet has to give the network away.
    mutable std::unique_ptr<ScriptedAdNetwork> _network;
};

}  // namespace Tormeli::Ads::Testing
