#pragma once
// The device's vibration: a switch for the parents that stands only where the device has one,
// and the short buzz the game gives where they left it on.

#include <boost/describe.hpp>

#include "platform/scene/behaviour.h"
#include "platform/scene/reflect.h"

namespace fs::game {

/// Stands only where the device can vibrate: elsewhere its object goes.
class VibrationSwitch final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    BOOST_DESCRIBE_CLASS(VibrationSwitch, (Behaviour), (), (), ())

protected:
    void Awake() override;
};

/// A short vibration, where the device has one and the parents left it on.
void VibrateIfAllowed(World& world, int milliseconds);

}  // namespace fs::game
