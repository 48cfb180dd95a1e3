#include "support/registration.h"

#include "platform/core/reflect_impl.h"
#include "support/audio_manager.h"
#include "support/settings_manager.h"

namespace fs::game {

void RegisterSupportTypes() {
    RegisterType<AudioManager>("AudioManager");
    RegisterType<SettingsManager>("SettingsManager");
}

}  // namespace fs::game
