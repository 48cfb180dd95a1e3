#include "loading/registration.h"

#include "analytics/analytics_handler.h"
#include "loading/loading_screen.h"
#include "loading/switch_scene.h"
#include "loading/switch_scene_old.h"

namespace Tormeli::LoadingScreen {

void RegisterLoadingTypes() {
    fs::game::RegisterSwitchSceneOld();
    HouseAds::Api::RegisterSwitchSceneTypes();
    Impl::RegisterLoadingScreenTypes();
    // The loading screen's first frame runs the bootstrap, which makes the analytics session.
    Analytics::Api::RegisterAnalyticsTypes();
}

}  // namespace Tormeli::LoadingScreen
