#pragma once
// A picture drawn from its SVG source at the size it shows (librsvg into a cairo image), so a
// large model on a wide window is as sharp as a small one.

#include <SDL.h>

#include <filesystem>
#include <string>

namespace fs::sdl {

/// The SVG at `file` drawn to fill `width`×`height` pixels, as a surface of straight (not
/// premultiplied) alpha that a tinted texture multiplies as it does a PNG's; null with the
/// reason in `error` when the file is no SVG librsvg can draw. The caller frees the surface.
SDL_Surface* DrawSvg(const std::filesystem::path& file, int width, int height, std::string& error);

}  // namespace fs::sdl
