#pragma once
// Frames as the web page runs them: after each frame, while nothing is due within 50 ms, the
// frames stop until a frame before what is due, and the clocks catch up with the time left out.

#include <algorithm>

#include "platform/engine/engine.h"

namespace fs::game::testing {

/// `seconds` of game time played so on `engine` with frames of `dt`; returns the frames run.
inline int CalmWait(Engine& engine, double seconds, float dt) {
    const double end = engine.GameClock() + seconds;
    int frames = 0;
    while (engine.GameClock() < end) {
        engine.Step(dt);
        ++frames;
        const double due = engine.NextDue();
        if (due < 0.05) continue;
        engine.SkipIdle(std::min(due, std::max(0.0, end - engine.GameClock())) - dt);
    }
    return frames;
}

}  // namespace fs::game::testing
