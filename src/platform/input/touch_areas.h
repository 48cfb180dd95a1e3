#pragma once
// Where a finger can press each control: the screen rectangle of the pictures that pass a
// press to it. A control smaller than a finger on the screen it is shown on can be given a
// larger hit rectangle (the picture stays as it is).

#include <functional>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace fs {

class Camera;
class SceneObject;
class World;

/// A rectangle on the screen, pixels, origin bottom left.
struct ScreenBox {
    float l = 1e9f, b = 1e9f, r = -1e9f, t = -1e9f;
    bool Empty() const { return r < l; }
    float Width() const { return r - l; }
    float Height() const { return t - b; }
    void Add(Vec2 p);
    bool Contains(Vec2 p) const { return p.x >= l && p.x <= r && p.y >= b && p.y <= t; }
    /// Grown about its centre to at least `side` each way.
    ScreenBox AtLeast(float side) const;
};

/// Whether the object is a control: a button, toggle or slider, or a trigger that answers a
/// press, a click or a drag.
bool IsControl(const SceneObject& o);

struct TouchArea {
    SceneObject* control = nullptr;
    std::string path;
    ScreenBox box;  // what its pictures cover
};

enum class TouchAreaView {
    /// Every control as it is seen once shown: inactive ones too, and a scale of 0 (a panel
    /// that springs in from nothing) as 1. For checking scene data.
    AsShown,
    /// The controls a press can reach now: active, not behind a canvas group that lets
    /// presses through, not squashed flat.
    Now,
};

/// The touch area of every control of the world's scenes that some picture passes a press to,
/// in visiting order.
std::vector<TouchArea> TouchAreas(World& world, const Camera& camera, TouchAreaView view);

/// The control whose touch area, grown to at least `side` pixels each way, holds `screen`:
/// of those that a press at their own centre reaches (`drawnAt`: the top picture taking presses
/// at a point; a control under a popup's backdrop is out), the one whose own area is nearest
/// the point (the last drawn on a tie); null when none.
SceneObject* GrownTouchAt(World& world, Vec2 screen, float side, const std::function<SceneObject*(Vec2)>& drawnAt);

}  // namespace fs
