#pragma once
// Mouse, touch and keys from SDL to the engine's pointer and back key. Positions become
// game screen pixels: inside the letterboxed viewport, origin bottom left.

#include <SDL.h>

#include "platform/input/pointer_queue.h"
#include "platform/render/draw_list.h"

namespace fs::sdl {

class InputBridge {
public:
    /// Where the game's picture lies: `viewport` in renderer output pixels, and output
    /// pixels per window coordinate (above 1 on high-density screens).
    void SetLayout(PixelRect viewport, Vec2 outputPerWindow);
    /// The renderer output size in pixels, which touch positions (0..1) are scaled to.
    void SetOutputSize(Vec2 output) { output_ = output; }

    /// Takes one SDL event; true when it was pointer or key input.
    bool Handle(const SDL_Event& event);
    /// Hands a frame's share of the queued input to the engine (PointerQueue::Feed).
    void Feed(InputState& input) { queue_.Feed(input); }
    bool Pending() const { return queue_.Pending(); }
    /// Forgets queued input (a script is driving the game).
    void Clear() { queue_.Clear(); }

    /// A window position in game screen pixels.
    Vec2 ToGame(float windowX, float windowY) const;

private:
    PointerQueue queue_;
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    SDL_FingerID finger_ = 0;
    PixelRect viewport_{0, 0, 1280, 720};
    Vec2 scale_{1, 1};
    Vec2 output_{1280, 720};
};

}  // namespace fs::sdl
