#pragma once
// The contracts of scene changes: a scene loader over the engine, a loading screen that decides
// what the player sees while a scene loads, and the handler that owns the current screen and
// forwards every request to it. All main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/scene_file_loader.h"
#include "platform/engine/services.h"

namespace Tormeli::Ads::Api {
class IAdHandler;
}
namespace Tormeli::Analytics::Api {
class IAnalyticsHandler;
}

namespace Tormeli::LoadingScreen::Api {

/// Single (0) replaces the loaded scenes, Additive (1) loads beside them.
using LoadMode = fs::LoadMode;
/// The engine's handle of an asynchronous load: progress 0 to 1 and whether it is done.
using AsyncOperation = std::shared_ptr<const fs::LoadHandle>;

class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    virtual std::string LoadedLevelName() = 0;
    virtual std::int32_t LoadedLevelIndex() = 0;
    virtual std::int32_t LevelCount() = 0;
    virtual void LoadScene(const std::string& name, LoadMode loadMode) = 0;
    virtual void LoadScene(std::int32_t index, LoadMode loadMode) = 0;
    virtual AsyncOperation LoadSceneAsync(const std::string& name, LoadMode loadMode) = 0;
    virtual AsyncOperation LoadSceneAsync(std::int32_t index, LoadMode loadMode) = 0;
};

class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    /// Load progress as the screen reports it.
    virtual float Progress() const = 0;
    virtual void Init(std::shared_ptr<ISceneLoader> sceneLoader, std::shared_ptr<Ads::Api::IAdHandler> adHandler,
                      std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler) = 0;
    virtual void LoadSceneWithoutLoadingScreen(const std::string& name) = 0;
    virtual void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) = 0;
    /// `duration` in seconds.
    virtual void ShowFakeLoadingScreen(float duration, bool showAd) = 0;
    virtual void ShowLoadingScreen() = 0;
    virtual void HideLoadingScreen() = 0;
};

class ILoadingScreenHandler {
public:
    virtual ~ILoadingScreenHandler() = default;
    /// The current screen; null before one is installed or once a screen behaviour is gone.
    virtual ILoadingScreen* LoadingScreen() const = 0;
    virtual float Progress() const = 0;
    /// Installs `instance` (a shared object, or a behaviour held weakly) and initialises it.
    virtual void SetLoadingScreenInstance(fs::Handle<ILoadingScreen> instance) = 0;
    virtual void LoadSceneWithoutLoadingScreen(const std::string& name) = 0;
    virtual void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) = 0;
    virtual void ShowFakeLoadingScreen(float duration, bool showAd) = 0;
    virtual void ShowLoadingScreen() = 0;
    virtual void HideLoadingScreen() = 0;
};

}  // namespace Tormeli::LoadingScreen::Api
