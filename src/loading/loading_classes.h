#pragma once
// The loading module's lines of the program's class table: one line per class giving its
// constructors, in declaration order (the order decides what "default" yields). The module's
// registration (loading/registration.h) adds them.

#include "framework/class_table.h"
#include "loading/loading_factories.h"
#include "loading/loading_screen.h"
#include "loading/loading_screen_handler.h"
#include "loading/scene_loader.h"

namespace Tormeli::LoadingScreen::Impl {

using LoadingClasses = Common::Impl::Module<"loading", Common::Impl::Class<LoadingScreen, Common::Impl::Ctor<>>,
                                            Common::Impl::Class<::LoadingScreenFactory, Common::Impl::Ctor<>>,
                                            Common::Impl::Class<Api::NullLoadingScreen, Common::Impl::Ctor<>>,
                                            Common::Impl::Class<Api::NullSceneLoader, Common::Impl::Ctor<>>,
                                            Common::Impl::Class<Api::SceneLoader, Common::Impl::Ctor<>>,
                                            Common::Impl::Class<::SceneLoaderFactory, Common::Impl::Ctor<>>>;

}  // namespace Tormeli::LoadingScreen::Impl
