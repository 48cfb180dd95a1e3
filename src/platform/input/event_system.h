#pragma once
// Pointer input in layers, top down: overlays a platform service registers (a full-screen
// ad), the immediate-mode GUI, then the scene. A layer that takes a press gets its moves and
// its release, and no layer below sees that press. The back key goes the same way: the top
// layer that takes it keeps it from the scene.
//
// In the scene, pointer input becomes the phases of a press (scene/pointer_target.h) that the
// components on the object pressed and up its hierarchy answer: press, release, click, slide,
// begin-drag, drag, end-drag. Hit-testing follows draw order (the last sibling
// drawn is on top) and honours active flags and canvas groups up the hierarchy.
//
// A tap (press and release without moving past the drag threshold) on a draggable whose
// begin-drag goes to a behaviour that is also a TapPlaces plays the drag for the child: the
// item's begin-drag, then drag events carrying it to its place over a few frames, then its
// end-drag there, so a tap ends exactly as a good drop does.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/object.h"
#include "platform/scene/pointer_target.h"
#include "platform/services/input.h"

namespace fs {

class World;
class SceneObject;
class EventSystem;
class Component;

/// A layer of pointer input above the scene. Main thread. Removes itself when destroyed.
class PointerLayer {
public:
    PointerLayer() = default;
    PointerLayer(const PointerLayer&) = delete;
    PointerLayer& operator=(const PointerLayer&) = delete;
    virtual ~PointerLayer();

    /// Whether this layer takes a press at `screen` (pixels, origin bottom left).
    virtual bool TakePress(Vec2 screen) = 0;
    /// The pointer moved during a press this layer took.
    virtual void PointerMoved(Vec2 /*screen*/) {}
    /// The press this layer took ended here.
    virtual void PointerReleased(Vec2 /*screen*/) {}
    /// What of this layer a press at `screen` would go to, as a player would name it ("the
    /// banner"), or empty when the press would pass through. Asks without pressing.
    virtual std::string Covering(Vec2 /*screen*/) const { return {}; }
    /// The back key went down: true when this layer takes it (a full-screen ad over the game),
    /// so that no layer below and not the scene sees it.
    virtual bool TakeBack() { return false; }

private:
    friend class EventSystem;
    EventSystem* system_ = nullptr;
};

/// Where a tap sends a draggable: the world points its drag puts the item at, in turn, and
/// how many drag events it stays at each (a tool that works by rubbing stays a while).
struct TapRoute {
    std::vector<Vec3> stops;
    int dwell = 1;
};

/// Implemented by a scene behaviour whose drags a tap can play.
class TapPlaces {
public:
    virtual ~TapPlaces() = default;
    /// The route of a tap on `item`, or none when a tap leaves it where it is.
    virtual std::optional<TapRoute> TapRouteFor(SceneObject& item) = 0;
};

/// Orders of the layers (higher is asked first).
inline constexpr int kGuiLayer = 0;
inline constexpr int kOverlayLayer = 100;

class EventSystem {
public:
    explicit EventSystem(World& engine) : engine_(engine) {}
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    void Process(InputState& input);

    /// Asks `layer` about presses before the layers of lower `order` and the scene.
    void AddLayer(PointerLayer& layer, int order);
    void RemoveLayer(PointerLayer& layer);

    /// The top-most object with an image under the screen point, or null.
    SceneObject* HitTest(Vec2 screen);
    /// What a layer above the scene would take a press at `screen` with (PointerLayer::Covering
    /// of the first layer that names something, top down), or empty when the scene gets it.
    std::string LayerCovering(Vec2 screen) const;
    /// The world point under a screen point, through the "Main Camera" (or the first camera).
    Vec3 ScreenToWorld(Vec2 screen, float depth = 0);
    /// Screen pixels that the pointer must move before a press becomes a drag.
    static constexpr float kDragThreshold = 8;
    /// Frames a tap's drag takes from one stop to the next.
    static constexpr int kTapLegFrames = 12;
    /// Whether a tap's drag is under way (the pointer belongs to it until its end-drag).
    bool TapDragging() const { return static_cast<bool>(tap_.item); }
    /// The least size, screen pixels each way, of a control's hit rectangle: a press that
    /// reaches no control goes to the nearest one whose pictures, grown to this about their
    /// centre, hold it (a phone's small pixels; the pictures stay as drawn). 0: as drawn.
    void SetMinimumTouch(float pixels) { minTouch_ = pixels > 0 ? pixels : 0; }
    float MinimumTouch() const { return minTouch_; }

private:
    void Down(Vec2 screen);
    void Move(Vec2 screen);
    void Up(Vec2 screen);

    void StartTap(SceneObject& item, Vec2 from);
    void StepTap(InputState& input);
    /// A new press came during a played drag: plays it on to its end quickly (over two frames).
    void HurryTap(InputState& input);
    /// Where the pointer at `screen` is for `target`'s object.
    PointerAt At(const Component& target, Vec2 screen);
    /// Tells `target` (when it is still there) that `phase` happened at `screen`.
    void Tell(const Ref<Component>& target, PointerPhase phase, Vec2 screen);

    World& engine_;
    std::vector<std::pair<int, PointerLayer*>> layers_;  // top first
    PointerLayer* captured_ = nullptr;                   // the layer that took the press under way
    Ref<SceneObject> pressed_;                           // object hit by the press
    Ref<Component> sliding_;                             // target the press slides
    Ref<Component> dragTarget_;                          // target the press drags
    bool dragging_ = false;
    Vec2 pressAt_{};
    float minTouch_ = 0;
    struct TapDrag {
        Ref<SceneObject> item;     // the draggable the tap plays a drag of
        std::vector<Vec2> points;  // the pointer of each drag event, screen pixels
        std::size_t next = 0;
        Vec2 pointer{};        // the real pointer, given back at the end
        bool hurried = false;  // a new press is waiting for its end
    } tap_;
    std::vector<PointerEvent> waiting_;  // the press that came during a played drag, and after
};

}  // namespace fs
