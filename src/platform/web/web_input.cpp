#include "platform/web/web_input.h"

namespace fs::web {

void WebInput::Push(PointerEvent::Kind kind, Vec2 canvas) {
    const Vec2 at = ToGame(canvas);
    if (kind == PointerEvent::Kind::Move && !queue_.empty() && queue_.back().kind == PointerEvent::Kind::Move) {
        queue_.back().at = at;
        return;
    }
    // A finger lands where no pointer was: it is there before it presses.
    if (kind == PointerEvent::Kind::Down) queue_.push_back({PointerEvent::Kind::Move, at});
    queue_.push_back({kind, at});
}

void WebInput::Feed(InputState& input) {
    if (back_) {
        input.BackKey();
        back_ = false;
    }
    while (!queue_.empty()) {
        const Queued p = queue_.front();
        queue_.pop_front();
        switch (p.kind) {
            case PointerEvent::Kind::Move: input.PointerMove(p.at); break;
            case PointerEvent::Kind::Down: input.PointerDown(p.at); return;
            case PointerEvent::Kind::Up: input.PointerUp(p.at); return;
        }
    }
}

}  // namespace fs::web
