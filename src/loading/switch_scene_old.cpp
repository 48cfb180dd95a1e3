#include "loading/switch_scene_old.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"

namespace fs::game {
namespace {
// An unknown or broken scene is logged by the loader and the current scene stays.
void loadDirectly(const Component& from, const std::string& levelName) {
    EngineOf(from).Loader().LoadScene(levelName, LoadMode::Single);
}
}  // namespace

void SwitchSceneOld::LoadLevel(std::string levelName) { loadDirectly(*this, levelName); }

void SwitchSceneOld::LoadLevelWithLoadingScreen(std::string levelName) { loadDirectly(*this, levelName); }

void SwitchSceneOld::LoadLevelWithLoadingScreenAndAd(std::string levelName) { loadDirectly(*this, levelName); }

}  // namespace fs::game
