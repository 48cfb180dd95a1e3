/*
 * Turns a shape's name into a white picture whose alpha holds how much of each pixel the shape
 * covers. shapeTest picks an inside test over a square from -1 to 1 with y up; DrawShape stretches
 * that square over the picture and counts the sample points inside. IsShape asks the same
 * function, so the names it accepts are the names DrawShape can draw. PlaceholderPixels stands
 * apart and fills its checkerboard directly.
 */
#include "platform/render/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace fs {
namespace {

using Inside = std::function<bool(float x, float y)>;  // x, y in -1..1, y up

bool inPolygon(const std::vector<std::array<float, 2>>& poly, float x, float y) {
    bool in = false;
    // j starts at the last point, so the edge that closes the outline is tested too.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [xi, yi] = poly[i];
        const auto [xj, yj] = poly[j];
        // Even-odd rule: each edge crossed by a ray to the right of the point flips the answer.
        // The first condition also drops level edges, so yj - yi is not zero in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

std::vector<std::array<float, 2>> starPolygon() {
    std::vector<std::array<float, 2>> p;
    constexpr float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < 10; ++i) {
        // Tips at radius 1 alternate with notches at 0.42, 36 degrees apart from the top: i = 0
        // gives the tip (0, 0.92) once lowered.
        const float r = i % 2 == 0 ? 1.0f : 0.42f;
        const float a = pi / 2 + static_cast<float>(i) * pi / 5;
        p.push_back({r * std::cos(a), r * std::sin(a) - 0.08f});  // lowered a little: the points sit low
    }
    return p;
}

Inside shapeTest(std::string_view name, float aspect) {
    if (name == "rect") return [](float, float) { return true; };
    if (name == "circle") return [](float x, float y) { return x * x + y * y <= 1; };
    if (name == "ring")
        return [](float x, float y) {
            const float d = x * x + y * y;
            return d <= 1 && d >= 0.62f * 0.62f;
        };
    // Full width at the bottom, a point at the top: at y = 0 it reaches from x = -0.5 to 0.5.
    if (name == "triangle") return [](float x, float y) { return y >= -1 && y <= 1 - 2 * std::abs(x); };
    if (name == "star") {
        auto poly = starPolygon();
        // The polygon is captured by value, because the test outlives this call.
        return [poly](float x, float y) { return inPolygon(poly, x, y); };
    }
    if (name == "heart")
        return [](float x, float y) {
            // The classic heart curve, scaled to fill the square.
            const float hx = x * 1.2f, hy = y * 1.3f + 0.25f;
            const float a = hx * hx + hy * hy - 1;
            return a * a * a - hx * hx * hy * hy * hy <= 0;
        };
    if (name == "roundrect")
        return [aspect](float x, float y) {
            // Corner radius a quarter of the shorter side, in the picture's own proportions.
            const float w = std::max(aspect, 1.0f), h = std::max(1 / aspect, 1.0f);
            const float px = std::abs(x) * w, py = std::abs(y) * h, r = 0.5f;
            const float qx = px - (w - r), qy = py - (h - r);
            // Only within a corner's square does the arc decide; elsewhere the straight sides do.
            // A 200x100 picture has w = 2 and h = 1, so its arcs begin at px = 1.5 and py = 0.5.
            if (qx <= 0 || qy <= 0) return px <= w && py <= h;
            return qx * qx + qy * qy <= r * r;
        };
    return nullptr;
}

}  // namespace

bool IsShape(std::string_view name) { return shapeTest(name, 1) != nullptr; }

std::optional<Pixels> DrawShape(std::string_view name, int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const Inside inside = shapeTest(name, static_cast<float>(width) / static_cast<float>(height));
    if (!inside) return std::nullopt;
    // Colour stays white even where alpha ends up 0; only the alpha bytes are rewritten below.
    Pixels out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 255)};
    constexpr int n = 4;  // samples per pixel each way, for soft edges
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            int hits = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const float x =
                        (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / n) / static_cast<float>(width) * 2 -
                        1;
                    // Rows run downwards but the tests have y up, hence the flip.
                    const float y = 1 - (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / n) /
                                            static_cast<float>(height) * 2;
                    hits += inside(x, y) ? 1 : 0;
                }
            // 8 hits of 16 give alpha 127, all 16 give 255.
            out.rgba[(static_cast<std::size_t>(py) * width + px) * 4 + 3] =
                static_cast<std::uint8_t>(hits * 255 / (n * n));
        }
    }
    return out;
}

Pixels PlaceholderPixels(int size) {
    // Below 8 the cell size would be 0 and the divisions by it would fail.
    size = std::max(size, 8);
    Pixels out{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    const int cell = size / 8, frame = std::max(1, size / 32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool edge = x < frame || y < frame || x >= size - frame || y >= size - frame;
            const bool magenta = !edge && ((x / cell + y / cell) % 2 == 0);
            std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = magenta ? 255 : 30;
            p[1] = magenta ? 0 : 30;
            p[2] = magenta ? 255 : 30;
            p[3] = 255;
        }
    return out;
}

}  // namespace fs
