#pragma once
// What a frame shows, in drawing order: built from the engine's scenes, independent of any
// back end, so that the window, the off-screen screenshots and the tests all see the same
// picture. Later items are drawn on top of earlier ones; the immediate-mode GUI comes last.

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/math.h"
#include "platform/input/gui.h"
#include "platform/scene/assets.h"
#include "platform/scene/components.h"

namespace fs {

class World;

/// A rectangle in window pixels, origin top left.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

/// Narrowest and widest aspect ratios the game fills; a window beyond them gets bars
/// (top and bottom when narrower, at the sides when wider) instead of a stretched picture.
/// In between, the view keeps its height of 10 world units and shows more or less at the
/// sides; the scenes are laid out for 16:9.
constexpr float kNarrowestAspect = 4.0f / 3.0f;
constexpr float kWidestAspect = 21.0f / 9.0f;

/// The part of a window of `window` pixels the game draws into, centred.
PixelRect FitViewport(Vec2 window);

/// The orthographic camera the frame is seen through.
struct DrawView {
    Vec3 center{};            // camera position, world units
    float halfHeight = 5;     // world units
    Vec2 pixels{1920, 1080};  // size of the viewport
    Color background{0.55f, 0.8f, 0.95f, 1};
    bool hasCamera = false;  // false: no camera in the scenes (the defaults above hold)

    float PixelsPerUnit() const { return pixels.y / (2 * halfHeight); }
    /// A world point in viewport pixels, origin top left (y grows downwards).
    Vec2 ToPixels(Vec3 world) const;
    /// The world rectangle seen: left, bottom, right, top.
    std::array<float, 4> WorldBounds() const;
};

/// An image: its rectangle's four world corners, bottom left, bottom right, top right, top
/// left (rotation and scale of the hierarchy applied).
struct DrawImage {
    std::array<Vec3, 4> corners;
    SpriteRef sprite;      // null: a plain rectangle of the colour
    Color color;           // tint; alpha already multiplied by canvas groups and rendered alpha
    float fillAmount = 1;  // 0 to 1
    FillMethod fillMethod = FillMethod::Horizontal;
};

/// A text label, centred in its rectangle and wrapped to its width.
struct DrawText {
    std::array<Vec3, 4> corners;  // as DrawImage; without a layout rectangle all four are the position
    std::string text;
    Color color;
    float lineHeight = 0.36f;  // world units (the font size)
    float wrapWidth = 0;       // world units; 0: no wrapping
};

/// One particle of a particle effect.
struct DrawParticle {
    Vec3 center;
    float size = 0.3f;  // world units, edge of its square
    SpriteRef sprite;   // null: a star
    Color color;        // alpha fades with age
};

using DrawItem = std::variant<DrawImage, DrawText, DrawParticle>;

struct DrawList {
    DrawView view;
    std::vector<DrawItem> items;
    /// The immediate-mode GUI of this frame, viewport pixels, drawn last.
    std::vector<gui::Command> gui;
};

/// Builds what the engine's scenes show on a viewport of `viewport` pixels: loaded scenes
/// first, oldest first, then the objects kept across loads; each depth first, later siblings
/// on top (the order the pointer hits in). Inactive objects and fully transparent pictures
/// are left out. Main thread; the list holds no pointers into the scenes.
DrawList BuildDrawList(World& engine, Vec2 viewport);

/// Fills `out` the same way, reusing its storage (one allocation-free frame after the first).
void BuildDrawList(World& engine, Vec2 viewport, DrawList& out);

/// The colour of particle `age` seconds old out of `lifetime`: `base` fading to transparent.
Color ParticleColor(Color base, float age, float lifetime);

/// The visible part of a filled image in the image's unit square (0..1 both ways, x right,
/// y up) as a triangle fan: triangles (p[0], p[i], p[i+1]). Horizontal and vertical fills
/// are a rectangle from the left or the bottom; radial fills turn about the centre from the
/// bottom, clockwise. Empty when nothing shows.
std::vector<Vec2> FillPolygon(FillMethod method, float amount);

/// A point of the unit square mapped onto the image's corners.
Vec3 MapUnitSquare(const std::array<Vec3, 4>& corners, Vec2 uv);

}  // namespace fs
