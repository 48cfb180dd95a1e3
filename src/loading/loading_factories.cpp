/*
 * Each constructor registers the loading module's classes, hands the base class the description of
 * its interface, and stores the null class's identifier for GetNullIdentifier to return.
 */
#include "loading/loading_factories.h"

#include "framework/class_table.h"
#include "framework/type_name.h"
#include "loading/loading_screen_handler.h"
#include "loading/registration.h"
#include "loading/scene_loader.h"

using Tormeli::Common::SimpleName;
using Tormeli::Common::ToLower;
using Tormeli::Common::TypeName;

// The comma operator runs the registration before Describe, and both before the base is built; a
// call in the constructor's body would come too late.
LoadingScreenFactory::LoadingScreenFactory()
    : DefaultFactoryBase(
          (Tormeli::LoadingScreen::RegisterLoadingTypes(),
           Tormeli::Common::Impl::ProgramTable::Describe<Tormeli::LoadingScreen::Api::ILoadingScreen>())),
      _nullLoadingScreen(ToLower(SimpleName(TypeName<Tormeli::LoadingScreen::Api::NullLoadingScreen>()))) {}

std::string LoadingScreenFactory::GetNullIdentifier() const { return _nullLoadingScreen; }

// Registers first as well, so either factory may be built first; the stored identifier is
// "nullsceneloader".
SceneLoaderFactory::SceneLoaderFactory()
    : DefaultFactoryBase((Tormeli::LoadingScreen::RegisterLoadingTypes(),
                          Tormeli::Common::Impl::ProgramTable::Describe<Tormeli::LoadingScreen::Api::ISceneLoader>())),
      _nullSceneLoader(ToLower(SimpleName(TypeName<Tormeli::LoadingScreen::Api::NullSceneLoader>()))) {}

std::string SceneLoaderFactory::GetNullIdentifier() const { return _nullSceneLoader; }
