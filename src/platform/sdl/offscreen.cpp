/*
 * Renders the engine's picture into a memory surface through SDL's software renderer and turns
 * surfaces into PNG files. A screenshot asks for the whole screen as one part. That part is
 * clipped to a picture of the rounded screen size, the scene is drawn, and a view of the part is
 * encoded in memory and then written to disk. Drawing does nothing unless construction succeeded,
 * and the save functions return false with a reason, if the caller passed somewhere to put it.
 */
#include "platform/sdl/offscreen.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/engine.h"

namespace fs::sdl {

namespace {
// Caps one picture at 8192 × 8192 × 4 bytes, which is 256 MiB.
constexpr int kLargest = 8192;
}

Offscreen::Offscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest) {
        error_ = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // When the surface could not be made, renderer_ stays null too, so the one check below reports
    // either failure with SDL's reason.
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("no software renderer: ") + SDL_GetError();
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_);
}

Offscreen::~Offscreen() {
    // The scene destroys its textures through the renderer, and the renderer draws into the
    // surface, so they go in this order.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::Draw(Engine& engine) {
    if (!Ok()) return;
    BuildDrawList(engine, {static_cast<float>(Width()), static_cast<float>(Height())}, list_);
    Draw(list_);
    scene_->DrawAds(engine, {0, 0, static_cast<float>(Width()), static_cast<float>(Height())});
    // The ads are queued after the flush inside Draw(list_), so they need one of their own before
    // the surface's pixels are read directly.
    SDL_RenderFlush(renderer_);
}

void Offscreen::Draw(const DrawList& list) {
    if (!Ok()) return;
    scene_->Draw(list, {0, 0, static_cast<float>(Width()), static_cast<float>(Height())});
    SDL_RenderFlush(renderer_);
}

// Outside the picture the answer is 0, the same as a black pixel. Rows are stepped by pitch, which
// counts bytes, and the mask drops alpha: 0xFF102030 gives 0x102030.
std::uint32_t Offscreen::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    std::uint32_t argb = 0;
    std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return argb & 0xFFFFFFu;
}

namespace {

/// SDL_image writes through its own buffered stream and does not look at what closing it
/// says: the picture is made in memory, and written here with every write checked.
std::size_t appendBytes(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    // SDL expects the number of items taken, not of bytes.
    return count;
}

bool writeAll(const std::string& file, const std::vector<std::uint8_t>& bytes, std::string& why) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // A write may take only part of what is offered: if 4096 of 10000 bytes go, the next call
    // starts at 4096 with 5904 left.
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // Interrupted before anything was written, so the same bytes are offered again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing more could be written";
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // Closing can report a write error that came late. An earlier failure keeps its own reason.
    if (::close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    return ok;
}

}  // namespace

bool SavePng(SDL_Surface* surface, const std::string& file, std::string* error) {
    if (!surface) {
        if (error) *error = "nothing drawn";
        return false;
    }
    std::vector<std::uint8_t> png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        if (error) *error = std::string("cannot make the picture: ") + SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only appends: it has no size, cannot seek and reads nothing.
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    rw->write = appendBytes;
    rw->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    rw->hidden.unknown.data1 = &png;
    // The 1 hands the stream over to be closed, which frees it through the close function above,
    // so it must not be touched afterwards.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0 || png.empty()) {
        if (error) *error = std::string("cannot make the picture: ") + IMG_GetError();
        return false;
    }
    std::string why;
    if (!writeAll(file, png, why)) {
        if (error) *error = "cannot write '" + file + "': " + why;
        return false;
    }
    return true;
}

bool SaveScreenshot(Engine& engine, const std::string& file, std::string* error) {
    const Vec2 size = engine.ScreenSize();
    return SavePicture(engine, {0, 0, size.x, size.y}, file, error);
}

// Rounds the two edges rather than the size, so parts that share an edge neither overlap nor leave
// a gap. With x 10.4 and w 5.3 the edges are 10 and 16, giving 6 pixels; x -5 and w 20 keeps 0 to
// 15.
std::optional<SDL_Rect> ClipToPicture(const PixelRect& part, int width, int height) {
    const auto edge = [](float v, int limit) { return std::clamp(static_cast<int>(std::lround(v)), 0, limit); };
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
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
    // Clipped before drawing, so a part with no pixels costs no rendering.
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
    // Frees only the view; the pixels belong to target, which has to outlive it.
    SDL_FreeSurface(cut);
    return ok;
}

}  // namespace fs::sdl
