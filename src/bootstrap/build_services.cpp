// The composition root: the framework's four services built from the folders that provide them.
#include <functional>

#include "framework/zintaro_game_manager.h"

#include "ads/ad_factories.h"
#include "ads/advertisement.h"
#include "analytics/analytics_handler.h"
#include "analytics/analytics_service_factory.h"
#include "loading/loading_factories.h"
#include "loading/loading_screen_handler.h"
#include "loading/scene_loader.h"
#include "notifications/notification_factories.h"
#include "notifications/notification_handler.h"

namespace Tormeli {

// Builds in dependency order: the loading screen handler takes the ad and analytics handlers, so
// both are made before it.
GameServices BuildGameServices(fs::World& world) {
    Ads::Api::AdNetworkFactory networks;
    Ads::Api::AdHandlerFactory handlers;
    // The interface is spelled out because arguments are matched by exact type: plain
    // std::ref(networks) would wrap AdNetworkFactory, which the any_cast in TakeArgument does not
    // accept for an IAdNetworkFactory reference.
    std::shared_ptr<Ads::Api::IAdHandler> adHandler = handlers.GetService(
        std::string(ZintaroGameManager::Default), {std::ref<Ads::Api::IAdNetworkFactory>(networks)});
    auto advertisement = std::make_shared<Ads::Api::ZintaroGamesAdvertisement>(adHandler);

    Notifications::Api::LocalNotificationFactory locals;
    Notifications::Api::RemoteNotificationFactory remotes;
    auto notificationHandler = std::make_shared<Notifications::Api::NotificationHandler>(
        locals.GetService(std::string(ZintaroGameManager::Default)),
        remotes.GetService(std::string(ZintaroGameManager::Default)));

    Analytics::Api::AnalyticsServiceFactory analyticsServices;
    // Also changes the scene, since the handler's constructor creates the session object in world.
    auto analyticsHandler = std::make_shared<Analytics::Api::AnalyticsHandler>(
        analyticsServices.GetService(std::string(ZintaroGameManager::Default)), world);

    SceneLoaderFactory sceneLoaders;
    LoadingScreenFactory loadingScreens;
    std::shared_ptr<LoadingScreen::Api::ISceneLoader> sceneLoader =
        sceneLoaders.GetService(std::string(ZintaroGameManager::Default));
    // Serve is reached through the concrete type; for another loader, or a null one, the cast
    // yields null and the step is skipped.
    if (auto* loader = dynamic_cast<LoadingScreen::Api::SceneLoader*>(sceneLoader.get())) loader->Serve(world);
    // Asked for by identifier, so declaration order does not decide the choice as it does for
    // Default.
    std::shared_ptr<LoadingScreen::Api::ILoadingScreen> loadingScreen =
        loadingScreens.GetService(std::string("nullloadingscreen"));

    // Passes analyticsHandler without moving it, because the return below still needs it.
    auto loadingScreenHandler =
        std::make_shared<LoadingScreen::Api::LoadingScreenHandler>(sceneLoader, adHandler, analyticsHandler);
    loadingScreenHandler->SetLoadingScreenInstance(loadingScreen);

    // Designated initialisers must follow the member order of GameServices.
    return {.advertisement = std::move(advertisement),
            .loadingScreenHandler = std::move(loadingScreenHandler),
            .notificationHandler = std::move(notificationHandler),
            .analyticsHandler = std::move(analyticsHandler)};
}

}  // namespace Tormeli
