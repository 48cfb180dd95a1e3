#include "platform/sdl/offscreen.h"

#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "platform/core/engine.h"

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
    Offscreen target(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
    if (!target.Ok()) {
        if (error) *error = target.Error();
        return false;
    }
    target.Draw(engine);
    return SavePng(target.Surface(), file, error);
}

}  // namespace fs::sdl
