#include "registration.h"

#include "ads/ad_classes.h"
#include "ads/ad_preload.h"
#include "analytics/analytics_classes.h"
#include "demo.h"
#include "loading/loading_classes.h"
#include "notifications/notification_classes.h"
#include "platform/scene/components.h"
#include "platform/tween/tweener.h"
#include "scenes/registration.h"

namespace fs {

void RegisterGameTypes() {
    RegisterEngineTypes();
    RegisterTweenTypes();
    demo::RegisterDemoTypes();
    game::RegisterSceneTypes();
    // Each game folder adds one line here for its own registration function.
    Tormeli::Ads::RegisterAdPreloadTypes();

    // The program's class table for the service registries: one registration per module, in
    // load order (ads, loading, notifications, analytics, framework).
    Tormeli::Ads::Impl::RegisterAdClasses();
    Tormeli::LoadingScreen::Impl::RegisterLoadingClasses();
    Tormeli::Notifications::Impl::RegisterNotificationClasses();
    Tormeli::Analytics::Impl::RegisterAnalyticsClasses();
}

}  // namespace fs
