#pragma once
// A tween written in scene data: started when its behaviour starts.

#include <boost/describe.hpp>

#include "platform/scene/behaviour.h"
#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"

namespace fs {

/// Starts one tween of its object at Start:
///   {"type": "Tweener", "kind": "Move", "to": [5, 0, 0], "relative": true, "duration": 2,
///    "loop": "Loop"}
/// With `relative`, `to` is added to where the object is (its world position for a move,
/// its local scale for a scale) when the tween starts.
class Tweener final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    TweenKind kind = TweenKind::Move;
    Vec3 to{};
    bool relative = false;
    float duration = 1;
    Ease ease = Ease::Linear;
    LoopMode loop = LoopMode::None;
    BOOST_DESCRIBE_CLASS(Tweener, (Behaviour), (kind, to, relative, duration, ease, loop), (), ())

protected:
    void Start() override;
};

/// Registers the tween library's scene behaviours (once).
void RegisterTweenTypes();

}  // namespace fs
