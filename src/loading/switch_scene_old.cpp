#include "loading/switch_scene_old.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"

namespace fs::game {
namespace {
// An unknown or broken scene is logged by the loader and the current scene stays.
void loadDirectly(const std::string& levelName) { Engine::Current().Loader().LoadScene(levelName, LoadMode::Single); }
}  // namespace

void SwitchSceneOld::LoadLevel(std::string levelName) { loadDirectly(levelName); }

void SwitchSceneOld::LoadLevelWithLoadingScreen(std::string levelName) { loadDirectly(levelName); }

void SwitchSceneOld::LoadLevelWithLoadingScreenAndAd(std::string levelName) { loadDirectly(levelName); }

}  // namespace fs::game
