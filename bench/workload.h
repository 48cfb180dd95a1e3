#pragma once
// The frame workload, built in code: 1,000 objects, 100 moving 0.1 units a frame and turning
// at x = ±10, 100 running 2 s linear moves to x + 5 that start again when done. The benchmarks
// and the native-against-WebAssembly run (bench/web) build the same.

#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/mover.h"
#include "platform/tween/tween.h"

namespace fs {

constexpr int kObjects = 1000;
constexpr float kDt = 1.0f / 60;

inline Vec3 placeOf(int i) { return {(i % 40) * 0.5f - 10, (i / 40) * 0.5f - 6, 0}; }
inline bool moves(int i) { return i % 10 == 1; }
inline bool tweens(int i) { return i % 10 == 6; }

inline void buildInCode(Engine& engine) {
    auto& crowd = engine.CreateObject("Crowd");
    for (int i = 1; i < kObjects; ++i) {
        auto& o = engine.CreateObject("Item" + std::to_string(i));
        o.SetParent(&crowd, false);
        o.SetLocalPosition(placeOf(i));
        if (moves(i)) o.AddComponent<Mover>();
        if (tweens(i))
            Tweens::Start({.owner = &o,
                           .kind = TweenKind::Move,
                           .to = o.Position() + Vec3{5, 0, 0},
                           .duration = 2,
                           .loop = LoopMode::Loop});
    }
}

}  // namespace fs
