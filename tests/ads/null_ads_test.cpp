/*
 * Checks that the null network and the null handler answer every request without an ad. The
 * network reports a failed preload or show through its events, inside the call itself. The handler
 * raises no events and instead runs the callbacks passed to a show, closed before failed, and
 * leaves the reward callback alone. Recorders write both kinds of report into plain lists, which
 * the tests compare whole, so an extra or misplaced report fails as surely as a lost one.
 */
#include "ads/null_ad_handler.h"
#include "ads/null_ad_network.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tormeli::Ads::Api {
namespace {

using Calls = std::vector<std::string>;
using Common::Callback;

// The callback refers to `calls`, which must therefore outlive it, but owns its copy of `name`.
Callback Record(Calls& calls, std::string name) {
    return [&calls, name] { calls.push_back(name); };
}

// Subscribes a recorder to all thirteen events of `events`.
template <class Events>
void RecordEveryEvent(Events& events, Calls& calls) {
    // Joins event and message with a colon, so a failed show reads
    // "InterstitialAdShowFailed:NullAdNetwork". The subscriptions refer to `calls`, so the list
    // has to live as long as events can be raised.
    auto record = [&calls](std::string name) {
        return Common::MessageCallback(
            [&calls, name](const std::string& message) { calls.push_back(name + ":" + message); });
    };
    events.OnBannerAdLoaded().Subscribe(record("BannerAdLoaded"));
    events.OnBannerAdError().Subscribe(record("BannerAdError"));
    events.OnInterstitialAdAvailable().Subscribe(record("InterstitialAdAvailable"));
    events.OnInterstitialAdShow().Subscribe(record("InterstitialAdShow"));
    events.OnInterstitialAdHide().Subscribe(record("InterstitialAdHide"));
    events.OnInterstitialAdShowFailed().Subscribe(record("InterstitialAdShowFailed"));
    events.OnInterstitialAdFetchFailed().Subscribe(record("InterstitialAdFetchFailed"));
    events.OnRewardedVideoAdAvailable().Subscribe(record("RewardedVideoAdAvailable"));
    events.OnRewardedVideoAdShow().Subscribe(record("RewardedVideoAdShow"));
    events.OnRewardedVideoAdHide().Subscribe(record("RewardedVideoAdHide"));
    events.OnRewardedVideoAdShowFailed().Subscribe(record("RewardedVideoAdShowFailed"));
    events.OnRewardedVideoAdFetchFailed().Subscribe(record("RewardedVideoAdFetchFailed"));
    events.OnRewardedVideoAdResultComplete().Subscribe(record("RewardedVideoAdResultComplete"));
}

TEST(NullAdNetwork, ReportsEachPreloadAndShowAsFailedInsideTheCall) {
    NullAdNetwork network;
    Calls calls;
    RecordEveryEvent(network, calls);
    // `name` only labels a failing case; `event` is the one event that the call may raise.
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* event;
    };
    const Case cases[] = {
        {"PreloadInterstitialAd()", [&] { network.PreloadInterstitialAd(); }, "InterstitialAdFetchFailed"},
        {"PreloadInterstitialAd(tag)", [&] { network.PreloadInterstitialAd(std::string("t")); },
         "InterstitialAdFetchFailed"},
        {"ShowInterstitialAd()", [&] { network.ShowInterstitialAd(); }, "InterstitialAdShowFailed"},
        {"ShowInterstitialAd(empty)", [&] { network.ShowInterstitialAd(std::string()); }, "InterstitialAdShowFailed"},
        {"ShowInterstitialAd(tag)", [&] { network.ShowInterstitialAd(std::string("t")); }, "InterstitialAdShowFailed"},
        {"PreloadRewardedVideoAd()", [&] { network.PreloadRewardedVideoAd(); }, "RewardedVideoAdFetchFailed"},
        {"PreloadRewardedVideoAd(tag)", [&] { network.PreloadRewardedVideoAd(std::string("t")); },
         "RewardedVideoAdFetchFailed"},
        {"ShowRewardedVideoAds()", [&] { network.ShowRewardedVideoAds(); }, "RewardedVideoAdShowFailed"},
        {"ShowRewardedVideoAds(tag)", [&] { network.ShowRewardedVideoAds(std::string("t")); },
         "RewardedVideoAdShowFailed"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the comparison sees one call's events and catches a second
        // event as well as a wrong one.
        calls.clear();
        c.call();
        // Checked straight after the call, with nothing run in between, so the report has to
        // arrive before the call returns. Tagged, untagged and empty-tag calls must all give the
        // same message.
        EXPECT_EQ(calls, (Calls{std::string(c.event) + ":NullAdNetwork"})) << c.name;
    }
}

TEST(NullAdNetwork, HasNothingAndRaisesNothingElse) {
    NullAdNetwork network;
    Calls calls;
    RecordEveryEvent(network, calls);
    // Init takes parameters of any number and type, and must raise nothing for them.
    network.Init({std::any(1), std::any(std::string("x"))});
    // Banner calls are silent here: not even BannerAdError is raised, whereas a preload or show of
    // the other ad kinds reports a failure.
    network.ShowBannerAd();
    network.HideBannerAd();
    network.DestroyBannerAd();
    EXPECT_FALSE(network.IsBannerAdAvailable());
    EXPECT_FALSE(network.IsInterstitialAdAvailable());
    EXPECT_FALSE(network.IsInterstitialAdAvailable(std::string("t")));
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    EXPECT_FALSE(network.IsRewardedVideoAvailable(std::string("t")));
    EXPECT_EQ(network.Identifier(), "Null");
    // Covers the whole test so far, including Init and the availability questions.
    EXPECT_TRUE(calls.empty());
    // Without subscribers a failing preload is silent.
    NullAdNetwork quiet;
    quiet.PreloadInterstitialAd();
}

TEST(NullAdHandler, ReportsClosedThenFailedAndNeverTheReward) {
    NullAdHandler handler;
    Calls calls;
    // Kept apart from `calls`, so reports through callbacks and reports through events cannot be
    // mistaken for each other.
    Calls events;
    RecordEveryEvent(handler, events);
    handler.ShowInterstitialAd(Record(calls, "closed"), Record(calls, "failed"));
    handler.ShowInterstitialAd(std::string("t"), Record(calls, "closed"), Record(calls, "failed"));
    handler.ShowRewardedVideoAd(std::string("t"), Record(calls, "succes"), Record(calls, "closed"),
                                Record(calls, "failed"));
    handler.ShowRewardedVideoAd(Record(calls, "succes"), Record(calls, "closed"), Record(calls, "failed"));
    // Four shows give two entries each. A reward would appear as "succes", and the tagged and
    // untagged overloads behave alike.
    EXPECT_EQ(calls, (Calls{"closed", "failed", "closed", "failed", "closed", "failed", "closed", "failed"}));

    // Absent callbacks are skipped.
    handler.ShowInterstitialAd(Callback(), Callback());
    handler.ShowRewardedVideoAd(std::string("t"), Callback(), Callback(), Callback());
    handler.ShowBannerAd();
    handler.HideBannerAd();
    handler.PreloadInterstitialAd();
    handler.PreloadRewardedVideoAd();
    // Still the eight entries from before: the empty callbacks, the banner calls and the preloads
    // added none.
    EXPECT_EQ(calls.size(), 8u);
    // Where the null network raises a failure event, the null handler raises none, even for its
    // shows and preloads.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(handler.Identifier(), "Null");
}

}  // namespace
}  // namespace Tormeli::Ads::Api
