#pragma once
// The engine's own demo (assets/scenes/Demo.json): a figure tweened across the screen, a
// dress to drag into a bag, and preferences written at start and on every drop. It shows
// the engine working end to end and is what tests/scripts/demo.txt plays.

#include <boost/describe.hpp>
#include <string>

#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/reflect.h"

namespace fs::demo {

/// Moves its object to the world point `to` in `seconds` when the scene starts; logs
/// `arrivedLine` on arrival. With pingPong it goes back and forth for ever instead.
class DemoMover final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    Vec3 to{};
    float seconds = 2;
    bool pingPong = false;
    std::string arrivedLine;

    void OnArrived();

    BOOST_DESCRIBE_CLASS(DemoMover, (Behaviour), (to, seconds, pingPong, arrivedLine, OnArrived), (), ())
protected:
    void Start() override;
};

/// Drag and drop: a dragged object follows the pointer; let go within `dropRadius` world
/// units of `target` it lands in it (log line, "DemoDrops" preference, stars, a sound, the
/// `doneBadge` shown); anywhere else it goes back where it was. Each visit counts in
/// "DemoRuns" and starts "DemoDrops" at 0. The back key quits.
class DemoGame final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    Ref<SceneObject> target;
    Ref<SceneObject> doneBadge;
    Ref<ParticleSystem> stars;
    Ref<AudioSource> sound;
    ClipRef dropClip;
    float dropRadius = 1.5f;

    void OnBeginDrag(Ref<SceneObject> dragged);
    void OnDrag();
    void OnEndDrag();
    /// Puts the last dropped object back and hides the badge.
    void ResetDemo();

    BOOST_DESCRIBE_CLASS(DemoGame, (Behaviour),
                         (target, doneBadge, stars, sound, dropClip, dropRadius, OnBeginDrag, OnDrag, OnEndDrag,
                          ResetDemo),
                         (), ())
protected:
    void Start() override;
    void Update() override;

private:
    Ref<SceneObject> dragged_;
    Ref<SceneObject> dropped_;
    Vec3 startPosition_{}, startScale_{1, 1, 1};
};

/// Registers the demo's behaviours (once).
void RegisterDemoTypes();

}  // namespace fs::demo
