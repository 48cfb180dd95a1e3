#include "support/vibration.h"

#include "platform/engine/engine.h"
#include "platform/services/platform_services.h"
#include "support/preference_keys.h"

namespace fs::game {

void VibrationSwitch::Awake() {
    if (!Engine::Current().Services().CanVibrate()) Owner().SetActive(false);
}

void VibrateIfAllowed(int milliseconds) {
    if (PrefKeys::Vibrate.Get() != 1) return;
    PlatformServices& services = Engine::Current().Services();
    if (services.CanVibrate()) services.Vibrate(milliseconds);
}

}  // namespace fs::game
