/*
 * Works out which part of the screen presses each control, and finds the control for a press that
 * narrowly misses the drawn pictures. TouchAreas visits the world's objects and, for each control,
 * walks its subtree, merging the screen corners of its pictures into one box. GrownTouchAt takes
 * those boxes as they are now, grows each to the least size, and picks the nearest control that is
 * not covered at its centre. The boxes are rebuilt on every call, so no state is kept between
 * presses.
 */
#include "platform/input/touch_areas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/components.h"
#include "platform/scene/world.h"

namespace fs {
namespace {

/// The scale an object is seen at once shown: a scale of 0 counts as 1.
Vec3 shownScale(const SceneObject& o) {
    // Factors multiply up to the root without their sign, so a mirrored parent (-1) does not turn
    // the rectangle inside out.
    Vec3 s{1, 1, 1};
    for (const SceneObject* p = &o; p; p = p->Parent()) {
        const Vec3 l = p->LocalScale();
        s.x *= l.x == 0 ? 1 : std::abs(l.x);
        s.y *= l.y == 0 ? 1 : std::abs(l.y);
    }
    return s;
}

// One group with blocksRaycasts off anywhere from the object to the root is enough to refuse,
// whatever nearer groups say.
bool passesPresses(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (auto* g = p->GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return false;
    return true;
}

/// Adds the screen rectangle of the object's own picture as drawn now.
void addPictureNow(const SceneObject& o, Vec2 size, Vec2 pivot, const Camera& cam, ScreenBox& box) {
    const Vec3 s = o.LossyScale();
    // Catches zero, NaN and infinity. A flat picture would otherwise add a line or a point to the
    // box, which could then be grown into an area that takes presses.
    const auto flat = [](float v) { return !(std::abs(v) > 0) || !std::isfinite(v); };
    if (flat(s.x) || flat(s.y) || !passesPresses(o)) return;
    for (float fx : {0.0f, 1.0f})
        for (float fy : {0.0f, 1.0f}) {
            const Vec3 p =
                cam.WorldToScreenPoint(o.TransformPoint({(fx - pivot.x) * size.x, (fy - pivot.y) * size.y, 0}));
            box.Add({p.x, p.y});
        }
}

void sizeOf(const SceneObject& o, const Image& img, Vec2& size, Vec2& pivot) {
    // The same fallbacks as Walker::AddImage in draw_list.cpp: change them together, or hit areas
    // stop matching the drawn pictures.
    size = {100, 100}, pivot = {0.5f, 0.5f};
    if (const auto* r = o.GetComponent<RectTransform>()) {
        size = r->sizeDelta;
        pivot = r->pivot;
    } else if (img.sprite) {
        size = {img.sprite->width, img.sprite->height};
    }
}

/// The screen rectangle of every picture that passes a press to `control` (its own and its
/// children's, not those of a control of their own).
void addHitPictures(const SceneObject& o, const SceneObject& control, const Camera& cam, TouchAreaView view,
                    ScreenBox& box) {
    // A nested control ends the walk for its whole subtree, as its pictures belong to its own
    // area.
    if (&o != &control && IsControl(o)) return;
    if (view == TouchAreaView::Now && !o.ActiveSelf()) return;
    if (const auto* img = o.GetComponent<Image>(); img && img->raycastTarget) {
        Vec2 size, pivot;
        sizeOf(o, *img, size, pivot);
        if (view == TouchAreaView::AsShown) {
            // Corners come from the position and the shown scale, since a real scale of 0 would
            // collapse them to one point. Rotation is not applied in this view.
            const Vec3 s = shownScale(o), at = o.Position();
            for (float fx : {0.0f, 1.0f})
                for (float fy : {0.0f, 1.0f}) {
                    const Vec3 w{at.x + (fx - pivot.x) * size.x * s.x, at.y + (fy - pivot.y) * size.y * s.y, at.z};
                    const Vec3 p = cam.WorldToScreenPoint(w);
                    box.Add({p.x, p.y});
                }
        } else {
            addPictureNow(o, size, pivot, cam, box);
        }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) addHitPictures(o.Child(i), control, cam, view, box);
}

}  // namespace

void ScreenBox::Add(Vec2 p) { l = std::min(l, p.x), r = std::max(r, p.x), b = std::min(b, p.y), t = std::max(t, p.y); }

ScreenBox ScreenBox::AtLeast(float side) const {
    ScreenBox g = *this;
    // Centred on the old middle: l 100 and r 120 with side 48 become 86 and 134. Each axis grows
    // by itself, so a wide, low button gains height alone.
    if (Width() < side) g.l = (l + r - side) / 2, g.r = g.l + side;
    if (Height() < side) g.b = (b + t - side) / 2, g.t = g.b + side;
    return g;
}

bool IsControl(const SceneObject& o) {
    if (o.GetComponent<Button>() || o.GetComponent<Toggle>() || o.GetComponent<Slider>()) return true;
    const auto* t = o.GetComponent<EventTrigger>();
    return t && (!t->pointerDown.Empty() || !t->pointerUp.Empty() || !t->pointerClick.Empty() || t->HandlesDrag());
}

std::vector<TouchArea> TouchAreas(World& world, const Camera& camera, TouchAreaView view) {
    std::vector<TouchArea> out;
    world.ForEachObject(
        [&](SceneObject& o) {
            if (!IsControl(o)) return;
            ScreenBox box;
            addHitPictures(o, o, camera, view, box);
            // A box that received no corner still has r below l and counts as empty, so a control
            // without pictures is left out.
            if (!box.Empty()) out.push_back({&o, o.Path(), box});
        },
        view == TouchAreaView::AsShown);
    return out;
}

SceneObject* GrownTouchAt(World& world, Vec2 screen, float side, const std::function<SceneObject*(Vec2)>& drawnAt) {
    const Camera* camera = MainCamera(world);
    // A side of 0 or NaN turns growing off.
    if (!camera || !(side > 0)) return nullptr;
    SceneObject* best = nullptr;
    float bestDistance = 0;
    for (const TouchArea& a : TouchAreas(world, *camera, TouchAreaView::Now)) {
        if (!a.box.AtLeast(side).Contains(screen)) continue;
        // The distance is to the box as drawn, not as grown, and is 0 along an axis where the
        // point lies within it.
        const float dx = std::max({a.box.l - screen.x, 0.0f, screen.x - a.box.r});
        const float dy = std::max({a.box.b - screen.y, 0.0f, screen.y - a.box.t});
        const float distance = std::hypot(dx, dy);
        // Equal distances pass, so of two overlapping controls the one visited later wins.
        if (best && distance > bestDistance) continue;
        // Something drawn over the control's own centre (a popup's backdrop) keeps it out.
        const SceneObject* seen = drawnAt({(a.box.l + a.box.r) / 2, (a.box.b + a.box.t) / 2});
        // The top picture may sit on a child of the control, so the test is descent and not
        // identity.
        if (!seen || !seen->IsDescendantOf(*a.control)) continue;
        best = a.control, bestDistance = distance;
    }
    return best;
}

}  // namespace fs
