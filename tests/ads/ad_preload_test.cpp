/*
 * Runs the ad debugger and the preload behaviours over the null ad network and compares the exact
 * lines they leave in the debug log. Starting a debugger also initialises the game manager,
 * through which the tests then show ads. The log is static, so each test clears it after the
 * set-up and before the calls it measures.
 */
#include "ads/ad_preload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/advertisement.h"
#include "ads/registration.h"
#include "analytics/registration.h"
#include "framework/zintaro_game_manager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/storage/preferences.h"

namespace Tormeli::Ads {
namespace {

using ::testing::ElementsAre;

class AdPreloadTest : public ::testing::Test {
protected:
    AdPreloadTest() {
        fs::DebugLog::SetEcho(false);
        fs::DebugLog::Clear();
        // The engine member is already built when this body runs; the store and the types only
        // have to be ready before the first object is created. Memory preferences keep stored
        // values of the machine out of the tests.
        fs::InstallPreferences(fs::MakeMemoryPreferences());
        fs::game::RegisterAdsTypes();
        Analytics::Api::RegisterAnalyticsTypes();
    }
    template <class B>
    void Start(const std::string& name) {
        engine.CreateObject(name).AddComponent<B>();
        // One frame lets the behaviour do its start work before the next one is added.
        engine.Step(1.0f / 60);
    }
    // Without callbacks the outcome shows only in the log.
    void ShowInterstitial() { ZintaroGameManager::Advertisement(engine)->ShowInterstitialAd(nullptr, nullptr); }
    fs::Engine engine;
};

TEST_F(AdPreloadTest, ThePreloadsRunTheBootstrapAndEndInFailureReportsThatShowNothing) {
    Start<Debugging::AdHandlerDebugger>("Debugger");
    EXPECT_TRUE(ZintaroGameManager::IsInitialised(engine));
    fs::DebugLog::Clear();
    Start<PreloadInterstitialAd>("Interstitial");
    Start<PreloadRewardedVideoAd>("Rewarded");
    // One failed fetch for each preload, and ElementsAre allows no further line, so an attempted
    // show would fail the test.
    EXPECT_THAT(fs::DebugLog::Lines(),
                ElementsAre("OnInterstitialAdFetchFailed NullAdNetwork", "OnRewardedVideoAdFetchFailed NullAdNetwork"));
}

TEST_F(AdPreloadTest, TheDebuggerLogsEveryRelayedEventWithItsPrefix) {
    Start<Debugging::AdHandlerDebugger>("Debugger");
    fs::DebugLog::Clear();
    // The handler's relays keep republishing (the one-outcome mend), so each show is a line.
    ShowInterstitial();
    ShowInterstitial();
    ZintaroGameManager::Advertisement(engine)->ShowRewardedVideoAd(Api::Tag("x"), nullptr, nullptr, nullptr);
    EXPECT_THAT(fs::DebugLog::Lines(),
                ElementsAre("OnInterstitialAdShowFailed NullAdNetwork", "OnInterstitialAdShowFailed NullAdNetwork",
                            "OnRewardedVideoAdShowFailed NullAdNetwork"));
}

TEST_F(AdPreloadTest, TwoDebuggersLogEachRelayedEventTwice) {
    Start<Debugging::AdHandlerDebugger>("First");
    Start<Debugging::AdHandlerDebugger>("Second");
    fs::DebugLog::Clear();
    ShowInterstitial();
    ZintaroGameManager::Advertisement(engine)->ShowRewardedVideoAd(Api::Tag("x"), nullptr, nullptr, nullptr);
    // Two shows heard by two debuggers give four lines, grouped by event. No frame runs in
    // between, so the failures are reported inside the show calls.
    EXPECT_THAT(fs::DebugLog::Lines(),
                ElementsAre("OnInterstitialAdShowFailed NullAdNetwork", "OnInterstitialAdShowFailed NullAdNetwork",
                            "OnRewardedVideoAdShowFailed NullAdNetwork", "OnRewardedVideoAdShowFailed NullAdNetwork"));
}

}  // namespace
}  // namespace Tormeli::Ads
