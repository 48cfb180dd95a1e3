#pragma once
// The page's pointer and back key to the engine. The page follows one pointer (the mouse, or
// the first finger down until it lifts, so that a second finger cannot make a drag jump);
// positions become game screen pixels inside the letterboxed viewport, origin bottom left.

#include <deque>

#include "platform/core/draw_list.h"
#include "platform/core/input.h"

namespace fs::web {

class WebInput {
public:
    void SetViewport(PixelRect viewport) { viewport_ = viewport; }
    /// A canvas position (device pixels, origin top left) in game screen pixels.
    Vec2 ToGame(Vec2 canvas) const { return {canvas.x - viewport_.x, viewport_.h - (canvas.y - viewport_.y)}; }

    void Push(PointerEvent::Kind kind, Vec2 canvas);
    void Back() { back_ = true; }
    /// Hands queued input to the engine, up to and including the first press or release: the
    /// rest waits for the next frame, so that a quick tap still reaches the game as a press in
    /// one frame and a release in a later one. Moves in a row collapse into the last.
    void Feed(InputState& input);

private:
    struct Queued {
        PointerEvent::Kind kind;
        Vec2 at;
    };
    std::deque<Queued> queue_;
    bool back_ = false;
    PixelRect viewport_{0, 0, 1280, 720};
};

}  // namespace fs::web
