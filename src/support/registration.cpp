/*
 * Registers the support behaviours in a single call so that scene files can name them; a further
 * behaviour that a scene is to name has to join this list.
 */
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
    RegisterTypes<AudioManager, SettingsManager, ExitPanel, AudioControl, ButtonNew, SettingPanel, SceneMusic,
                  AreaMusic, MoreGamesManager, ParentsGate, GatedButton, PhotoButton, Gallery, VibrationSwitch>();
}

}  // namespace fs::game
