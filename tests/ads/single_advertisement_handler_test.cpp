/*
 * Checks how `SingleAdvertisementHandler` turns network events into callbacks, republished events
 * and new preloads. The handler gets its network from a factory, subscribes one relay to each
 * event and preloads both ad kinds while it is constructed, so many tests clear `network.calls`
 * before they start. A show then adds subscriptions of its own, which last until a close or a
 * failure ends that call. Tests on the scripted network raise the events by hand, and those on
 * `Api::AdNetworkFactory` use the null network, where each request fails by itself. Expected lists
 * are compared whole, so an extra or misplaced entry fails the test too.
 */
#include "ads/single_advertisement_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_factories.h"
#include "ads/scripted_ad_network.h"
#include "framework/exceptions.h"
#include "platform/base/log.h"

namespace Tormeli::Ads::Impl {
namespace {

using Calls = std::vector<std::string>;
using Common::Callback;
using Testing::ScriptedAdNetwork;
using Testing::ScriptedNetworkFactory;

// Gives a callback that appends `name` to `calls`. The name is copied, but the list is held by
// reference, so it must still exist whenever the callback runs.
Callback Record(Calls& calls, std::string name) {
    return [&calls, name] { calls.push_back(name); };
}

class SingleAdvertisementHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by all tests in the process; clearing it keeps a `Contains` check from
        // finding a line that an earlier test wrote.
        fs::DebugLog::SetEcho(false);
        fs::DebugLog::Clear();
    }
};

// Nothing is called on the handler before the checks, so all that they see was done by its
// constructor.
TEST_F(SingleAdvertisementHandlerTest, ConstructionSubscribesRelaysPreloadsAndLogsTheNetwork) {
    ScriptedNetworkFactory factory;
    SingleAdvertisementHandler handler(factory);
    ScriptedAdNetwork& network = *factory.network;

    // The handler asks for the description `default` with no parameters, and asks once.
    EXPECT_EQ(factory.requests, (Calls{"default/0"}));
    EXPECT_EQ(network.calls, (Calls{"PreloadInterstitialAd()", "PreloadRewardedVideoAd()"}));
    for (const Api::AdEventSource* event :
         {&network.bannerAdError, &network.bannerAdLoaded, &network.interstitialAdAvailable,
          &network.interstitialAdFetchFailed, &network.interstitialAdHide, &network.interstitialAdShow,
          &network.interstitialAdShowFailed, &network.rewardedVideoAdAvailable, &network.rewardedVideoAdFetchFailed,
          &network.rewardedVideoAdHide, &network.rewardedVideoAdResultComplete, &network.rewardedVideoAdShow,
          &network.rewardedVideoAdShowFailed}) {
        // One subscriber on each event is the relay; later tests use the same count to show that a
        // finished call has removed its own subscriptions.
        EXPECT_EQ(event->Count(), 1u);
    }
    EXPECT_EQ(handler.Identifier(), "Single");
    // The logged name is the C++ type with its namespaces, not `Identifier()`, so renaming or
    // moving the class changes this text.
    EXPECT_TRUE(
        fs::DebugLog::Contains("SingleAdvertisementHandler - network Tormeli::Ads::Testing::ScriptedAdNetwork"));
}

// A null network must stop construction with an exception, because the constructor subscribes to
// the network's events and preloads through it.
TEST_F(SingleAdvertisementHandlerTest, AFactoryWithoutANetworkIsRefused) {
    struct NoNetwork final : Api::IAdNetworkFactory {
        std::unique_ptr<Api::IAdNetwork> GetService(const Common::Api::Description&,
                                                    const Common::ObjectList&) const override {
            return nullptr;
        }
    } factory;
    EXPECT_THROW(SingleAdvertisementHandler handler(factory), Common::ArgumentNullException);
}

TEST_F(SingleAdvertisementHandlerTest, RelaysRepublishEveryNetworkEventOnTheSameName) {
    ScriptedNetworkFactory factory;
    SingleAdvertisementHandler handler(factory);
    ScriptedAdNetwork& network = *factory.network;

    // Ties a network source to the handler event that should repeat it; `name` labels what arrives
    // and any failed expectation.
    struct Pair {
        const char* name;
        Api::AdEventSource& from;
        Api::AdEvent& to;
    };
    Pair pairs[] = {
        {"BannerAdLoaded", network.bannerAdLoaded, handler.OnBannerAdLoaded()},
        {"BannerAdError", network.bannerAdError, handler.OnBannerAdError()},
        {"InterstitialAdAvailable", network.interstitialAdAvailable, handler.OnInterstitialAdAvailable()},
        {"InterstitialAdShow", network.interstitialAdShow, handler.OnInterstitialAdShow()},
        {"InterstitialAdHide", network.interstitialAdHide, handler.OnInterstitialAdHide()},
        {"InterstitialAdShowFailed", network.interstitialAdShowFailed, handler.OnInterstitialAdShowFailed()},
        {"InterstitialAdFetchFailed", network.interstitialAdFetchFailed, handler.OnInterstitialAdFetchFailed()},
        {"RewardedVideoAdAvailable", network.rewardedVideoAdAvailable, handler.OnRewardedVideoAdAvailable()},
        {"RewardedVideoAdShow", network.rewardedVideoAdShow, handler.OnRewardedVideoAdShow()},
        {"RewardedVideoAdHide", network.rewardedVideoAdHide, handler.OnRewardedVideoAdHide()},
        {"RewardedVideoAdShowFailed", network.rewardedVideoAdShowFailed, handler.OnRewardedVideoAdShowFailed()},
        {"RewardedVideoAdFetchFailed", network.rewardedVideoAdFetchFailed, handler.OnRewardedVideoAdFetchFailed()},
        {"RewardedVideoAdResultComplete", network.rewardedVideoAdResultComplete,
         handler.OnRewardedVideoAdResultComplete()},
    };
    Calls received;
    // All the handler events get a subscriber before anything is raised, so a relay wired to the
    // wrong event would show up under the wrong name.
    for (auto& pair : pairs) {
        pair.to.Subscribe([&received, name = std::string(pair.name)](const std::string& message) {
            received.push_back(name + ":" + message);
        });
    }
    for (auto& pair : pairs) {
        received.clear();
        // Three messages show that a relay stays subscribed after the first one and keeps both
        // text and order.
        for (const char* message : {"first", "second", "third"}) {
            pair.from.Raise(message);
        }
        const std::string name = pair.name;
        EXPECT_EQ(received, (Calls{name + ":first", name + ":second", name + ":third"})) << name;
    }
}

// The null network reports the failure before the show call returns, so the handler has to
// subscribe the show's callbacks before it passes the request on.
TEST_F(SingleAdvertisementHandlerTest, OnTheNullNetworkEveryShowFailsOnceAndIsRepublished) {
    Api::AdNetworkFactory networks;
    SingleAdvertisementHandler handler(networks);
    Calls calls;
    handler.OnInterstitialAdShowFailed().Subscribe(
        [&](const std::string& message) { calls.push_back("event:" + message); });
    handler.OnRewardedVideoAdShowFailed().Subscribe(
        [&](const std::string& message) { calls.push_back("video event:" + message); });

    for (int i = 0; i < 3; ++i) {
        handler.ShowInterstitialAd(Record(calls, "closed"), Record(calls, "failed"));
    }
    handler.ShowInterstitialAd(std::string("level"), Record(calls, "closed"), Record(calls, "failed"));
    handler.ShowRewardedVideoAd(Record(calls, "succes"), Record(calls, "closed"), Record(calls, "failed"));
    // Five shows give five pairs. In each pair the republished event comes first, because the
    // relay has been subscribed since construction and the show's own subscription is newer.
    EXPECT_EQ(calls, (Calls{"event:NullAdNetwork", "failed", "event:NullAdNetwork", "failed", "event:NullAdNetwork",
                            "failed", "event:NullAdNetwork", "failed", "video event:NullAdNetwork", "failed"}));
    EXPECT_TRUE(fs::DebugLog::Contains("SingleAdvertisementHandler - network Tormeli::Ads::Api::NullAdNetwork"));
}

// The two startup preloads fail before the test can subscribe, so only the three requests below
// are heard. No show is waiting, so none of them is retried and each gives exactly one event.
TEST_F(SingleAdvertisementHandlerTest, OnTheNullNetworkLaterPreloadsStillReachTheFetchFailedEvents) {
    Api::AdNetworkFactory networks;
    SingleAdvertisementHandler handler(networks);
    Calls calls;
    handler.OnInterstitialAdFetchFailed().Subscribe(
        [&](const std::string& message) { calls.push_back("interstitial:" + message); });
    handler.OnRewardedVideoAdFetchFailed().Subscribe(
        [&](const std::string& message) { calls.push_back("video:" + message); });
    handler.PreloadInterstitialAd();
    handler.PreloadRewardedVideoAd();
    handler.PreloadInterstitialAd(std::string("tag"));
    EXPECT_EQ(calls, (Calls{"interstitial:NullAdNetwork", "video:NullAdNetwork", "interstitial:NullAdNetwork"}));
}

// A show on the null network ends with its failure. Were it still subscribed, the load failures
// raised by the two preloads would call `failed` and `v-failed` a second time.
TEST_F(SingleAdvertisementHandlerTest, AFailedShowIsNotReportedAgainByLaterLoadFailures) {
    Api::AdNetworkFactory networks;
    SingleAdvertisementHandler handler(networks);
    Calls calls;
    handler.ShowInterstitialAd(Record(calls, "closed"), Record(calls, "failed"));
    handler.ShowRewardedVideoAd(Record(calls, "v-succes"), Record(calls, "v-closed"), Record(calls, "v-failed"));
    handler.PreloadInterstitialAd();
    handler.PreloadRewardedVideoAd();
    EXPECT_EQ(calls, (Calls{"failed", "v-failed"}));
}

TEST_F(SingleAdvertisementHandlerTest, AnInterstitialCloseReportsOnceAndPreloadsForItsTag) {
    ScriptedNetworkFactory factory;
    SingleAdvertisementHandler handler(factory);
    ScriptedAdNetwork& network = *factory.network;
    // Drops the two startup preloads, so the lists below hold only what the show causes.
    network.calls.clear();
    Calls calls;

    handler.ShowInterstitialAd(std::string("menu"), Record(calls, "closed"), Record(calls, "failed"));
    EXPECT_EQ(network.calls, (Calls{"ShowInterstitialAd(menu)"}));
    // The shown event reports nothing to the caller; the hide ends the call, runs `closed` and
    // asks for the next ad under the same tag, `menu`.
    network.interstitialAdShow.Raise("shown");
    network.interstitialAdHide.Raise("hidden");
    EXPECT_EQ(calls, (Calls{"closed"}));
    EXPECT_EQ(network.calls, (Calls{"ShowInterstitialAd(menu)", "PreloadInterstitialAd(menu)"}));

    // The call is over: nothing that happens later reaches its callbacks.
    network.interstitialAdHide.Raise("hidden again");
    network.interstitialAdShowFailed.Raise("late");
    network.interstitialAdFetchFailed.Raise("late");
    EXPECT_EQ(calls, (Calls{"closed"}));
    EXPECT_EQ(network.interstitialAdHide.Count(), 1u);  // only the relay is left
    EXPECT_EQ(network.interstitialAdFetchFailed.Count(), 1u);
    EXPECT_EQ(network.interstitialAdShowFailed.Count(), 1u);

    // A later show's events are that show's alone.
    handler.ShowInterstitialAd(Record(calls, "closed 2"), Record(calls, "failed 2"));
    // The failure ends this second show, so the hide after it must not run `closed 2`.
    network.interstitialAdShowFailed.Raise("no fill");
    network.interstitialAdHide.Raise("hidden");
    EXPECT_EQ(calls, (Calls{"closed", "failed 2"}));
}

// A rewarded video has two stages: the reward is reported while the ad is still open, and the call
// then goes on waiting for the close.
TEST_F(SingleAdvertisementHandlerTest, ARewardedVideoReportsTheRewardOnceThenOnlyTheClose) {
    ScriptedNetworkFactory factory;
    SingleAdvertisementHandler handler(factory);
    ScriptedAdNetwork& network = *factory.network;
    network.calls.clear();
    Calls calls;

    handler.ShowRewardedVideoAd(std::string("locks"), Record(calls, "succes"), Record(calls, "closed"),
                                Record(calls, "failed"));
    EXPECT_EQ(network.calls, (Calls{"ShowRewardedVideoAds(locks)"}));
    network.rewardedVideoAdResultComplete.Raise("earned");
    // Once the reward is reported, a second reward and both kinds of failure are ignored. Only the
    // first hide counts after that: it runs `closed` and preloads for `locks`.
    network.rewardedVideoAdResultComplete.Raise("earned twice");
    network.rewardedVideoAdFetchFailed.Raise("preload elsewhere failed");
    network.rewardedVideoAdShowFailed.Raise("late");
    network.rewardedVideoAdHide.Raise("closed");
    network.rewardedVideoAdHide.Raise("closed twice");
    EXPECT_EQ(calls, (Calls{"succes", "closed"}));
    EXPECT_EQ(network.calls, (Calls{"ShowRewardedVideoAds(locks)", "PreloadRewardedVideoAd(locks)"}));

    // Closed without the reward.
    calls.clear();
    handler.ShowRewardedVideoAd(Record(calls, "succes"), Record(calls, "closed"), Record(calls, "failed"));
    // The hide ends the call even without a reward, so the reward that follows finds nobody
    // waiting and `succes` stays unreported.
    network.rewardedVideoAdHide.Raise("closed");
    network.rewardedVideoAdResultComplete.Raise("too late");
    EXPECT_EQ(calls, (Calls{"closed"}));

    // A failed show reports the failure only.
    calls.clear();
    handler.ShowRewardedVideoAd(Record(calls, "succes"), Record(calls, "closed"), Record(calls, "failed"));
    network.rewardedVideoAdShowFailed.Raise("no fill");
    network.rewardedVideoAdResultComplete.Raise("late");
    network.rewardedVideoAdHide.Raise("late");
    network.rewardedVideoAdShowFailed.Raise("late");
    EXPECT_EQ(calls, (Calls{"failed"}));
    for (const Api::AdEventSource* event : {&network.rewardedVideoAdFetchFailed, &network.rewardedVideoAdShowFailed,
                                            &network.rewardedVideoAdResultComplete, &network.rewardedVideoAdHide}) {
        EXPECT_EQ(event->Count(), 1u);  // every call is over; the relays remain
    }
}

// A failed load ends each waiting show, and the ending show may ask for a new preload. The number
// of such retries is bounded across shows, and only a tagged show starts the count again.
TEST_F(SingleAdvertisementHandlerTest, InterstitialLoadFailuresRetryUpToTheBoundBetweenTaggedShows) {
    ScriptedNetworkFactory factory(/*failLoads=*/true);
    SingleAdvertisementHandler handler(factory);
    ScriptedAdNetwork& network = *factory.network;
    network.calls.clear();

    // Slots 0 to 6 belong to the seven shows below; slot 7 is kept for the later untagged show and
    // must still be 0 at the first check.
    std::vector<int> failures(8, 0);
    // The scripted network only records a show and raises nothing, so all seven stay waiting for
    // the preload below.
    for (int i = 0; i < 7; ++i) {
        handler.ShowInterstitialAd(Callback(), [&failures, i] { ++failures[i]; });
    }
    network.calls.clear();
    handler.PreloadInterstitialAd();
    // Each waiting show hears of the failure once; retries (each failing at once, nested) stop
    // after RetryTimes.
    EXPECT_EQ(failures, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0}));
    // The 1 is the preload requested by the test itself; the others are retries. Retries come from
    // failing shows, so if `RetryTimes` grows beyond seven, more shows have to wait here.
    EXPECT_EQ(network.CountCalls("PreloadInterstitialAd"), 1 + SingleAdvertisementHandler::RetryTimes);

    // The bound is used up and an untagged show does not reset it.
    network.calls.clear();
    handler.ShowInterstitialAd(Callback(), [&failures] { ++failures[7]; });
    handler.PreloadInterstitialAd();
    EXPECT_EQ(failures[7], 1);
    // The show still hears of the failure, but a single preload in the list means that no retry
    // followed.
    EXPECT_EQ(network.calls, (Calls{"ShowInterstitialAd()", "PreloadInterstitialAd()"}));

    // A tagged show resets it, after asking the network; its retry keeps its tag.
    network.calls.clear();
    int tagged = 0;
    handler.ShowInterstitialAd(std::string("t"), Callback(), [&tagged] { ++tagged; });
    handler.ShowInterstitialAd(Callback(), Callback());
    // With the bound reset, this request fails and the show tagged `t` retries with its tag. That
    // retry fails as well and reaches the untagged show, which retries without a tag; the last
    // failure finds nobody waiting. One request and two retries make the three preloads below.
    handler.PreloadInterstitialAd();
    EXPECT_EQ(tagged, 1);
    EXPECT_EQ(network.calls, (Calls{"ShowInterstitialAd(t)", "ShowInterstitialAd()", "PreloadInterstitialAd()",
                                    "PreloadInterstitialAd(t)", "PreloadInterstitialAd()"}));
}

TEST_F(SingleAdvertisementHandlerTest, RewardedVideoLoadFailuresRetryUpToTheBoundBetweenTaggedShows) {
    ScriptedNetworkFactory factory(/*failLoads=*/true);
    SingleAdvertisementHandler handler(factory);
    ScriptedAdNetwork& network = *factory.network;

    int failed = 0;
    // Nine shows wait at the same time, more than the retries that are allowed, so some of them
    // must end without asking for another load.
    for (int i = 0; i < 9; ++i) {
        handler.ShowRewardedVideoAd(Callback(), Callback(), [&failed] { ++failed; });
    }
    network.calls.clear();
    handler.PreloadRewardedVideoAd(std::string("x"));
    EXPECT_EQ(failed, 9);
    // The count goes by prefix, so it takes in the first request, tagged `x`, as well as retries
    // with or without a tag.
    EXPECT_EQ(network.CountCalls("PreloadRewardedVideoAd"), 1 + SingleAdvertisementHandler::RetryTimes);

    // Starts the retry count again; without this tagged show the final list would hold only the
    // first `PreloadRewardedVideoAd()`.
    handler.ShowRewardedVideoAd(std::string("t"), Callback(), Callback(), [&failed] { ++failed; });
    handler.ShowRewardedVideoAd(Callback(), Callback(), [&failed] { ++failed; });
    network.calls.clear();
    handler.PreloadRewardedVideoAd();
    // Nine failures from the first round and one from each of the two new shows make 11.
    EXPECT_EQ(failed, 11);
    EXPECT_EQ(network.calls,
              (Calls{"PreloadRewardedVideoAd()", "PreloadRewardedVideoAd(t)", "PreloadRewardedVideoAd()"}));
}

TEST_F(SingleAdvertisementHandlerTest, TagsChooseTheNetworksTaggedOrUntaggedOperation) {
    ScriptedNetworkFactory factory;
    SingleAdvertisementHandler handler(factory);
    ScriptedAdNetwork& network = *factory.network;
    // Pairs one call on the handler with the single network request that it must cause.
    struct Case {
        std::function<void()> call;
        const char* expected;
    };
    const Case cases[] = {
        {[&] { handler.PreloadInterstitialAd(); }, "PreloadInterstitialAd()"},
        {[&] { handler.PreloadInterstitialAd(Api::Tag{}); }, "PreloadInterstitialAd()"},
        {[&] { handler.PreloadInterstitialAd(std::string()); }, "PreloadInterstitialAd()"},
        {[&] { handler.PreloadInterstitialAd(std::string("a")); }, "PreloadInterstitialAd(a)"},
        {[&] { handler.PreloadRewardedVideoAd(); }, "PreloadRewardedVideoAd()"},
        {[&] { handler.PreloadRewardedVideoAd(std::string()); }, "PreloadRewardedVideoAd()"},
        {[&] { handler.PreloadRewardedVideoAd(std::string("b")); }, "PreloadRewardedVideoAd(b)"},
        {[&] { handler.ShowInterstitialAd(std::string(), {}, {}); }, "ShowInterstitialAd()"},
        {[&] { handler.ShowRewardedVideoAd(std::string(), {}, {}, {}); }, "ShowRewardedVideoAds()"},
        {[&] { handler.ShowRewardedVideoAd(std::string("c"), {}, {}, {}); }, "ShowRewardedVideoAds(c)"},
        {[&] { handler.ShowBannerAd(); }, "ShowBannerAd"},
        {[&] { handler.HideBannerAd(); }, "HideBannerAd"},
    };
    for (const auto& c : cases) {
        // The network is shared by all the cases, so each one starts from an empty list; a list of
        // one entry also rules out an additional preload.
        network.calls.clear();
        c.call();
        EXPECT_EQ(network.calls, (Calls{c.expected})) << c.expected;
    }
}

// Callbacks that are still waiting must not outlive the handler, or whatever they captured would
// be kept alive with them.
TEST_F(SingleAdvertisementHandlerTest, PendingCallsAreReleasedWithTheHandler) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    {
        ScriptedNetworkFactory factory;
        SingleAdvertisementHandler handler(factory);
        handler.ShowInterstitialAd([token] {}, Callback());
        handler.ShowRewardedVideoAd([token] {}, Callback(), Callback());
        // After this only the copies captured by the two callbacks own the token, so `watch` tells
        // whether a callback still exists.
        token.reset();
        EXPECT_FALSE(watch.expired());  // the calls are still waiting
    }
    // The inner block has destroyed the handler. A subscription that kept itself alive, for
    // example through a cycle of shared pointers, would still hold the token here.
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace Tormeli::Ads::Impl
