/*
 * Turns SDL mouse, touch and key events into entries of a pointer queue, which Feed() later hands
 * to the engine. Two held flags let one device press at a time: a finger is ignored while the
 * mouse button is down, and the mouse while a finger is. Positions use the layout last set, so it
 * must be current before events are handled.
 */
#include "platform/sdl/input_bridge.h"

namespace fs::sdl {

void InputBridge::SetLayout(PixelRect viewport, Vec2 outputPerWindow) {
    viewport_ = viewport;
    scale_ = outputPerWindow;
}

Vec2 InputBridge::ToGame(float windowX, float windowY) const {
    // With scale 2 and a viewport at y 40 of height 720, window y 50 becomes 100, then 60 from the
    // top, then 660 from the bottom. Nothing is clamped: a point in the bars falls outside the
    // picture.
    const float x = windowX * scale_.x - viewport_.x;
    const float y = windowY * scale_.y - viewport_.y;
    return {x, viewport_.h - y};
}

bool InputBridge::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come as finger events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A release whose press was ignored stops here too, so no Up is queued without its
            // Down.
            if (down == mouseHeld_ || fingerHeld_) return true;
            mouseHeld_ = down;
            queue_.Push(down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                        ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            if (!fingerHeld_)
                queue_.Push(PointerEvent::Kind::Move,
                            ToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger is the pointer; others are ignored until it lifts.
            const Vec2 at = ToGame(e.tfinger.x * output_.x / scale_.x, e.tfinger.y * output_.y / scale_.y);
            if (e.type == SDL_FINGERDOWN) {
                if (fingerHeld_ || mouseHeld_) return true;
                fingerHeld_ = true;
                finger_ = e.tfinger.fingerId;
                // Moved first, so that the press does not begin where the pointer last was.
                queue_.Push(PointerEvent::Kind::Move, at);
                queue_.Push(PointerEvent::Kind::Down, at);
            } else if (fingerHeld_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERUP) fingerHeld_ = false;
                queue_.Push(e.type == SDL_FINGERUP ? PointerEvent::Kind::Up : PointerEvent::Kind::Move, at);
            }
            return true;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) return true;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) queue_.Back();
            return true;
        default: return false;
    }
}

}  // namespace fs::sdl
