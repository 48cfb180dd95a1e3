// The loading module's one list: every class of the module the program's registry holds.
#include "loading/registration.h"

#include "loading/loading_classes.h"
#include "loading/loading_screen.h"
#include "loading/switch_scene.h"
#include "loading/switch_scene_old.h"
#include "platform/data/registration.h"

namespace Tormeli::LoadingScreen {

void RegisterLoadingTypes() {
    fs::RegisterTypes<fs::game::SwitchSceneOld, HouseAds::Api::SwitchScene, HouseAds::Api::AutomaticSceneSwitch,
                      Impl::LoadingScreen, Impl::LoadingProgressBar>();
    Common::Impl::ProgramTable::Add<Impl::LoadingClasses, Api::ILoadingScreen, Api::ISceneLoader>();
}

}  // namespace Tormeli::LoadingScreen
