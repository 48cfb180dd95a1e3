#pragma once
// A scene switch bound to buttons that goes straight through the engine: whichever of its
// operations is called, the scene is loaded single and synchronously (at the end of the
// frame), with no loading screen and no advertisement. Scenes of either game module name
// it; one implementation serves both.

#include <boost/describe.hpp>
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/reflect.h"

namespace fs::game {

class SwitchSceneOld final : public Behaviour {
public:
    FS_COMPONENT_TYPE()

    void LoadLevel(std::string levelName);
    void LoadLevelWithLoadingScreen(std::string levelName);
    void LoadLevelWithLoadingScreenAndAd(std::string levelName);

    BOOST_DESCRIBE_CLASS(SwitchSceneOld, (Behaviour),
                         (LoadLevel, LoadLevelWithLoadingScreen, LoadLevelWithLoadingScreenAndAd), (), ())
};

}  // namespace fs::game
