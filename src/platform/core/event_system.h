#pragma once
// Turns pointer input into the events of scene objects: press, release, click, begin-drag,
// drag, end-drag. Hit-testing follows draw order (the last sibling drawn is on top) and
// honours active flags and canvas groups up the hierarchy.

#include "platform/core/input.h"
#include "platform/core/object.h"

namespace fs {

class Engine;
class SceneObject;

class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}
    void Process(InputState& input);

    /// The top-most object with an image under the screen point, or null.
    SceneObject* HitTest(Vec2 screen);
    /// The world point under a screen point, through the "Main Camera" (or the first camera).
    Vec3 ScreenToWorld(Vec2 screen, float depth = 0);
    /// Screen pixels that the pointer must move before a press becomes a drag.
    static constexpr float kDragThreshold = 8;

private:
    void Down(Vec2 screen);
    void Move(Vec2 screen);
    void Up(Vec2 screen);

    Engine& engine_;
    Ref<SceneObject> pressed_;   // object hit by the press
    Ref<SceneObject> dragTarget_;  // object whose drag events run
    bool dragging_ = false;
    Vec2 pressAt_{};
};

}  // namespace fs
