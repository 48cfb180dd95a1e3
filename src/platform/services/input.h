#pragma once
// Pointer (mouse or touch) and back-key input, fed by the back end and dispatched at the
// start of the next frame.

#include <vector>

#include "platform/base/math.h"

namespace fs {

struct PointerEvent {
    enum class Kind { Down, Move, Up } kind = Kind::Move;
    Vec2 screen;  // pixels, origin bottom left
};

class InputState {
public:
    // Called by the back end (main thread).
    void PointerDown(Vec2 screen) { queue_.push_back({PointerEvent::Kind::Down, screen}); }
    void PointerMove(Vec2 screen) { queue_.push_back({PointerEvent::Kind::Move, screen}); }
    void PointerUp(Vec2 screen) { queue_.push_back({PointerEvent::Kind::Up, screen}); }
    void BackKey() { backQueued_ = true; }

    /// Where the pointer is (the last position reported), screen pixels.
    Vec2 PointerPosition() const { return pointer_; }
    bool PointerHeld() const { return held_; }
    /// True during the frame in which the back key (Escape) was pressed.
    bool BackKeyDown() const { return backDown_; }

private:
    friend class Engine;
    friend class EventSystem;
    std::vector<PointerEvent> queue_;
    Vec2 pointer_{};
    bool held_ = false;
    bool backQueued_ = false;
    bool backDown_ = false;
};

}  // namespace fs
