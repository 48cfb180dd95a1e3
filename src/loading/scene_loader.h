#pragma once
// The scene loaders: one over the engine's scene manager, and the null one that loads nothing.

#include <cstdint>
#include <string>

#include "loading/loading_api.h"

namespace fs {
class Engine;
class World;
}  // namespace fs

namespace Tormeli::LoadingScreen::Api {

/// Over the scenes of the world it serves. An unknown scene is one log line and changes nothing.
class SceneLoader final : public ISceneLoader {
public:
    SceneLoader() = default;
    /// The world whose scenes it loads (the services' builder gives it); it must be given
    /// before any other call and outlive this.
    void Serve(fs::World& world) { _world = &world; }
    /// The name of the active scene.
    std::string LoadedLevelName() override;
    /// The build index of the active scene (-1 for a scene outside the build list).
    std::int32_t LoadedLevelIndex() override;
    /// How many scenes are loaded (the scene of kept objects is not one).
    std::int32_t LevelCount() override;
    /// Replaces (Single) or joins (Additive) the loaded scenes at the end of the frame.
    void LoadScene(const std::string& name, LoadMode loadMode) override;
    void LoadScene(std::int32_t index, LoadMode loadMode) override;
    /// Read and built off the main thread; the handle's progress runs from 0 to 1.
    AsyncOperation LoadSceneAsync(const std::string& name, LoadMode loadMode) override;
    AsyncOperation LoadSceneAsync(std::int32_t index, LoadMode loadMode) override;

private:
    fs::Engine& Served() const;

    fs::World* _world = nullptr;
};

class NullSceneLoader final : public ISceneLoader {
public:
    NullSceneLoader() = default;
    std::string LoadedLevelName() override { return "NullSceneLoader"; }
    std::int32_t LoadedLevelIndex() override { return 0; }
    std::int32_t LevelCount() override { return 0; }
    void LoadScene(const std::string& /*name*/, LoadMode /*loadMode*/) override {}
    void LoadScene(std::int32_t /*index*/, LoadMode /*loadMode*/) override {}
    /// A new handle that stands for no load: done, progress 0.
    AsyncOperation LoadSceneAsync(const std::string& name, LoadMode loadMode) override;
    AsyncOperation LoadSceneAsync(std::int32_t index, LoadMode loadMode) override;
};

}  // namespace Tormeli::LoadingScreen::Api
