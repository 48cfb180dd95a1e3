#pragma once
// Mouse, touch and keys from SDL to the engine's pointer and back key. Positions become
// game screen pixels: inside the letterboxed viewport, origin bottom left.

#include <SDL.h>

#include <deque>

#include "platform/core/draw_list.h"
#include "platform/core/input.h"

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
    /// Hands queued input to the engine, up to and including the first press or release:
    /// the rest waits for the next frame, so that a quick tap still reaches the game as a
    /// press in one frame and a release in a later one. Moves in a row collapse into the last.
    void Feed(InputState& input);
    bool Pending() const { return !queue_.empty() || back_; }
    /// Forgets queued input (a script is driving the game).
    void Clear();

    /// A window position in game screen pixels.
    Vec2 ToGame(float windowX, float windowY) const;

private:
    void Push(PointerEvent::Kind kind, Vec2 at);

    struct Queued {
        PointerEvent::Kind kind;
        Vec2 at;
    };
    std::deque<Queued> queue_;
    bool back_ = false;
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    SDL_FingerID finger_ = 0;
    PixelRect viewport_{0, 0, 1280, 720};
    Vec2 scale_{1, 1};
    Vec2 output_{1280, 720};
};

}  // namespace fs::sdl
