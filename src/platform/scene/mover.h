#pragma once
// A behaviour for scene data that moves its object a fixed step every frame.

#include <boost/describe.hpp>
#include <cmath>

#include "platform/scene/behaviour.h"
#include "platform/scene/reflect.h"

namespace fs {

/// Adds `speed` world units to its object's local x every frame and turns back once x has
/// passed `min` or `max` (so the object sweeps between them at a frame-rate pace).
class Mover final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    float speed = 0.1f;
    float min = -10;
    float max = 10;
    BOOST_DESCRIBE_CLASS(Mover, (Behaviour), (speed, min, max), (), ())

protected:
    // Here, so that the engine's loop over movers takes it in.
    void Update() override {
        Placement& at = OwnerPlacement();
        const float x = at.LocalPosition().x + speed;
        if (x > max) speed = -std::abs(speed);
        if (x < min) speed = std::abs(speed);
        at.SetLocalX(x);
    }
};

}  // namespace fs
