#pragma once
// The registries of loading screens and scene loaders.

#include <string>

#include "framework/factory_base.h"
#include "loading/loading_api.h"

/// Every concrete ILoadingScreen of the program; null class NullLoadingScreen. Main thread.
class LoadingScreenFactory final
    : public Tormeli::Common::Impl::DefaultFactoryBase<Tormeli::LoadingScreen::Api::ILoadingScreen> {
public:
    LoadingScreenFactory();
    std::string GetNullIdentifier() const override;

private:
    std::string _nullLoadingScreen;
};

/// Every concrete ISceneLoader of the program; null class NullSceneLoader. Main thread.
class SceneLoaderFactory final
    : public Tormeli::Common::Impl::DefaultFactoryBase<Tormeli::LoadingScreen::Api::ISceneLoader> {
public:
    SceneLoaderFactory();
    std::string GetNullIdentifier() const override;

private:
    std::string _nullSceneLoader;
};
