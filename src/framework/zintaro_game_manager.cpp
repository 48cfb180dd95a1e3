#include "framework/zintaro_game_manager.h"

#include "platform/engine/engine.h"

namespace Tormeli {

namespace {

// The services live with the engine that made them and go with it; published only once every
// step of their build has succeeded.
GameServices& services(fs::World& world) {
    auto& s = fs::EngineOf(world).Local<GameServices>();
    if (!s.advertisement) s = BuildGameServices(world);
    return s;
}

}  // namespace

std::shared_ptr<Ads::Api::IAdvertisement> ZintaroGameManager::Advertisement(fs::World& world) {
    return services(world).advertisement;
}

std::shared_ptr<LoadingScreen::Api::ILoadingScreenHandler> ZintaroGameManager::LoadingScreenHandler(fs::World& world) {
    return services(world).loadingScreenHandler;
}

std::shared_ptr<Notifications::Api::INotificationHandler> ZintaroGameManager::NotificationHandler(fs::World& world) {
    return services(world).notificationHandler;
}

std::shared_ptr<Analytics::Api::IAnalyticsHandler> ZintaroGameManager::AnalyticsHandler(fs::World& world) {
    return services(world).analyticsHandler;
}

bool ZintaroGameManager::IsInitialised(fs::World& world) {
    const GameServices* s = fs::EngineOf(world).FindLocal<GameServices>();
    return s && s->advertisement;
}

}  // namespace Tormeli
