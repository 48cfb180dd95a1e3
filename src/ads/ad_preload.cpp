/*
 * Ties the start of a scene to the advertising facade: two behaviours ask it for a preload, and a
 * third attaches logging callbacks to its ad handler. All three reach the facade through
 * ZintaroGameManager and the world they stand in. The debugger walks a table of event accessors
 * beside an array of callbacks built from the same table, so equal indices belong together.
 */
#include "ads/ad_preload.h"

#include <array>
#include <string>

#include "ads/advertisement.h"
#include "framework/zintaro_game_manager.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"

namespace Tormeli::Ads {

// When the manager has no advertisement for this world, the scene starts without a preload.
void PreloadInterstitialAd::Start() {
    if (auto advertisement = ZintaroGameManager::Advertisement(fs::TheWorld(*this)))
        advertisement->PreloadInterstitialAd();
}

void PreloadRewardedVideoAd::Start() {
    if (auto advertisement = ZintaroGameManager::Advertisement(fs::TheWorld(*this)))
        advertisement->PreloadRewardedVideoAd();
}

}  // namespace Tormeli::Ads

namespace Tormeli::Ads::Debugging {

namespace {

using Api::AdEvent;
using Api::IAdHandler;

// The accessor is a plain function pointer, so only lambdas without captures fit here; that also
// lets the table be constexpr.
struct Subscription {
    AdEvent& (*event)(IAdHandler&);
    const char* prefix;
};

// In the order of subscription: banner, interstitial, rewarded video.
constexpr std::array<Subscription, 13> kSubscriptions{{
    {[](IAdHandler& h) -> AdEvent& { return h.OnBannerAdError(); }, "OnBannerAdError "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnBannerAdLoaded(); }, "OnBannerAdLoaded "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnInterstitialAdAvailable(); }, "OnInterstitialAdAvailable "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnInterstitialAdFetchFailed(); }, "OnInterstitialAdFetchFailed "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnInterstitialAdHide(); }, "OnInterstitialAdHide "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnInterstitialAdShow(); }, "OnInterstitialAdShow "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnInterstitialAdShowFailed(); }, "OnInterstitialAdShowFailed "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdAvailable(); }, "OnRewardedVideoAdAvailable "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdFetchFailed(); }, "OnRewardedVideoAdFetchFailed "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdHide(); }, "OnRewardedVideoAdHide "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdResultComplete(); }, "OnRewardedVideoAdResultComplete "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdShow(); }, "OnRewardedVideoAdShow "},
    {[](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdShowFailed(); }, "OnRewardedVideoAdShowFailed "},
}};

// Made once, on first use, and shared by every debugger.
const std::array<AdEvent::Handler, 13>& sharedCallbacks() {
    static const auto callbacks = [] {
        std::array<AdEvent::Handler, 13> out;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // The closure keeps its own copy of the prefix. The trailing space in each prefix
            // separates it from the message: "OnBannerAdError " and "timeout" give
            // "OnBannerAdError timeout".
            const std::string prefix = kSubscriptions[i].prefix;
            out[i] = AdEvent::Handler([prefix](const std::string& message) { fs::DebugLog::Log(prefix + message); });
        }
        return out;
    }();
    return callbacks;
}

}  // namespace

void AdHandlerDebugger::Start() {
    IAdHandler& handler = ZintaroGameManager::Advertisement(fs::TheWorld(*this))->AdHandler();
    const auto& callbacks = sharedCallbacks();
    // The loop runs to the size of the table but also indexes the callbacks, so both arrays must
    // keep the same length, 13, when an event is added.
    for (std::size_t i = 0; i < kSubscriptions.size(); ++i) kSubscriptions[i].event(handler).Subscribe(callbacks[i]);
}

}  // namespace Tormeli::Ads::Debugging
