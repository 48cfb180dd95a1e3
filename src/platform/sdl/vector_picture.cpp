/*
 * Reads a whole SVG file into memory, has librsvg render it into a cairo image, then rewrites the
 * pixels into a new SDL surface in two passes: one undoes the alpha multiplication, the next gives
 * colour to clear pixels along edges. A failure at any stage releases what was made so far and
 * returns null with a reason in `error`, which stays untouched on success. Nothing is kept between
 * calls.
 */
#include "platform/sdl/vector_picture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

namespace fs::sdl {

SDL_Surface* DrawSvg(const std::filesystem::path& file, int width, int height, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file and an empty one both end here, since a stream that failed to open yields no
    // bytes.
    if (bytes.empty()) {
        error = "cannot be read";
        return nullptr;
    }
    GError* failure = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &failure);
    // Prefers the library's own message to `why`, and copies it into `error` before freeing the
    // GError that owns it.
    const auto failed = [&](const char* why) -> SDL_Surface* {
        error = failure ? failure->message : why;
        if (failure) g_error_free(failure);
        return nullptr;
    };
    if (!handle) return failed("not an SVG picture");
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(image);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure) != 0;
    cairo_destroy(cr);
    g_object_unref(handle);
    // Cairo keeps its first error in the surface, so this one check also catches an image that
    // could not be created, for instance from a bad size.
    if (!drawn || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return failed("librsvg could not draw it");
    }
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(image);
    // Cairo's ARGB32 is a native 32-bit word, as SDL's ARGB8888, but with its colour multiplied
    // by alpha: divided back out, since textures blend and tint straight alpha.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        cairo_surface_destroy(image);
        error = SDL_GetError();
        return nullptr;
    }
    const unsigned char* from = cairo_image_surface_get_data(image);
    const int fromPitch = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(from + static_cast<std::ptrdiff_t>(y) * fromPitch);
        auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(s->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = src[x];
            const std::uint32_t a = p >> 24;
            // Alpha 0 would divide by zero below, and alpha 255 leaves the colour as it was.
            if (a == 0 || a == 255) {
                dst[x] = a == 0 ? 0 : p;
                continue;
            }
            // Rounds to nearest: a stored 64 under alpha 128 gives (64 * 255 + 64) / 128 = 128.
            // The cap keeps a part larger than its alpha from spilling into the next channel.
            const auto straight = [&](int shift) {
                return std::min<std::uint32_t>(255, (((p >> shift) & 0xffu) * 255 + a / 2) / a) << shift;
            };
            dst[x] = (a << 24) | straight(16) | straight(8) | straight(0);
        }
    }
    cairo_surface_destroy(image);
    // A clear pixel takes the colour of a drawn one beside it: scaled with linear filtering, an
    // edge then fades to nothing rather than through black (a dark seam round a picture).
    auto* px = static_cast<unsigned char*>(s->pixels);
    const auto at = [&](int x, int y) -> std::uint32_t& {
        return reinterpret_cast<std::uint32_t*>(px + static_cast<std::ptrdiff_t>(y) * s->pitch)[x];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (at(x, y) >> 24) continue;
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                if (const std::uint32_t n = at(nx, ny); n >> 24) {
                    // Alpha stays 0, so 0xff336699 is stored as 0x00336699. Later pixels therefore
                    // don't count this one as drawn, and the border stays one pixel wide although
                    // the pass works in place.
                    at(x, y) = n & 0xffffffu;
                    break;
                }
            }
        }
    return s;
}

}  // namespace fs::sdl
