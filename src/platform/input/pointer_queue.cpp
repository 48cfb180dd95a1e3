/*
 * Buffers pointer events between frames and hands them on so that one Feed passes at most one
 * press or release.
 */
#include "platform/input/pointer_queue.h"

namespace fs {

void PointerQueue::Push(PointerEvent::Kind kind, Vec2 at) {
    if (kind == PointerEvent::Kind::Move && !queue_.empty() && queue_.back().kind == PointerEvent::Kind::Move) {
        queue_.back().screen = at;
        return;
    }
    queue_.push_back({kind, at});
}

void PointerQueue::Feed(InputState& input) {
    if (back_) {
        input.BackKey();
        back_ = false;
    }
    while (!queue_.empty()) {
        const PointerEvent p = queue_.front();
        queue_.pop_front();
        switch (p.kind) {
            case PointerEvent::Kind::Move: input.PointerMove(p.screen); break;
            // Down, Move, Up queued together take two calls: the first stops after Down, the
            // second sends Move and Up.
            case PointerEvent::Kind::Down: input.PointerDown(p.screen); return;
            case PointerEvent::Kind::Up: input.PointerUp(p.screen); return;
        }
    }
}

void PointerQueue::Clear() {
    queue_.clear();
    back_ = false;
}

}  // namespace fs
