#include "platform/web/web_input.h"

namespace fs::web {

void WebInput::Push(PointerEvent::Kind kind, Vec2 canvas) {
    const Vec2 at = ToGame(canvas);
    // A finger lands where no pointer was: it is there before it presses.
    if (kind == PointerEvent::Kind::Down) queue_.Push(PointerEvent::Kind::Move, at);
    queue_.Push(kind, at);
}

}  // namespace fs::web
