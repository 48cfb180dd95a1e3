#include "loading/scene_loader.h"

#include "platform/engine/engine.h"

namespace Tormeli::LoadingScreen::Api {

std::string SceneLoader::LoadedLevelName() { return fs::Engine::Current().ActiveScene().Name(); }

std::int32_t SceneLoader::LoadedLevelIndex() { return fs::Engine::Current().ActiveScene().BuildIndex(); }

std::int32_t SceneLoader::LevelCount() { return static_cast<std::int32_t>(fs::Engine::Current().Scenes().size()); }

void SceneLoader::LoadScene(const std::string& name, LoadMode loadMode) {
    fs::Engine::Current().Loader().LoadScene(name, loadMode);
}

void SceneLoader::LoadScene(std::int32_t index, LoadMode loadMode) {
    fs::Engine::Current().Loader().LoadScene(index, loadMode);
}

AsyncOperation SceneLoader::LoadSceneAsync(const std::string& name, LoadMode loadMode) {
    return fs::Engine::Current().Loader().LoadSceneAsync(name, loadMode);
}

AsyncOperation SceneLoader::LoadSceneAsync(std::int32_t index, LoadMode loadMode) {
    return fs::Engine::Current().Loader().LoadSceneAsync(index, loadMode);
}

AsyncOperation NullSceneLoader::LoadSceneAsync(const std::string& /*name*/, LoadMode /*loadMode*/) {
    return fs::LoadHandle::NoLoad();
}

AsyncOperation NullSceneLoader::LoadSceneAsync(std::int32_t /*index*/, LoadMode /*loadMode*/) {
    return fs::LoadHandle::NoLoad();
}

}  // namespace Tormeli::LoadingScreen::Api
