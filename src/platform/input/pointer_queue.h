#pragma once
// What a back end has read of the pointer and the back key between two frames, handed to the
// engine a frame's share at a time.

#include <deque>

#include "platform/services/input.h"

namespace fs {

class PointerQueue {
public:
    /// A position in game screen pixels. Moves in a row collapse into the last.
    void Push(PointerEvent::Kind kind, Vec2 at);
    void Back() { back_ = true; }

    /// Hands queued input to the engine, up to and including the first press or release: the
    /// rest waits for the next frame, so that a quick tap still reaches the game as a press in
    /// one frame and a release in a later one.
    void Feed(InputState& input);
    bool Pending() const { return !queue_.empty() || back_; }
    void Clear();

private:
    std::deque<PointerEvent> queue_;
    bool back_ = false;
};

}  // namespace fs
