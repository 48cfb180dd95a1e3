#pragma once
// Two small answers to a child: a celebration (confetti, stars and the cheer cue) when a look
// is finished, before the scene goes on; and an idle hint, a hand that points at what is left
// to do once the child has not touched the screen for a few seconds.

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/events.h"

namespace fs::game {

/// Confetti, a burst of stars and the level-finished cue; `OnDone` runs `Delay` seconds later
/// (the way home). A second call while it plays changes nothing.
class Celebration final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    Ref<SceneObject> Confetti;  // shown, springing in
    Ref<ParticleSystem> Stars;  // optional
    float Delay = 1.5f;
    EventList OnDone;

    void Play();
    void Finish();

    BOOST_DESCRIBE_CLASS(Celebration, (Behaviour), (Confetti, Stars, Delay, OnDone, Play, Finish), (), ())

private:
    bool playing_ = false;
};

/// A scene behaviour that knows the next thing for the child to touch.
class WhatIsLeft {
public:
    virtual ~WhatIsLeft() = default;
    /// The object to point at, or none when there is nothing to show.
    virtual SceneObject* NextStep() = 0;
};

/// After `Delay` seconds without a touch, `Hand` points at `Scene`'s next step (a behaviour on
/// it that is a WhatIsLeft), else at the first of `Targets` that is on show and takes the
/// pointer; the next touch puts it away. Never while the tutorial switch is off.
class IdleHint final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    Required<SceneObject> Hand;
    Ref<SceneObject> Scene;
    std::vector<Ref<SceneObject>> Targets;
    float Delay = 5;
    Vec3 Offset{0.3f, -0.5f, 0};  // world units from the target's middle, where the fingertip goes

    BOOST_DESCRIBE_CLASS(IdleHint, (Behaviour), (Hand, Scene, Targets, Delay, Offset), (), (idle_))

protected:
    void Start() override;
    void Update() override;
    bool StepFrame(float, float) override { return true; }
    double StepDue() const override;

private:
    SceneObject* Target();
    void Hide();
    float idle_ = 0;
    double idleSince_ = 0;  // game clock of the last touch
    Vec2 pointer_{};
    bool shown_ = false;
};

}  // namespace fs::game
