#pragma once
// Drawing without a display: a software renderer on a surface in memory, for screenshots
// of headless runs and for the renderer's tests and benchmarks.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/render/draw_list.h"
#include "platform/sdl/scene_renderer.h"

namespace fs {
class Engine;
}

namespace fs::sdl {

class Offscreen {
public:
    /// A `width`×`height` picture; check Ok() (a size of 0 or too large fails).
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }
    int Width() const { return surface_ ? surface_->w : 0; }
    int Height() const { return surface_ ? surface_->h : 0; }

    /// Draws what the engine shows now, filling the picture.
    void Draw(Engine& engine);
    /// Draws a list built elsewhere.
    void Draw(const DrawList& list);
    /// The colour of a pixel of the last drawing, as 0xRRGGBB.
    std::uint32_t Pixel(int x, int y) const;
    SDL_Surface* Surface() const { return surface_; }
    SceneRenderer& Renderer() { return *scene_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    DrawList list_;
    std::string error_;
};

/// Writes `surface` as a PNG file; false with the reason in `error`.
bool SavePng(SDL_Surface* surface, const std::string& file, std::string* error = nullptr);

/// Draws what the engine shows into a picture of the engine's screen size and writes it as a
/// PNG file; false with the reason in `error`.
bool SaveScreenshot(Engine& engine, const std::string& file, std::string* error = nullptr);

/// `part` rounded to whole pixels and clipped to a picture of `width`×`height`; nothing when
/// no pixel is left.
std::optional<SDL_Rect> ClipToPicture(const PixelRect& part, int width, int height);

/// Draws what the engine shows off screen, at the engine's screen size, and writes `part` of
/// it as a PNG file; false with the reason in `error`.
bool SavePicture(Engine& engine, const PixelRect& part, const std::string& file, std::string* error = nullptr);

}  // namespace fs::sdl
