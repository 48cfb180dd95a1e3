#pragma once
// The plain shapes sprites can name ("shape:star"), drawn once into white pictures with soft
// edges; the renderer tints them with the image's colour.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fs {

/// A picture as straight RGBA bytes, rows top to bottom.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint8_t Alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
};

/// Names of the shapes: rect, circle, star, roundrect, heart, triangle, ring.
bool IsShape(std::string_view name);

/// Draws `name` white on transparent into `width`×`height` pixels (the shape fills the
/// picture; a roundrect keeps round corners whatever its proportions). Nothing for an
/// unknown name or an empty size.
std::optional<Pixels> DrawShape(std::string_view name, int width, int height);

/// The picture shown for a sprite that cannot be found: a magenta and dark checkerboard with
/// a frame, which no scene uses on purpose.
Pixels PlaceholderPixels(int size = 64);

}  // namespace fs
