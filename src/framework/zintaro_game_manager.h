#pragma once
// The framework's single access point: the first read of any of its four services builds all
// four through the registries, wires them together and keeps them with the running engine.

#include <memory>
#include <string_view>

// The four interfaces; a reader includes the header of the one it uses.
namespace Tormeli::Ads::Api {
class IAdvertisement;
}
namespace Tormeli::LoadingScreen::Api {
class ILoadingScreenHandler;
}
namespace Tormeli::Notifications::Api {
class INotificationHandler;
}
namespace Tormeli::Analytics::Api {
class IAnalyticsHandler;
}

namespace Tormeli {

/// The framework's four services, as one build of them gives them.
struct GameServices {
    std::shared_ptr<Ads::Api::IAdvertisement> advertisement;
    std::shared_ptr<LoadingScreen::Api::ILoadingScreenHandler> loadingScreenHandler;
    std::shared_ptr<Notifications::Api::INotificationHandler> notificationHandler;
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler;
};

/// Builds the four services through the registries and wires them together: the composition
/// root, in src/bootstrap (above every folder whose services it builds), linked into every
/// program. Throws when a step fails.
GameServices BuildGameServices();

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
