/*
 * Carries scene changes from buttons and a timer to the shared loading-screen handler. The three
 * load methods call Check() first, because it fills the handler pointer they then use; the timed
 * switch reaches the same path through LoadLevel.
 */
#include "loading/switch_scene.h"

#include "framework/zintaro_game_manager.h"
#include "support/preference_keys.h"

namespace Tormeli::HouseAds::Api {

void SwitchScene::Check() {
    if (!_loadingScreenHandler) _loadingScreenHandler = ZintaroGameManager::LoadingScreenHandler(fs::TheWorld(*this));
}

void SwitchScene::LoadLevel(std::string levelName) {
    Check();
    _loadingScreenHandler->LoadSceneWithoutLoadingScreen(levelName);
}

void SwitchScene::LoadLevelWithLoadingScreen(std::string levelName) {
    Check();
    _loadingScreenHandler->LoadSceneAndShowLoadingScreen(levelName, false);
}

void SwitchScene::LoadLevelWithLoadingScreenAndAd(std::string levelName) {
    Check();
    // Only a stored 1 turns the advertisement off; 0 or 2, for example, leaves showAd true.
    const bool showAd = fs::game::PrefKeys::NoAds.Get() != 1;
    _loadingScreenHandler->LoadSceneAndShowLoadingScreen(levelName, showAd);
}

SwitchScene* AutomaticSceneSwitch::GetSwitchScene() {
    if (!_switchScene) _switchScene = Owner().GetComponent<SwitchScene>();
    return _switchScene.Get();
}

void AutomaticSceneSwitch::Start() { StartSequence(SwitchAfterWait()); }

fs::Sequence AutomaticSceneSwitch::SwitchAfterWait() {
    // The SwitchScene is looked up after the wait, not before it; if there is none, the sequence
    // ends without a scene change.
    co_await fs::WaitSeconds{_waitTime};
    if (SwitchScene* switchScene = GetSwitchScene()) switchScene->LoadLevel(_levelToLoad);
}

}  // namespace Tormeli::HouseAds::Api
