/*
 * Steps local x by speed, then sets the sign of speed for the next step.
 */
#include "platform/scene/mover.h"

#include <cmath>

namespace fs {

void Mover::Update() {
    SceneObject& o = Owner();
    Vec3 p = o.LocalPosition();
    p.x += speed;
    if (p.x > max) speed = -std::abs(speed);
    if (p.x < min) speed = std::abs(speed);
    o.SetLocalPosition(p);
}

}  // namespace fs
