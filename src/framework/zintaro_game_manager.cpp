#include "framework/zintaro_game_manager.h"

#include <functional>

#include "ads/ad_factories.h"
#include "analytics/analytics_handler.h"
#include "analytics/analytics_service_factory.h"
#include "loading/loading_factories.h"
#include "loading/loading_screen_handler.h"
#include "notifications/notification_factories.h"
#include "platform/engine/engine.h"

namespace Tormeli {

namespace {

// The services live with the engine that made them and go with it.
struct Services {
    std::shared_ptr<Ads::Api::IAdvertisement> advertisement;
    std::shared_ptr<LoadingScreen::Api::ILoadingScreenHandler> loadingScreenHandler;
    std::shared_ptr<Notifications::Api::INotificationHandler> notificationHandler;
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler;
};

void Init(Services& s) {
    Ads::Api::AdNetworkFactory networks;
    Ads::Api::AdHandlerFactory handlers;
    std::shared_ptr<Ads::Api::IAdHandler> adHandler = handlers.GetService(
        std::string(ZintaroGameManager::Default), {std::ref<Ads::Api::IAdNetworkFactory>(networks)});
    auto advertisement = std::make_shared<Ads::Api::ZintaroGamesAdvertisement>(adHandler);

    Notifications::Api::LocalNotificationFactory locals;
    Notifications::Api::RemoteNotificationFactory remotes;
    auto notificationHandler = std::make_shared<Notifications::Api::NotificationHandler>(
        locals.GetService(std::string(ZintaroGameManager::Default)),
        remotes.GetService(std::string(ZintaroGameManager::Default)));

    Analytics::Api::AnalyticsServiceFactory analyticsServices;
    auto analyticsHandler = std::make_shared<Analytics::Api::AnalyticsHandler>(
        analyticsServices.GetService(std::string(ZintaroGameManager::Default)));

    SceneLoaderFactory sceneLoaders;
    LoadingScreenFactory loadingScreens;
    std::shared_ptr<LoadingScreen::Api::ISceneLoader> sceneLoader =
        sceneLoaders.GetService(std::string(ZintaroGameManager::Default));
    std::shared_ptr<LoadingScreen::Api::ILoadingScreen> loadingScreen =
        loadingScreens.GetService(std::string("nullloadingscreen"));

    auto loadingScreenHandler =
        std::make_shared<LoadingScreen::Api::LoadingScreenHandler>(sceneLoader, adHandler, analyticsHandler);
    loadingScreenHandler->SetLoadingScreenInstance(loadingScreen);

    // Published only once every step has succeeded.
    s.advertisement = std::move(advertisement);
    s.notificationHandler = std::move(notificationHandler);
    s.analyticsHandler = std::move(analyticsHandler);
    s.loadingScreenHandler = std::move(loadingScreenHandler);
}

Services& services() {
    auto& s = fs::Engine::Current().Local<Services>();
    if (!s.advertisement) Init(s);
    return s;
}

}  // namespace

std::shared_ptr<Ads::Api::IAdvertisement> ZintaroGameManager::Advertisement() { return services().advertisement; }

std::shared_ptr<LoadingScreen::Api::ILoadingScreenHandler> ZintaroGameManager::LoadingScreenHandler() {
    return services().loadingScreenHandler;
}

std::shared_ptr<Notifications::Api::INotificationHandler> ZintaroGameManager::NotificationHandler() {
    return services().notificationHandler;
}

std::shared_ptr<Analytics::Api::IAnalyticsHandler> ZintaroGameManager::AnalyticsHandler() {
    return services().analyticsHandler;
}

bool ZintaroGameManager::IsInitialised() {
    if (!fs::Engine::HasCurrent()) return false;
    const Services* s = fs::Engine::Current().FindLocal<Services>();
    return s && s->advertisement;
}

}  // namespace Tormeli
