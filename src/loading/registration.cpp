// The loading module's one registration: its class table (loading/loading_classes.h), its
// behaviours with it.
#include "loading/registration.h"

#include "loading/loading_classes.h"

namespace Tormeli::LoadingScreen {

void RegisterLoadingTypes() {
    Common::Impl::ProgramTable::Add<Impl::LoadingClasses, Api::ILoadingScreen, Api::ISceneLoader>();
}

}  // namespace Tormeli::LoadingScreen
