#include "platform/input/event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/message.h"
#include "platform/scene/world.h"

namespace fs {
namespace {

bool blocked(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (auto* g = p->GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return true;
    return false;
}

bool interactable(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (auto* g = p->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

/// The object's rectangle in its own space: its layout rectangle, else its picture's size.
void rectOf(const SceneObject& o, const Image* img, Vec2& size, Vec2& pivot) {
    size = {100, 100};
    pivot = {0.5f, 0.5f};
    if (auto* r = o.GetComponent<RectTransform>()) {
        size = r->sizeDelta;
        pivot = r->pivot;
    } else if (img && img->sprite) {
        size = {img->sprite->width, img->sprite->height};
    }
}

/// Whether the world point lies on the rectangle drawn for the object's image, in the plane of
/// the screen. A rectangle squashed flat on an axis (a zero scale of its own or of a parent, a
/// panel that has played its way out) is drawn as nothing and takes nothing: mapping a point
/// into it would divide by that zero.
bool contains(const SceneObject& o, const Image& img, Vec3 world) {
    const Vec3 scale = o.LossyScale();
    const auto flat = [](float s) { return !(std::abs(s) > 0) || !std::isfinite(s); };
    if (flat(scale.x) || flat(scale.y)) return false;
    Vec2 size, pivot;
    rectOf(o, &img, size, pivot);
    const float l = -pivot.x * size.x, r = (1 - pivot.x) * size.x;
    const float b = -pivot.y * size.y, t = (1 - pivot.y) * size.y;
    const Vec3 local = o.InverseTransformPoint({world.x, world.y, o.Position().z});
    if (!(local.x >= l && local.x <= r && local.y >= b && local.y <= t)) return false;
    // The point must also lie on the drawn corners themselves: whatever the inverse made of a
    // nearly flat chain, nothing takes a press where it is not seen.
    const Vec3 c[4] = {o.TransformPoint({l, b, 0}), o.TransformPoint({r, b, 0}), o.TransformPoint({r, t, 0}),
                       o.TransformPoint({l, t, 0})};
    int sides = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = c[i], e = c[(i + 1) % 4];
        const float ex = e.x - a.x, ey = e.y - a.y;
        const float len = std::hypot(ex, ey);
        if (!(len > 0)) return false;
        const float dist = (ex * (world.y - a.y) - ey * (world.x - a.x)) / len;
        const float slack = 1e-4f * len + 1e-6f;  // a point on an edge is on the rectangle
        if (dist > slack) sides |= 1;
        if (dist < -slack) sides |= 2;
    }
    return sides != 3;
}

template <class T, class Pred>
SceneObject* upTo(SceneObject* o, Pred pred) {
    for (; o; o = o->Parent())
        if (auto* c = o->GetComponent<T>(); c && pred(*c)) return o;
    return nullptr;
}

}  // namespace

PointerLayer::~PointerLayer() {
    if (system_) system_->RemoveLayer(*this);
}

EventSystem::~EventSystem() {
    for (auto& [order, layer] : layers_) layer->system_ = nullptr;
}

void EventSystem::AddLayer(PointerLayer& layer, int order) {
    if (layer.system_) layer.system_->RemoveLayer(layer);
    auto at = layers_.begin();
    while (at != layers_.end() && at->first >= order) ++at;
    layers_.insert(at, {order, &layer});
    layer.system_ = this;
}

void EventSystem::RemoveLayer(PointerLayer& layer) {
    std::erase_if(layers_, [&](const auto& l) { return l.second == &layer; });
    if (captured_ == &layer) captured_ = nullptr;
    if (layer.system_ == this) layer.system_ = nullptr;
}

Vec3 EventSystem::ScreenToWorld(Vec2 screen, float depth) {
    Camera* cam = MainCamera(engine_);
    if (!cam) return {screen.x, screen.y, depth};
    return cam->ScreenToWorldPoint({screen.x, screen.y, depth});
}

std::string EventSystem::LayerCovering(Vec2 screen) const {
    for (const auto& [order, layer] : layers_)
        if (std::string what = layer->Covering(screen); !what.empty()) return what;
    return {};
}

SceneObject* EventSystem::HitTest(Vec2 screen) {
    const Vec3 world = ScreenToWorld(screen);
    SceneObject* top = nullptr;
    engine_.ForEachObject(
        [&](SceneObject& o) {
            auto* img = o.GetComponent<Image>();
            if (!img || !img->raycastTarget || !o.ActiveInHierarchy()) return;
            if (blocked(o)) return;
            if (contains(o, *img, world)) top = &o;
        },
        false);
    return top;
}

void EventSystem::Process(InputState& input) {
    auto events = std::move(input.queue_);
    input.queue_.clear();
    if (TapDragging()) {
        // The played drag owns the pointer: a finger landing meanwhile is not half a drag.
        for (const auto& e : events) {
            tap_.pointer = e.screen;
            if (e.kind != PointerEvent::Kind::Move) input.held_ = e.kind == PointerEvent::Kind::Down;
        }
        events.clear();
        StepTap(input);
    }
    for (const auto& e : events) {
        input.pointer_ = e.screen;
        switch (e.kind) {
            case PointerEvent::Kind::Down: {
                input.held_ = true;
                captured_ = nullptr;
                // A copy: a layer may add or remove layers while it answers.
                const auto layers = layers_;
                for (const auto& entry : layers) {
                    if (std::find(layers_.begin(), layers_.end(), entry) == layers_.end()) continue;
                    if (entry.second->TakePress(e.screen)) {
                        captured_ = entry.second;
                        break;
                    }
                }
                if (!captured_) Down(e.screen);
                break;
            }
            case PointerEvent::Kind::Move:
                if (captured_)
                    captured_->PointerMoved(e.screen);
                else
                    Move(e.screen);
                break;
            case PointerEvent::Kind::Up:
                input.held_ = false;
                if (PointerLayer* layer = std::exchange(captured_, nullptr))
                    layer->PointerReleased(e.screen);
                else
                    Up(e.screen);
                break;
        }
    }
    bool back = std::exchange(input.backQueued_, false);
    if (back) {
        const auto layers = layers_;
        for (const auto& entry : layers) {
            if (std::find(layers_.begin(), layers_.end(), entry) == layers_.end()) continue;
            if (entry.second->TakeBack()) {
                back = false;
                break;
            }
        }
    }
    input.backDown_ = back;
}

void EventSystem::SlideTo(Slider& slider, Vec2 screen) {
    // Along the slider's own width, left to right.
    const SceneObject& o = slider.Owner();
    Vec2 size, pivot;
    rectOf(o, o.GetComponent<Image>(), size, pivot);
    if (size.x <= 0) return;
    const Vec3 world = ScreenToWorld(screen);
    const Vec3 local = o.InverseTransformPoint({world.x, world.y, o.Position().z});
    const float t = std::clamp((local.x + pivot.x * size.x) / size.x, 0.0f, 1.0f);
    slider.SetValue(slider.minValue + t * (slider.maxValue - slider.minValue));
}

void EventSystem::Down(Vec2 screen) {
    SceneObject* hit = HitTest(screen);
    pressed_ = hit;
    pressAt_ = screen;
    dragging_ = false;
    sliding_ = nullptr;
    if (SceneObject* s = upTo<Slider>(hit, [](const Slider&) { return true; }); s && interactable(*s)) {
        sliding_ = s->GetComponent<Slider>();
        dragTarget_ = nullptr;
    } else {
        dragTarget_ = upTo<EventTrigger>(hit, [](const EventTrigger& t) { return t.HandlesDrag(); });
    }
    if (auto* o = upTo<EventTrigger>(hit, [](const EventTrigger& t) { return !t.pointerDown.Empty(); }))
        o->GetComponent<EventTrigger>()->pointerDown.Invoke(Ref<SceneObject>(o));
    if (Slider* slider = sliding_.Get()) SlideTo(*slider, screen);
}

void EventSystem::Move(Vec2 screen) {
    if (Slider* slider = sliding_.Get()) {
        if (pressed_) SlideTo(*slider, screen);
        return;
    }
    SceneObject* target = dragTarget_.Get();
    if (!target || !pressed_) return;
    if (!dragging_) {
        if (std::hypot(screen.x - pressAt_.x, screen.y - pressAt_.y) < kDragThreshold) return;
        dragging_ = true;
        target->GetComponent<EventTrigger>()->beginDrag.Invoke(Ref<SceneObject>(target));
        target = dragTarget_.Get();
        if (!target) return;
    }
    if (auto* t = target->GetComponent<EventTrigger>()) t->drag.Invoke(Ref<SceneObject>(target));
}

void EventSystem::Up(Vec2 screen) {
    SceneObject* pressed = pressed_.Get();
    if (dragging_) {
        if (SceneObject* target = dragTarget_.Get())
            if (auto* t = target->GetComponent<EventTrigger>()) t->endDrag.Invoke(Ref<SceneObject>(target));
    }
    if (pressed)
        if (auto* o = upTo<EventTrigger>(pressed, [](const EventTrigger& t) { return !t.pointerUp.Empty(); }))
            o->GetComponent<EventTrigger>()->pointerUp.Invoke(Ref<SceneObject>(o));
    if (!dragging_ && pressed_ && !sliding_) {
        SceneObject* under = HitTest(screen);
        if (under && pressed_ && under->IsDescendantOf(*pressed_)) {
            if (auto* o = upTo<Button>(pressed_.Get(), [](const Button&) { return true; }); o && interactable(*o))
                o->GetComponent<Button>()->Press();
            if (pressed_)
                if (auto* o = upTo<Toggle>(pressed_.Get(), [](const Toggle&) { return true; }); o && interactable(*o))
                    o->GetComponent<Toggle>()->SetIsOn(!o->GetComponent<Toggle>()->IsOn());
            if (pressed_)
                if (auto* o = upTo<EventTrigger>(pressed_.Get(),
                                                 [](const EventTrigger& t) { return !t.pointerClick.Empty(); }))
                    o->GetComponent<EventTrigger>()->pointerClick.Invoke(Ref<SceneObject>(o));
            if (SceneObject* item = dragTarget_.Get(); item && pressed_) StartTap(*item, screen);
        }
    }
    pressed_ = nullptr;
    dragTarget_ = nullptr;
    sliding_ = nullptr;
    dragging_ = false;
}

void EventSystem::StartTap(SceneObject& item, Vec2 from) {
    auto* trigger = item.GetComponent<EventTrigger>();
    if (!trigger || !item.ActiveInHierarchy()) return;
    TapPlaces* places = nullptr;
    for (const EventBinding& b : trigger->beginDrag.bindings)
        if (SceneObject* owner = b.target.Get())
            if ((places = owner->GetComponent<TapPlaces>())) break;
    auto* behaviour = dynamic_cast<Behaviour*>(places);
    if (!behaviour) return;
    std::optional<TapRoute> route;
    GuardedCall(*behaviour, "TapRouteFor", [&] { route = places->TapRouteFor(item); });
    Camera* cam = MainCamera(engine_);
    if (!route || route->stops.empty() || !cam) return;
    Ref<SceneObject> held(&item);
    trigger->beginDrag.Invoke(held);
    if (!held) return;
    std::vector<Vec2> points;
    Vec2 at = from;
    for (const Vec3& stop : route->stops) {
        const Vec3 s = cam->WorldToScreenPoint(stop);
        const Vec2 to{s.x, s.y};
        for (int i = 1; i <= kTapLegFrames; ++i) {
            const float t = static_cast<float>(i) / kTapLegFrames;
            // Eased out: the item flies off and settles at its place.
            const float e = 1 - (1 - t) * (1 - t);
            points.push_back(at + (to - at) * e);
        }
        for (int i = 1; i < route->dwell; ++i) points.push_back(to);
        at = to;
    }
    tap_ = {held, std::move(points), 0, from};
}

void EventSystem::StepTap(InputState& input) {
    SceneObject* item = tap_.item.Get();
    auto* trigger = item ? item->GetComponent<EventTrigger>() : nullptr;
    if (!trigger) {
        tap_ = {};
        return;
    }
    if (tap_.next < tap_.points.size()) {
        input.pointer_ = tap_.points[tap_.next++];
        trigger->drag.Invoke(Ref<SceneObject>(item));
        return;
    }
    const Vec2 pointer = tap_.pointer;
    tap_ = {};
    trigger->endDrag.Invoke(Ref<SceneObject>(item));
    input.pointer_ = pointer;
}

}  // namespace fs
