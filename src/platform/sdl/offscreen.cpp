#include "platform/sdl/offscreen.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/engine.h"

namespace fs::sdl {

namespace {
constexpr int kLargest = 8192;
}

Offscreen::Offscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest) {
        error_ = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("no software renderer: ") + SDL_GetError();
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_);
}

Offscreen::~Offscreen() {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::Draw(Engine& engine) {
    if (!Ok()) return;
    BuildDrawList(engine, {static_cast<float>(Width()), static_cast<float>(Height())}, list_);
    Draw(list_);
    scene_->DrawAds(engine, {0, 0, static_cast<float>(Width()), static_cast<float>(Height())});
    SDL_RenderFlush(renderer_);
}

void Offscreen::Draw(const DrawList& list) {
    if (!Ok()) return;
    scene_->Draw(list, {0, 0, static_cast<float>(Width()), static_cast<float>(Height())});
    SDL_RenderFlush(renderer_);
}

std::uint32_t Offscreen::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    std::uint32_t argb = 0;
    std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return argb & 0xFFFFFFu;
}

bool SavePng(SDL_Surface* surface, const std::string& file, std::string* error) {
    if (!surface) {
        if (error) *error = "nothing drawn";
        return false;
    }
    if (IMG_SavePNG(surface, file.c_str()) != 0) {
        if (error) *error = "cannot write '" + file + "': " + IMG_GetError();
        return false;
    }
    return true;
}

bool SaveScreenshot(Engine& engine, const std::string& file, std::string* error) {
    const Vec2 size = engine.ScreenSize();
    return SavePicture(engine, {0, 0, size.x, size.y}, file, error);
}

std::optional<SDL_Rect> ClipToPicture(const PixelRect& part, int width, int height) {
    const auto edge = [](float v, int limit) { return std::clamp(static_cast<int>(std::lround(v)), 0, limit); };
    if (!(part.w > 0) || !(part.h > 0)) return std::nullopt;
    const int x0 = edge(part.x, width), y0 = edge(part.y, height);
    const int x1 = edge(part.x + part.w, width), y1 = edge(part.y + part.h, height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool SavePicture(Engine& engine, const PixelRect& part, const std::string& file, std::string* error) {
    const Vec2 size = engine.ScreenSize();
    Offscreen target(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
    if (!target.Ok()) {
        if (error) *error = target.Error();
        return false;
    }
    const auto clipped = ClipToPicture(part, target.Width(), target.Height());
    if (!clipped) {
        if (error) *error = "the part asked for lies outside the picture";
        return false;
    }
    target.Draw(engine);
    SDL_Surface* whole = target.Surface();
    // A view into the drawn pixels: no copy.
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<std::uint8_t*>(whole->pixels) + static_cast<std::ptrdiff_t>(clipped->y) * whole->pitch +
            static_cast<std::ptrdiff_t>(clipped->x) * 4,
        clipped->w, clipped->h, 32, whole->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!cut) {
        if (error) *error = std::string("cannot cut the picture: ") + SDL_GetError();
        return false;
    }
    const bool ok = SavePng(cut, file, error);
    SDL_FreeSurface(cut);
    return ok;
}

}  // namespace fs::sdl
