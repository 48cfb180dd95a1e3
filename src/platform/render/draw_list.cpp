/*
 * Flattens the world into a list of pictures, texts and particles in drawing order, with the view
 * and GUI commands to go with them. BuildDrawList sends a Walker through each scene's roots and
 * then the kept scene's; it appends items and notes cameras on the way. The view is set after the
 * walk, because the camera may turn up anywhere in it. The geometry helpers turn window sizes,
 * world points and fill amounts into the shapes to draw.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace fs {

// The largest centred area whose aspect stays within the two limits. If the narrowest were 0.5, a
// 400 by 1000 window would give a height of 800 starting at y 100. A window without area gives a
// default rectangle.
PixelRect FitViewport(Vec2 window) {
    if (window.x <= 0 || window.y <= 0) return {};
    const float aspect = window.x / window.y;
    if (aspect < kNarrowestAspect) {
        const float h = std::round(window.x / kNarrowestAspect);
        return {0, std::floor((window.y - h) / 2), window.x, h};
    }
    if (aspect > kWidestAspect) {
        const float w = std::round(window.y * kWidestAspect);
        return {std::floor((window.x - w) / 2), 0, w, window.y};
    }
    return {0, 0, window.x, window.y};
}

Vec2 DrawView::ToPixels(Vec3 world) const {
    const float ppu = PixelsPerUnit();
    // The view's centre lands in the middle of the pixels. World y grows upwards and pixel y
    // downwards, hence the subtraction.
    return {(world.x - center.x) * ppu + pixels.x / 2, pixels.y / 2 - (world.y - center.y) * ppu};
}

std::array<float, 4> DrawView::WorldBounds() const {
    // The width follows from the pixel aspect: a half height of 5 at 1600 by 800 gives a half
    // width of 10. The result is ordered left, bottom, right, top.
    const float halfWidth = pixels.y > 0 ? halfHeight * pixels.x / pixels.y : 0;
    return {center.x - halfWidth, center.y - halfHeight, center.x + halfWidth, center.y + halfHeight};
}

Color ParticleColor(Color base, float age, float lifetime) {
    // Fades in a straight line: at age 1 of 4 the alpha is three quarters of the base. A lifetime
    // of 0 gives alpha 0, which AddParticles skips.
    const float left = lifetime > 0 ? std::clamp(1 - age / lifetime, 0.0f, 1.0f) : 0;
    base.a *= left;
    return base;
}

Vec3 MapUnitSquare(const std::array<Vec3, 4>& c, Vec2 uv) {
    // Corners run round the square from bottom left, as Walker::Corners returns them, so the top
    // edge goes from c[3] to c[2].
    const Vec3 bottom = Vec3::Lerp(c[0], c[1], uv.x);
    const Vec3 top = Vec3::Lerp(c[3], c[2], uv.x);
    return Vec3::Lerp(bottom, top, uv.y);
}

std::vector<Vec2> FillPolygon(FillMethod method, float amount) {
    if (!(amount > 0)) return {};  // also NaN
    amount = std::min(amount, 1.0f);
    if (method == FillMethod::Horizontal) return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
    if (method == FillMethod::Vertical) return {{0, 0}, {1, 0}, {1, amount}, {0, amount}};
    // A full turn would start and end the fan at the same point, so it is returned as the plain
    // square.
    if (amount >= 1) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Direction at angle t (radians, clockwise from straight down), pushed out to the square.
    const auto edge = [](float t) {
        const float dx = -std::sin(t), dy = -std::cos(t);
        // Dividing by the larger part puts the point on the square's side. Sine and cosine are not
        // both 0, so m is positive.
        const float m = std::max(std::abs(dx), std::abs(dy));
        return Vec2{0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
    };
    constexpr float quarter = std::numbers::pi_v<float> / 2;
    // An amount of 0.25 ends at 90°: the fan is the centre, (0.5, 0), the corner (0, 0) and (0,
    // 0.5).
    const float end = amount * 4 * quarter;
    std::vector<Vec2> fan{{0.5f, 0.5f}, edge(0)};
    // The square's corners lie at 45°, 135°, 225° and 315° from the start.
    for (int k = 0; k < 4; ++k) {
        const float corner = quarter / 2 + static_cast<float>(k) * quarter;
        // A corner exactly at the end is left to the last push, which would otherwise repeat it.
        if (corner >= end) break;
        fan.push_back(edge(corner));
    }
    fan.push_back(edge(end));
    return fan;
}

namespace {

struct Walker {
    DrawList& out;
    const Camera* mainCamera = nullptr;
    const Camera* anyCamera = nullptr;

    // Appends the object before its children, so children and later siblings are drawn on top. An
    // inactive object drops its whole subtree, cameras included. groupAlpha is a copy, so a group
    // fades its own object and what is below it but not its siblings.
    void Visit(const SceneObject& o, float groupAlpha) {
        if (!o.ActiveSelf()) return;
        const Image* image = nullptr;
        const Text* text = nullptr;
        const ParticleSystem* particles = nullptr;
        const RectTransform* rect = nullptr;
        // All components are read before anything is added, so a CanvasGroup listed after the
        // Image still fades it.
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            const Component& c = o.ComponentAt(i);
            // One cast per component and kind: the walk runs every frame over every object.
            if (!image) image = dynamic_cast<const Image*>(&c);
            if (!text) text = dynamic_cast<const Text*>(&c);
            if (!particles) particles = dynamic_cast<const ParticleSystem*>(&c);
            if (!rect) rect = dynamic_cast<const RectTransform*>(&c);
            if (auto* group = dynamic_cast<const CanvasGroup*>(&c)) groupAlpha *= group->alpha;
            if (auto* cam = dynamic_cast<const Camera*>(&c)) {
                if (!anyCamera) anyCamera = cam;
                if (!mainCamera && o.Name() == "Main Camera") mainCamera = cam;
            }
        }
        if (image) AddImage(o, *image, rect, groupAlpha);
        if (text) AddText(o, *text, rect, groupAlpha);
        if (particles) AddParticles(*particles, groupAlpha);
        for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(o.Child(i), groupAlpha);
    }

    static std::array<Vec3, 4> Corners(const SceneObject& o, Vec2 size, Vec2 pivot) {
        const float l = -pivot.x * size.x, r = (1 - pivot.x) * size.x;
        const float b = -pivot.y * size.y, t = (1 - pivot.y) * size.y;
        return {o.TransformPoint({l, b, 0}), o.TransformPoint({r, b, 0}), o.TransformPoint({r, t, 0}),
                o.TransformPoint({l, t, 0})};
    }

    void AddImage(const SceneObject& o, const Image& img, const RectTransform* rect, float groupAlpha) {
        Color c = img.color;
        c.a *= groupAlpha * img.renderedAlpha;
        // Written as negated comparisons so that NaN is dropped along with 0 and below.
        if (!(c.a > 0) || !(img.fillAmount > 0)) return;
        Vec2 size{100, 100}, pivot{0.5f, 0.5f};
        if (rect) {
            size = rect->sizeDelta;
            pivot = rect->pivot;
        } else if (img.sprite) {
            size = {img.sprite->width, img.sprite->height};
        }
        out.items.emplace_back(DrawImage{.corners = Corners(o, size, pivot),
                                         .sprite = img.sprite,
                                         .color = c,
                                         .fillAmount = std::min(img.fillAmount, 1.0f),
                                         .fillMethod = img.fillMethod});
    }

    void AddText(const SceneObject& o, const Text& t, const RectTransform* rect, float groupAlpha) {
        Color c = t.color;
        c.a *= groupAlpha;
        if (t.text.empty() || !(c.a > 0) || !(t.fontSize > 0)) return;
        const Vec3 scale = o.LossyScale();
        DrawText d{.text = t.text, .color = c, .lineHeight = t.fontSize * std::abs(scale.y)};
        if (rect) {
            d.corners = Corners(o, rect->sizeDelta, rect->pivot);
            d.wrapWidth = rect->sizeDelta.x * std::abs(scale.x);
        } else {
            const Vec3 p = o.Position();
            // Without a rectangle all four corners are the object's position, and wrapWidth keeps
            // its default.
            d.corners = {p, p, p, p};
        }
        out.items.emplace_back(std::move(d));
    }

    void AddParticles(const ParticleSystem& ps, float groupAlpha) {
        Color base = ps.color;
        base.a *= groupAlpha;
        if (!(base.a > 0)) return;
        for (const auto& p : ps.Particles()) {
            const Color c = ParticleColor(base, p.age, ps.lifetime);
            if (!(c.a > 0)) continue;
            out.items.emplace_back(
                DrawParticle{.center = p.position, .size = ps.size, .sprite = ps.sprite, .color = c});
        }
    }
};

}  // namespace

void BuildDrawList(World& engine, Vec2 viewport, DrawList& out) {
    // Clearing before the walk lets a caller pass the same list every frame and reuse its storage.
    out.items.clear();
    out.gui.clear();
    Walker w{out};
    for (const auto& scene : engine.Scenes())
        for (std::size_t i = 0; i < scene->RootCount(); ++i) w.Visit(scene->Root(i), 1);
    // Walked last, so its objects are drawn over those of the other scenes.
    Scene& kept = engine.KeptScene();
    for (std::size_t i = 0; i < kept.RootCount(); ++i) w.Visit(kept.Root(i), 1);

    out.view = DrawView{.pixels = viewport};
    // The first active "Main Camera" wins, then the first active camera of any name. With neither,
    // the view keeps its defaults apart from the pixel size.
    if (const Camera* cam = w.mainCamera ? w.mainCamera : w.anyCamera) {
        out.view.center = cam->Owner().Position();
        out.view.halfHeight = cam->orthographicSize > 0 ? cam->orthographicSize : 5;
        out.view.background = cam->backgroundColor;
        out.view.hasCamera = true;
    }
    const auto& commands = gui::Commands(engine);
    // Copied, because GuiSystem::Step clears its own commands in the next frame.
    out.gui.assign(commands.begin(), commands.end());
}

DrawList BuildDrawList(World& engine, Vec2 viewport) {
    DrawList out;
    BuildDrawList(engine, viewport, out);
    return out;
}

}  // namespace fs
