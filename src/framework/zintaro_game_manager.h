#pragma once
// The framework's single access point: the first read of any of its four services builds all
// four through the registries, wires them together and keeps them with the world they serve.

#include <memory>
#include <string_view>

namespace fs {
class World;
}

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
/// program. The services serve `world` (the analytics handler creates a scene object in it).
/// Throws when a step fails.
GameServices BuildGameServices(fs::World& world);

/// Each world has its own four services, built on the first read of any of them. Main thread.
/// A failure while building reaches the reader; nothing is kept, and the next read tries again.
class ZintaroGameManager {
public:
    static constexpr std::string_view Default = "default";

    ZintaroGameManager() = delete;

    static std::shared_ptr<Ads::Api::IAdvertisement> Advertisement(fs::World& world);
    static std::shared_ptr<LoadingScreen::Api::ILoadingScreenHandler> LoadingScreenHandler(fs::World& world);
    static std::shared_ptr<Notifications::Api::INotificationHandler> NotificationHandler(fs::World& world);
    static std::shared_ptr<Analytics::Api::IAnalyticsHandler> AnalyticsHandler(fs::World& world);

    /// Whether the services of `world` have been built.
    static bool IsInitialised(fs::World& world);
};

}  // namespace Tormeli
