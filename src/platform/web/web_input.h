#pragma once
// The page's pointer and back key to the engine. The page follows one pointer (the mouse, or
// the first finger down until it lifts, so that a second finger cannot make a drag jump);
// positions become game screen pixels inside the letterboxed viewport, origin bottom left.

#include "platform/input/pointer_queue.h"
#include "platform/render/draw_list.h"

namespace fs::web {

class WebInput {
public:
    void SetViewport(PixelRect viewport) { viewport_ = viewport; }
    /// A canvas position (device pixels, origin top left) in game screen pixels.
    Vec2 ToGame(Vec2 canvas) const { return {canvas.x - viewport_.x, viewport_.h - (canvas.y - viewport_.y)}; }

    void Push(PointerEvent::Kind kind, Vec2 canvas);
    void Back() { queue_.Back(); }
    /// Hands a frame's share of the queued input to the engine (PointerQueue::Feed).
    void Feed(InputState& input) { queue_.Feed(input); }

private:
    PointerQueue queue_;
    PixelRect viewport_{0, 0, 1280, 720};
};

}  // namespace fs::web
