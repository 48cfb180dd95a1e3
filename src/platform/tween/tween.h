#pragma once
// The tweening library: move (world position), scale (local scale) and float-value tweens,
// advanced once per frame on game time by the engine. A tween belongs to a scene object and
// vanishes with it.
//
//   Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = {1, 2, 0}, .duration = 2,
//                  .onComplete = {target, "OnComplete"}});

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace fs {

class SceneObject;

enum class TweenKind { Move, Scale, Value };
enum class Ease { Linear, Spring };
enum class LoopMode { None, Loop, PingPong };

/// The eased fraction at normalised time v (0..1).
float Evaluate(Ease ease, float v);

/// A message by name sent by a tween: operation `name` to `target`, optionally with an int.
struct TweenMessage {
    Ref<SceneObject> target;
    std::string name;
    std::optional<int> intArg;
    explicit operator bool() const { return !name.empty(); }
};

struct TweenRequest {
    Ref<SceneObject> owner;  // the object the tween belongs to (and moves or scales)
    TweenKind kind = TweenKind::Move;
    Vec3 from{};             // Value: from.x is the start value; Move/Scale start where obj is
    Vec3 to{};               // end position, scale, or to.x for Value
    float duration = 1;      // seconds of game time
    Ease ease = Ease::Linear;
    LoopMode loop = LoopMode::None;
    TweenMessage onComplete; // sent once, after the end value is set (never for loops)
    TweenMessage onUpdate;   // sent every frame with the current float value (Value tweens)
};

using TweenId = std::uint64_t;

class Tweens {
public:
    /// Starts a tween this frame; returns its id.
    static TweenId Start(const TweenRequest& request);
    /// Stops every tween that belongs to `owner` (no completion messages).
    static void StopAll(const SceneObject& owner);
    static void Stop(TweenId id);
    /// Number of running tweens of `owner` (all owners when null).
    static int Count(const SceneObject* owner = nullptr);
};

}  // namespace fs
