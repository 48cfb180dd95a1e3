#include "framework/zintaro_game_manager.h"

#include "platform/engine/engine.h"

namespace Tormeli {

namespace {

// The services live with the engine that made them and go with it; published only once every
// step of their build has succeeded.
GameServices& services() {
    auto& s = fs::Engine::Current().Local<GameServices>();
    if (!s.advertisement) s = BuildGameServices();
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
    const GameServices* s = fs::Engine::Current().FindLocal<GameServices>();
    return s && s->advertisement;
}

}  // namespace Tormeli
