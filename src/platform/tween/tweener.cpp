/*
 * Turns the fields of a scene-data behaviour into one Tweens::Start call, and registers that
 * behaviour type.
 */
#include "platform/tween/tweener.h"

#include "platform/data/registration.h"

namespace fs {

void Tweener::Start() {
    SceneObject& o = Owner();
    Vec3 end = to;
    // A relative Value tween adds zero, so its end stays at to.x.
    if (relative)
        end = end + (kind == TweenKind::Scale ? o.LocalScale() : kind == TweenKind::Move ? o.Position() : Vec3{});
    Tweens::Start({.owner = &o, .kind = kind, .to = end, .duration = duration, .ease = ease, .loop = loop});
}

void RegisterTweenTypes() {
    static const bool once = [] {
        RegisterType<Tweener>();
        return true;
    }();
    (void)once;
}

}  // namespace fs
