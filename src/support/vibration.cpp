/*
 * Both parts first ask the platform services whether the device can vibrate: one switches its
 * object off where it cannot, the other skips the buzz.
 */
#include "support/vibration.h"

#include "platform/engine/engine.h"
#include "platform/services/platform_services.h"
#include "support/preference_keys.h"

namespace fs::game {

void VibrationSwitch::Awake() {
    if (!EngineOf(*this).Services().CanVibrate()) Owner().SetActive(false);
}

void VibrateIfAllowed(World& world, int milliseconds) {
    if (PrefKeys::Vibrate.Get() != 1) return;
    PlatformServices& services = world.Services();
    if (services.CanVibrate()) services.Vibrate(milliseconds);
}

}  // namespace fs::game
