#pragma once
// What the pointer does to the components it presses (the widgets): the event system finds
// the object under a press and asks the targets on it and up its hierarchy, never naming a
// widget itself.

#include "platform/base/math.h"

namespace fs {

/// A moment of a press on a target's object (or one of its children).
enum class PointerPhase {
    Down,       // the press began
    Slide,      // the press moved the target (a slider); a target that slides gets no drag or click
    BeginDrag,  // the pointer moved far enough to drag
    Drag,       // and moved on
    EndDrag,    // the drag's press ended
    Up,         // the press ended
    Click,      // the press ended over what it began on, without a drag or a slide
};

/// Where the pointer is, as the event system tells a target.
struct PointerAt {
    Vec2 screen;  // pixels, origin bottom left
    /// The target object's rectangle (canvas units) and the pointer's place in it, from 0 at
    /// its left and bottom to 1 at its right and top (not clamped; 0 on an axis of no size).
    Vec2 rectSize;
    Vec2 inRect;
};

/// A component that answers the pointer. For each phase, the event system asks, for each kind
/// of target, the nearest one up the hierarchy from the object pressed that wants the phase
/// (the first of a kind on an object speaks for that object), and tells them in the order of
/// their PointerOrder.
class PointerTarget {
public:
    virtual bool WantsPointer(PointerPhase phase) const = 0;
    virtual void OnPointer(PointerPhase phase, const PointerAt& at) = 0;
    /// Whether a canvas group up the hierarchy that is not interactable silences this target.
    virtual bool FollowsCanvasGroups() const { return true; }
    /// Among the targets of one phase, lower answers first.
    virtual int PointerOrder() const { return 0; }

protected:
    PointerTarget() = default;
    PointerTarget(const PointerTarget&) = default;
    PointerTarget& operator=(const PointerTarget&) = default;
    ~PointerTarget() = default;
};

}  // namespace fs
