/*
 * Checks that ZintaroGamesAdvertisement passes its calls on to the handler it was built with.
 * RecordingHandler takes the handler's place, notes each call and runs the callbacks before
 * returning. The test gives every callback its own name, so the list of calls and the list of
 * fired names together reveal a lost call, a wrong overload or swapped callbacks.
 */
#include "ads/advertisement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/exceptions.h"

namespace Tormeli::Ads::Api {
namespace {

using Common::Callback;

// Records each call with the tag it got and fires every callback it was given, in order.
class RecordingHandler final : public IAdHandler {
public:
    // In call order. The tagged overloads add the tag, as in "ShowInterstitialAd:t2", so a call
    // that lands in the untagged overload is noticed.
    std::vector<std::string> calls;

    // All thirteen accessors return the same source, which is enough because no test here
    // subscribes to an event.
    AdEvent& OnBannerAdLoaded() override { return _event; }
    AdEvent& OnBannerAdError() override { return _event; }
    AdEvent& OnInterstitialAdAvailable() override { return _event; }
    AdEvent& OnInterstitialAdShow() override { return _event; }
    AdEvent& OnInterstitialAdHide() override { return _event; }
    AdEvent& OnInterstitialAdShowFailed() override { return _event; }
    AdEvent& OnInterstitialAdFetchFailed() override { return _event; }
    AdEvent& OnRewardedVideoAdAvailable() override { return _event; }
    AdEvent& OnRewardedVideoAdShow() override { return _event; }
    AdEvent& OnRewardedVideoAdHide() override { return _event; }
    AdEvent& OnRewardedVideoAdShowFailed() override { return _event; }
    AdEvent& OnRewardedVideoAdFetchFailed() override { return _event; }
    AdEvent& OnRewardedVideoAdResultComplete() override { return _event; }

    std::string Identifier() const override { return "Recording"; }
    void ShowInterstitialAd(Callback onClosed, Callback onFailed) override {
        calls.push_back("ShowInterstitialAd");
        // Runs without a check for an empty callback, so tests using this handler must pass every
        // callback.
        onClosed();
        onFailed();
    }
    void ShowInterstitialAd(const Tag& tag, Callback onClosed, Callback onFailed) override {
        calls.push_back("ShowInterstitialAd:" + tag.value_or("<none>"));
        onClosed();
        onFailed();
    }
    void ShowRewardedVideoAd(Callback onSucces, Callback onClosed, Callback onFailed) override {
        calls.push_back("ShowRewardedVideoAd");
        onSucces();
        onClosed();
        onFailed();
    }
    void ShowRewardedVideoAd(const Tag& tag, Callback onSucces, Callback onClosed, Callback onFailed) override {
        calls.push_back("ShowRewardedVideoAd:" + tag.value_or("<none>"));
        onSucces();
        onClosed();
        onFailed();
    }
    void ShowBannerAd() override { calls.push_back("ShowBannerAd"); }
    void HideBannerAd() override { calls.push_back("HideBannerAd"); }
    void PreloadInterstitialAd() override { calls.push_back("PreloadInterstitialAd"); }
    void PreloadRewardedVideoAd() override { calls.push_back("PreloadRewardedVideoAd"); }

private:
    AdEventSource _event;
};

TEST(ZintaroGamesAdvertisement, ForwardsEveryCallWithItsArguments) {
    // Shared, so the test can still read `calls` after handing the handler over.
    auto handler = std::make_shared<RecordingHandler>();
    ZintaroGamesAdvertisement advertisement(handler);
    EXPECT_EQ(&advertisement.AdHandler(), handler.get());

    std::vector<std::string> fired;
    // `name` is captured by value because the parameter is gone by the time the callback runs;
    // `fired` outlives the callbacks and is captured by reference.
    auto record = [&fired](std::string name) { return Callback([&fired, name] { fired.push_back(name); }); };
    // The letter gives the role (s, c or f for success, closed, failed) and the digit the show, so
    // swapped callbacks here would record f1 before c1.
    advertisement.ShowInterstitialAd(record("c1"), record("f1"));
    advertisement.ShowInterstitialAd(std::string("t2"), record("c2"), record("f2"));
    advertisement.ShowRewardedVideoAd(record("s3"), record("c3"), record("f3"));
    advertisement.ShowRewardedVideoAd(std::string("t4"), record("s4"), record("c4"), record("f4"));
    advertisement.ShowBannerAd();
    advertisement.HideBannerAd();
    advertisement.PreloadInterstitialAd();
    advertisement.PreloadRewardedVideoAd();

    EXPECT_EQ(handler->calls,
              (std::vector<std::string>{"ShowInterstitialAd", "ShowInterstitialAd:t2", "ShowRewardedVideoAd",
                                        "ShowRewardedVideoAd:t4", "ShowBannerAd", "HideBannerAd",
                                        "PreloadInterstitialAd", "PreloadRewardedVideoAd"}));
    EXPECT_EQ(fired, (std::vector<std::string>{"c1", "f1", "c2", "f2", "s3", "c3", "f3", "s4", "c4", "f4"}));
}

TEST(ZintaroGamesAdvertisement, NeedsAHandler) {
    // A null handler is refused at construction, not at the first forwarded call.
    EXPECT_THROW(ZintaroGamesAdvertisement(nullptr), Common::ArgumentNullException);
}

}  // namespace
}  // namespace Tormeli::Ads::Api
