/*
 * Passes scene queries and loads on to the engine that runs the served world. The engine is looked
 * up through Served() on each call and not kept, so Serve() with another world takes effect at the
 * next call. The null loader ignores its arguments and needs no world.
 */
#include "loading/scene_loader.h"

#include <stdexcept>

#include "platform/engine/engine.h"

namespace Tormeli::LoadingScreen::Api {

// Throws std::logic_error while no world has been given, so the queries and loads below fail with
// a clear message instead of dereferencing null.
fs::Engine& SceneLoader::Served() const {
    if (!_world) throw std::logic_error("the scene loader serves no world");
    return fs::EngineOf(*_world);
}

std::string SceneLoader::LoadedLevelName() { return Served().ActiveScene().Name(); }

std::int32_t SceneLoader::LoadedLevelIndex() { return Served().ActiveScene().BuildIndex(); }

std::int32_t SceneLoader::LevelCount() { return static_cast<std::int32_t>(Served().Scenes().size()); }

void SceneLoader::LoadScene(const std::string& name, LoadMode loadMode) { Served().Loader().LoadScene(name, loadMode); }

void SceneLoader::LoadScene(std::int32_t index, LoadMode loadMode) { Served().Loader().LoadScene(index, loadMode); }

AsyncOperation SceneLoader::LoadSceneAsync(const std::string& name, LoadMode loadMode) {
    return Served().Loader().LoadSceneAsync(name, loadMode);
}

AsyncOperation SceneLoader::LoadSceneAsync(std::int32_t index, LoadMode loadMode) {
    return Served().Loader().LoadSceneAsync(index, loadMode);
}

AsyncOperation NullSceneLoader::LoadSceneAsync(const std::string& /*name*/, LoadMode /*loadMode*/) {
    return fs::LoadHandle::NoLoad();
}

AsyncOperation NullSceneLoader::LoadSceneAsync(std::int32_t /*index*/, LoadMode /*loadMode*/) {
    return fs::LoadHandle::NoLoad();
}

}  // namespace Tormeli::LoadingScreen::Api
