#include "support/registration.h"

#include "platform/data/registration.h"
#include "support/audio_control.h"
#include "support/audio_manager.h"
#include "support/exit_panel.h"
#include "support/gallery.h"
#include "support/more_games.h"
#include "support/photo_button.h"
#include "support/settings_manager.h"
#include "support/vibration.h"

namespace fs::game {

void RegisterSupportTypes() {
    RegisterType<AudioManager>("AudioManager");
    RegisterType<SettingsManager>("SettingsManager");
    RegisterType<ExitPanel>("ExitPanel");
    RegisterType<AudioControl>("AudioControl");
    RegisterType<ButtonNew>("ButtonNew");
    RegisterType<SettingPanel>("SettingPanel");
    RegisterType<SceneMusic>("SceneMusic");
    RegisterType<AreaMusic>("AreaMusic");
    RegisterType<MoreGamesManager>("MoreGamesManager");
    RegisterType<ParentsGate>("ParentsGate");
    RegisterType<GatedButton>("GatedButton");
    RegisterType<PhotoButton>("PhotoButton");
    RegisterType<Gallery>("Gallery");
    RegisterType<VibrationSwitch>("VibrationSwitch");
}

}  // namespace fs::game
