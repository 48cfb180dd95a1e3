// The game's registration: one call gives the program's registry every layer's types, each under
// its class's own name, and every module's class table, in load order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_handler.h"
#include "ads/ad_network.h"
#include "analytics/analytics_service.h"
#include "framework/class_table.h"
#include "loading/loading_api.h"
#include "notifications/notification_services.h"
#include "platform/scene/reflect.h"
#include "platform/scene/run_context.h"
#include "scenes/registration.h"

namespace fs::game::testing {
namespace {

using Tormeli::Common::Impl::ProgramTable;

TEST(GameRegistration, EveryLayersTypesAreNamedByTheirClasses) {
    RegisterSceneTypes();
    // One type of each layer's list, by the name scene data uses.
    const char* const names[] = {"RectTransform",
                                 "Mover",
                                 "Tweener",
                                 "AudioManager",
                                 "TogglePicture",
                                 "BannerActivate",
                                 "PreloadInterstitialAd",
                                 "AdHandlerDebugger",
                                 "SwitchSceneOld",
                                 "AutomaticSceneSwitch",
                                 "LoadingProgressBar",
                                 "NotificationToggleButton",
                                 "AnalyticsBehaviourSession",
                                 "Beach",
                                 "Billing",
                                 "XmasDressup",
                                 "MaybeLater"};
    for (const char* name : names) {
        const TypeInfo* type = TypeRegistry::Global().Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->name, name);
    }
}

template <class T>
std::vector<std::string> ModulesFor() {
    std::vector<std::string> out;
    for (const auto& module : ProgramTable::Describe<T>()) out.push_back(module.name);
    return out;
}

TEST(GameRegistration, EachModulesClassTableIsAddedOnceForItsContracts) {
    RegisterSceneTypes();
    RegisterSceneTypes();  // a second call changes nothing
    using ::testing::ElementsAre;
    EXPECT_THAT(ModulesFor<Tormeli::Ads::Api::IAdHandler>(), ElementsAre("ads"));
    EXPECT_THAT(ModulesFor<Tormeli::Ads::Api::IAdNetwork>(), ElementsAre("ads"));
    EXPECT_THAT(ModulesFor<Tormeli::LoadingScreen::Api::ILoadingScreen>(), ElementsAre("loading"));
    EXPECT_THAT(ModulesFor<Tormeli::LoadingScreen::Api::ISceneLoader>(), ElementsAre("loading"));
    EXPECT_THAT(ModulesFor<Tormeli::Notifications::Api::ILocalNotification>(), ElementsAre("notifications"));
    EXPECT_THAT(ModulesFor<Tormeli::Analytics::Api::IAnalyticsService>(), ElementsAre("analytics"));
}

TEST(GameRegistration, AModulesBehavioursComeFromItsClassTableByTheSameNames) {
    // The loading module lists its services and behaviours in one table; the behaviours among
    // them (the loading screen is both) are what scene data may name, under the table's names.
    RegisterSceneTypes();
    const auto modules = ProgramTable::Describe<Tormeli::LoadingScreen::Api::ILoadingScreen>();
    ASSERT_EQ(modules.size(), 1u);
    std::vector<std::string> named, unnamed;
    for (const auto& c : modules[0].classes) (TypeRegistry::Global().Find(c.name) ? named : unnamed).push_back(c.name);
    EXPECT_THAT(named, ::testing::ElementsAre("LoadingScreen", "LoadingProgressBar", "SwitchSceneOld", "SwitchScene",
                                              "AutomaticSceneSwitch"));
    EXPECT_THAT(unnamed, ::testing::ElementsAre("LoadingScreenFactory", "NullLoadingScreen", "NullSceneLoader",
                                                "SceneLoader", "SceneLoaderFactory"));
}

}  // namespace
}  // namespace fs::game::testing
