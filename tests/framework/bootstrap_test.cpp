/*
 * Checks how the game's services are registered, built and joined. Registries turn an identifier
 * into a class, and the first service read from the manager builds the set for the given engine;
 * later reads return the same objects. The analytics session is an object in the scene, so its
 * tests step frames to see it move to the kept scene. The last test leaves the manager out and
 * puts a recording service behind the analytics handler to see what passes through.
 */
#include "framework/zintaro_game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/ad_factories.h"
#include "ads/advertisement.h"
#include "ads/null_ad_handler.h"
#include "ads/single_advertisement_handler.h"
#include "analytics/analytics_handler.h"
#include "analytics/analytics_service_factory.h"
#include "analytics/registration.h"
#include "loading/loading_factories.h"
#include "loading/loading_screen.h"
#include "loading/loading_screen_handler.h"
#include "loading/scene_loader.h"
#include "notifications/notification_factories.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/storage/preferences.h"

namespace Tormeli {
namespace {

using ::testing::ElementsAre;

// Each test gets an engine of its own, and since the services belong to an engine, each test
// starts with none built.
class BootstrapTest : public ::testing::Test {
protected:
    // The engine member is constructed before this body runs, but no service has been read yet, so
    // the preferences and the analytics classes are in place when the first read builds them.
    BootstrapTest() {
        fs::DebugLog::SetEcho(false);
        fs::DebugLog::Clear();
        fs::InstallPreferences(fs::MakeMemoryPreferences());
        Analytics::Api::RegisterAnalyticsTypes();
    }
    std::size_t Sessions() {
        std::size_t n = 0;
        // The comparison adds 0 or 1 for each object, so a duplicate session would show as 2.
        engine.ForEachObject([&](fs::SceneObject& o) { n += o.Name() == "AnalyticsBehaviourSession"; });
        return n;
    }
    fs::Engine engine;
};

// ElementsAre compares contents and order, so a class added, dropped or registered in another
// place fails here and the list has to be changed on purpose.
TEST_F(BootstrapTest, EveryRegistryHoldsExactlyItsClassesInOrder) {
    EXPECT_THAT(Ads::Api::AdNetworkFactory().Types().Identifiers(), ElementsAre("nulladnetwork"));
    EXPECT_THAT(Ads::Api::AdHandlerFactory().Types().Identifiers(),
                ElementsAre("nulladhandler", "singleadvertisementhandler"));
    EXPECT_THAT(LoadingScreenFactory().Types().Identifiers(), ElementsAre("loadingscreen", "nullloadingscreen"));
    EXPECT_THAT(SceneLoaderFactory().Types().Identifiers(), ElementsAre("nullsceneloader", "sceneloader"));
    EXPECT_THAT(Notifications::Api::LocalNotificationFactory().Types().Identifiers(),
                ElementsAre("nulllocalnotificationservice"));
    EXPECT_THAT(Notifications::Api::RemoteNotificationFactory().Types().Identifiers(),
                ElementsAre("nullremotenotificationservice"));
    EXPECT_THAT(Analytics::Api::AnalyticsServiceFactory().Types().Identifiers(),
                ElementsAre("googleanalyticsservice", "nullanalyticsservice"));
}

TEST_F(BootstrapTest, TheLoadingAndSceneRegistriesAnswerDefaultNamedAndMixedCaseRequests) {
    LoadingScreenFactory screens;
    SceneLoaderFactory loaders;
    EXPECT_EQ(screens.GetNullIdentifier(), "nullloadingscreen");
    EXPECT_EQ(loaders.GetNullIdentifier(), "nullsceneloader");
    // "default" yields the behaviour, which stands first; the bootstrap names the null screen.
    EXPECT_NE(dynamic_cast<LoadingScreen::Impl::LoadingScreen*>(screens.GetService(std::string("default")).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<LoadingScreen::Api::NullLoadingScreen*>(
                  screens.GetService(std::string("nullloadingscreen")).get()),
              nullptr);
    // The null loader stands first in this registry, yet "default" is expected to give a
    // SceneLoader; the order of the identifiers alone does not decide it.
    EXPECT_NE(dynamic_cast<LoadingScreen::Api::SceneLoader*>(loaders.GetService(std::string("default")).get()),
              nullptr);
    // Class names match in any letter case: this request and the oddly cased one below reach the
    // same class.
    EXPECT_NE(dynamic_cast<LoadingScreen::Api::SceneLoader*>(loaders.GetService(std::string("SceneLoader")).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<LoadingScreen::Api::SceneLoader*>(loaders.GetService(std::string("sCeNeLoAdEr")).get()),
              nullptr);
    // The word "default" is special only in lower case. With a capital D it is an unknown class
    // name, and the null loader is the answer.
    EXPECT_NE(dynamic_cast<LoadingScreen::Api::NullSceneLoader*>(loaders.GetService(std::string("Default")).get()),
              nullptr);
    Ads::Api::AdHandlerFactory handlers;
    EXPECT_NE(dynamic_cast<Ads::Api::NullAdHandler*>(handlers.Get(std::string("NullAdHandler"), {}).get()), nullptr);
}

TEST_F(BootstrapTest, TheFirstReadBuildsTheServicesOnceAndWiresThemTogether) {
    // Asking whether the services exist must not build them; the read on the next line does.
    EXPECT_FALSE(ZintaroGameManager::IsInitialised(engine));
    const auto handler = ZintaroGameManager::LoadingScreenHandler(engine);
    ASSERT_TRUE(ZintaroGameManager::IsInitialised(engine));
    const auto advertisement = ZintaroGameManager::Advertisement(engine);
    const auto notifications = ZintaroGameManager::NotificationHandler(engine);
    const auto analytics = ZintaroGameManager::AnalyticsHandler(engine);
    ASSERT_TRUE(advertisement && notifications && analytics && handler);
    EXPECT_NE(dynamic_cast<Ads::Impl::SingleAdvertisementHandler*>(&advertisement->AdHandler()), nullptr);
    // The manager hands out the handler through a more general type, so a cast is needed to reach
    // the service behind it.
    auto* concreteAnalytics = dynamic_cast<Analytics::Api::AnalyticsHandler*>(analytics.get());
    ASSERT_NE(concreteAnalytics, nullptr);
    EXPECT_NE(dynamic_cast<Analytics::Impl::GoogleAnalyticsService*>(&concreteAnalytics->AnalyticsService()), nullptr);
    // The bootstrap asks for the null screen by name; "default" would have given the real one.
    EXPECT_NE(dynamic_cast<LoadingScreen::Api::NullLoadingScreen*>(handler->LoadingScreen()), nullptr);
    EXPECT_EQ(Sessions(), 1u);

    // Reading again makes nothing new.
    EXPECT_EQ(ZintaroGameManager::Advertisement(engine), advertisement);
    EXPECT_EQ(ZintaroGameManager::LoadingScreenHandler(engine), handler);
    EXPECT_EQ(ZintaroGameManager::NotificationHandler(engine), notifications);
    EXPECT_EQ(ZintaroGameManager::AnalyticsHandler(engine), analytics);
    // A frame gives any creation still pending its chance to run, so a second session made late
    // would be counted below.
    engine.Step(1.0f / 60);
    EXPECT_EQ(Sessions(), 1u);
}

// Two engines live side by side here: building services for one must neither initialise the other
// nor hand over its objects.
TEST_F(BootstrapTest, TheServicesBelongToTheEngineThatMadeThem) {
    const auto first = ZintaroGameManager::AnalyticsHandler(engine);
    {
        fs::Engine other;
        EXPECT_FALSE(ZintaroGameManager::IsInitialised(other));
        EXPECT_NE(ZintaroGameManager::AnalyticsHandler(other), first);
    }
    // Asked again after the other engine is gone, to show that its end clears nothing of this one.
    EXPECT_EQ(ZintaroGameManager::AnalyticsHandler(engine), first);
}

TEST_F(BootstrapTest, OneSessionObjectKeptAcrossLoadsFromItsFirstFrame) {
    ZintaroGameManager::Advertisement(engine);
    fs::SceneObject* session = engine.Find("AnalyticsBehaviourSession");
    ASSERT_NE(session, nullptr);
    EXPECT_NE(session->GetComponent<Analytics::Api::AnalyticsBehaviourSession>(), nullptr);
    // The session starts in the active scene and moves to the kept scene during its first frame.
    // The step below therefore has to come before the new scene is added.
    EXPECT_EQ(session->OwnerScene(), &engine.ActiveScene());
    engine.Step(1.0f / 60);
    EXPECT_EQ(session->OwnerScene(), &engine.KeptScene());
    // Passing false replaces the loaded scenes instead of adding to them, so an object outside the
    // kept scene would be lost here.
    engine.AddScene(std::make_unique<fs::Scene>("Other", -1), false);
    engine.Step(1.0f / 60);
    // Compares the address and not just the name: the same object must have survived, not a new
    // one of that name.
    EXPECT_EQ(engine.Find("AnalyticsBehaviourSession"), session);
    EXPECT_EQ(Sessions(), 1u);
}

// Counts what reaches it.
struct CountingService final : Analytics::Api::IAnalyticsService {
    // One line for each call in order of arrival, so a single comparison covers the calls, their
    // arguments and their order.
    std::vector<std::string> calls;
    void LogEvent(const std::string& c, const std::string& a, const std::optional<std::string>& label,
                  std::int64_t v) override {
        // A missing label is written out as a word, which keeps it apart from an empty one: "Shop
        // Buy <absent> 5" against "Shop Buy" followed by two spaces and the 5.
        calls.push_back("LogEvent " + c + " " + a + " " + label.value_or("<absent>") + " " + std::to_string(v));
    }
    void LogException(const std::string& d, bool fatal) override {
        calls.push_back("LogException " + d + (fatal ? " fatal" : ""));
    }
    void LogScreen(const std::string& t) override { calls.push_back("LogScreen " + t); }
    void LogSocial(const std::string& n, const std::string& a, const std::string& t) override {
        calls.push_back("LogSocial " + n + " " + a + " " + t);
    }
    void StartSession() override { calls.push_back("StartSession"); }
    void StopSession() override { calls.push_back("StopSession"); }
};

TEST_F(BootstrapTest, TheAnalyticsHandlerForwardsAllSixUnchanged) {
    auto service = std::make_unique<CountingService>();
    // The reference is taken before the move, since the pointer is empty afterwards. The handler
    // then owns the service, so the reference is good for as long as the handler lives.
    CountingService& counting = *service;
    Analytics::Api::AnalyticsHandler handler(std::move(service), engine);
    handler.LogEvent("Shop", "Buy", std::nullopt, 5);
    // A present label and a negative value: neither may be altered on the way.
    handler.LogEvent("Shop", "Buy", std::string("Dress"), -1);
    handler.LogException("boom", true);
    handler.LogScreen("Home");
    handler.LogSocial("net", "like", "page");
    handler.StartSession();
    handler.StopSession();
    // Seven entries for six methods, because LogEvent is called with and without a label. An
    // additional call made by the handler itself would also fail here.
    EXPECT_THAT(counting.calls,
                ElementsAre("LogEvent Shop Buy <absent> 5", "LogEvent Shop Buy Dress -1", "LogException boom fatal",
                            "LogScreen Home", "LogSocial net like page", "StartSession", "StopSession"));
    EXPECT_EQ(&handler.AnalyticsService(), &counting);
}

}  // namespace
}  // namespace Tormeli
