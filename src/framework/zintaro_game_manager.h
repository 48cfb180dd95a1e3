#pragma once
// The framework's single access point: the first read of any of its four services builds all
// four through the registries, wires them together and keeps them with the running engine.

#include <memory>
#include <string_view>

#include "ads/advertisement.h"
#include "analytics/analytics_service.h"
#include "loading/loading_api.h"
#include "notifications/notification_handler.h"

namespace Tormeli {

/// Main thread, with an engine running (the analytics handler creates a scene object). A
/// failure while building reaches the reader; nothing is kept, and the next read tries again.
class ZintaroGameManager {
public:
    static constexpr std::string_view Default = "default";

    ZintaroGameManager() = delete;

    static std::shared_ptr<Ads::Api::IAdvertisement> Advertisement();
    static std::shared_ptr<LoadingScreen::Api::ILoadingScreenHandler> LoadingScreenHandler();
    static std::shared_ptr<Notifications::Api::INotificationHandler> NotificationHandler();
    static std::shared_ptr<Analytics::Api::IAnalyticsHandler> AnalyticsHandler();

    /// Whether the services of the running engine have been built.
    static bool IsInitialised();
};

}  // namespace Tormeli
