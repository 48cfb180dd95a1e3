#pragma once
// The tweening library: move (world position), scale (local scale) and float-value tweens,
// advanced once per frame on game time by the engine. A tween belongs to a scene object and
// vanishes with it.
//
//   Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = {1, 2, 0}, .duration = 2,
//                  .onComplete = {target, "OnComplete"}});
//
// Timing. A tween started during a frame (in Start, Update, a message, a delayed call, a
// sequence, or another tween's message) begins at that moment: its clock starts at zero and
// its first advance is the tween step of the next frame. One started between frames first
// advances in the next frame. Either way, after any number of frames a tween has run exactly
// the game time that passed since the call, and a tween of duration d started before a run of
// frames whose times add up to d arrives on the last of them. Time is game time (frame time
// times the time scale); a time scale of 0 freezes every tween where it is.
//
// Tweens run whether or not their object is active; they are stepped in the order they were
// started, so when two tweens drive the same value the newer one wins.

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/math.h"
#include "platform/base/object.h"

namespace fs {

class SceneObject;
class World;

enum class TweenKind : std::uint8_t { Move, Scale, Value };
enum class Ease : std::uint8_t { Linear, Spring };
/// None: ends and is removed. Loop: each pass starts again at the start value; never ends.
/// PingPong: to the end value and back, forever.
enum class LoopMode : std::uint8_t { None, Loop, PingPong };
BOOST_DESCRIBE_ENUM(TweenKind, Move, Scale, Value)
BOOST_DESCRIBE_ENUM(Ease, Linear, Spring)
BOOST_DESCRIBE_ENUM(LoopMode, None, Loop, PingPong)

/// The eased fraction at normalised time v (clamped to 0..1). Both curves give exactly 0 at
/// v = 0 and exactly 1 at v = 1; the spring overshoots to about 1.084 at v = 0.58.
float Evaluate(Ease ease, float v);

/// A message by name sent by a tween: operation `name` to `target`, optionally with an int.
/// Dropped silently when the target is gone or has no receiver.
struct TweenMessage {
    Ref<SceneObject> target;
    std::string name;
    std::optional<int> intArg;
    explicit operator bool() const { return !name.empty(); }
};

struct TweenRequest {
    Ref<SceneObject> owner;  // the object the tween belongs to (and moves or scales)
    TweenKind kind = TweenKind::Move;
    Vec3 from{};         // Value: from.x is the start value; Move/Scale start where obj is
    Vec3 to{};           // end world position, end local scale, or to.x for Value
    float duration = 1;  // seconds of game time, each way for PingPong; <= 0: at once
    Ease ease = Ease::Linear;
    LoopMode loop = LoopMode::None;
    /// Sent once, after the end value is set (never for Loop and PingPong), with intArg when
    /// it has one.
    TweenMessage onComplete;
    /// Sent on every frame the tween advances, after the new value is set: Value tweens pass
    /// the current value as a float, Move and Scale tweens no argument. On the last frame it
    /// comes before onComplete.
    TweenMessage onUpdate;
};

/// Names one tween for Stop; 0 is no tween.
using TweenId = std::uint64_t;

/// The tweens of a world: an owner's tweens run in the world the owner lives in. Main thread
/// only; safe to call from inside a tween's own messages.
class Tweens {
public:
    /// Starts a tween now (see Timing above) and returns its id; 0 when the owner is gone.
    /// A Move tween starts at the owner's world position, a Scale tween at its local scale, as
    /// they are at this call.
    static TweenId Start(const TweenRequest& request);
    /// Stops every tween that belongs to `owner` (no completion messages). Costs in the
    /// number of tweens of that owner.
    static void StopAll(const SceneObject& owner);
    /// Stops one tween of `world` (no completion message); nothing when it has already ended.
    static void Stop(World& world, TweenId id);
    /// Number of running tweens of `world` that belong to `owner` (all owners when null).
    static int Count(World& world, const SceneObject* owner = nullptr);
};

}  // namespace fs
