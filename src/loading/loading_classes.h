#pragma once
// The loading module's classes, its services and its behaviours alike: one line per class giving its
// constructors (none for one the registries never make), in declaration order (the order decides
// what "default" yields). The module's registration (loading/registration.h) adds them: the class
// table, and the behaviours as types scene data may name.

#include "framework/class_table.h"
#include "loading/loading_factories.h"
#include "loading/loading_screen.h"
#include "loading/loading_screen_handler.h"
#include "loading/scene_loader.h"
#include "loading/switch_scene.h"
#include "loading/switch_scene_old.h"

namespace Tormeli::LoadingScreen::Impl {

using LoadingClasses =
    Common::Impl::Module<"loading", Common::Impl::Class<LoadingScreen, Common::Impl::Ctor<>>,
                         Common::Impl::Class<::LoadingScreenFactory, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::NullLoadingScreen, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::NullSceneLoader, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::SceneLoader, Common::Impl::Ctor<>>,
                         Common::Impl::Class<::SceneLoaderFactory, Common::Impl::Ctor<>>,
                         Common::Impl::Class<LoadingProgressBar>, Common::Impl::Class<fs::game::SwitchSceneOld>,
                         Common::Impl::Class<HouseAds::Api::SwitchScene>,
                         Common::Impl::Class<HouseAds::Api::AutomaticSceneSwitch>>;

}  // namespace Tormeli::LoadingScreen::Impl
