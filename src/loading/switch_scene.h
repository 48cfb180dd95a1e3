#pragma once
// Scene changes bound to buttons and timers: SwitchScene goes through the loading-screen
// handler (with or without the loading screen and its interstitial); AutomaticSceneSwitch
// waits after its scene starts and then uses the SwitchScene on its own object.

#include <boost/describe.hpp>
#include <string>

#include "loading/loading_api.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/reflect.h"

namespace Tormeli::HouseAds::Api {

class SwitchScene final : public fs::Behaviour {
public:
    FS_COMPONENT_TYPE()

    /// Loads without covering the screen.
    void LoadLevel(std::string levelName);
    /// Covers the change with the loading screen, no advertisement.
    void LoadLevelWithLoadingScreen(std::string levelName);
    /// Covers the change and asks for an interstitial, unless "NoAds" is stored as 1.
    void LoadLevelWithLoadingScreenAndAd(std::string levelName);
    /// Looks the shared handler up on first use and keeps it.
    void Check();

    BOOST_DESCRIBE_CLASS(SwitchScene, (fs::Behaviour),
                         (LoadLevel, LoadLevelWithLoadingScreen, LoadLevelWithLoadingScreenAndAd, Check), (), ())

private:
    std::shared_ptr<LoadingScreen::Api::ILoadingScreenHandler> _loadingScreenHandler;
};

class AutomaticSceneSwitch final : public fs::Behaviour {
public:
    FS_COMPONENT_TYPE()

    /// The SwitchScene of this object, looked up when none is set (possibly none).
    SwitchScene* GetSwitchScene();

    BOOST_DESCRIBE_CLASS(AutomaticSceneSwitch, (fs::Behaviour), (), (), (_waitTime, _levelToLoad, _switchScene))

protected:
    void Start() override;

private:
    fs::Sequence SwitchAfterWait();

    float _waitTime = 1.0f;  // seconds of game time
    std::string _levelToLoad = "Home";
    fs::Ref<SwitchScene> _switchScene;
};

}  // namespace Tormeli::HouseAds::Api
