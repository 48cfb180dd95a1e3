/*
 * Files the loading module's class list under the loading-screen and scene-loader contracts.
 */
#include "loading/loading_classes.h"

namespace Tormeli::LoadingScreen::Impl {

void RegisterLoadingClasses() {
    Common::Impl::ProgramTable::Add<LoadingClasses, Api::ILoadingScreen, Api::ISceneLoader>();
}

}  // namespace Tormeli::LoadingScreen::Impl
