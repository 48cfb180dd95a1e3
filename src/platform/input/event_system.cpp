#include "platform/input/event_system.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/input/touch_areas.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/message.h"
#include "platform/scene/pointer_target.h"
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

struct Answer {
    Component* component;
    PointerTarget* target;
};

/// The targets that answer `phase` for a press on `o`: for each kind of target, the nearest one
/// up the hierarchy that wants it (the first of a kind on an object speaks for that object), in
/// their order.
std::vector<Answer> answering(SceneObject* o, PointerPhase phase) {
    std::vector<Answer> out;
    std::vector<std::type_index> settled;
    for (; o; o = o->Parent()) {
        std::vector<std::type_index> seenHere;
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            auto* t = dynamic_cast<PointerTarget*>(&c);
            if (!t) continue;
            const std::type_index kind(typeid(c));
            if (std::find(seenHere.begin(), seenHere.end(), kind) != seenHere.end()) continue;
            seenHere.push_back(kind);
            if (std::find(settled.begin(), settled.end(), kind) != settled.end() || !t->WantsPointer(phase)) continue;
            settled.push_back(kind);
            out.push_back({&c, t});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Answer& a, const Answer& b) {
        return a.target->PointerOrder() < b.target->PointerOrder();
    });
    return out;
}

/// The nearest target that wants `phase` for a press on `o` and is not silenced, or null.
Component* nearest(SceneObject* o, PointerPhase phase) {
    auto all = answering(o, phase);
    if (all.empty()) return nullptr;
    const Answer& first = all.front();
    if (first.target->FollowsCanvasGroups() && !interactable(first.component->Owner())) return nullptr;
    return first.component;
}

/// Whether something up from `o` answers a press on it.
bool takesPresses(SceneObject* o) {
    for (const PointerPhase phase :
         {PointerPhase::Down, PointerPhase::Up, PointerPhase::Click, PointerPhase::Slide, PointerPhase::BeginDrag})
        if (nearest(o, phase)) return true;
    return false;
}

PointerTarget* targetOf(const Ref<Component>& c) { return dynamic_cast<PointerTarget*>(c.Get()); }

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
    const auto drawnAt = [this](Vec2 at) {
        const Vec3 world = ScreenToWorld(at);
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
    };
    SceneObject* top = drawnAt(screen);
    if (minTouch_ > 0 && !takesPresses(top))
        if (SceneObject* grown = GrownTouchAt(engine_, screen, minTouch_, drawnAt)) top = grown;
    return top;
}

void EventSystem::Process(InputState& input) {
    if (input.queue_.empty() && waiting_.empty() && !input.backQueued_ && !TapDragging()) {
        input.backDown_ = false;  // the usual frame: no finger, no back key
        return;
    }
    auto events = std::move(input.queue_);
    input.queue_.clear();
    if (!waiting_.empty()) {
        events.insert(events.begin(), waiting_.begin(), waiting_.end());
        waiting_.clear();
    }
    if (TapDragging()) {
        // The played drag owns the pointer: a finger landing meanwhile is not half a drag. It
        // is answered all the same: the played drag is finished at once, and the press (with
        // what follows it) waits for that.
        const auto press = std::find_if(events.begin(), events.end(),
                                        [](const PointerEvent& e) { return e.kind == PointerEvent::Kind::Down; });
        for (auto e = events.begin(); e != press; ++e) {
            tap_.pointer = e->screen;
            if (e->kind != PointerEvent::Kind::Move) input.held_ = e->kind == PointerEvent::Kind::Down;
        }
        if (press == events.end()) {
            events.clear();
            StepTap(input);
        } else {
            waiting_.assign(press, events.end());
            events.clear();
            HurryTap(input);
            if (!TapDragging()) events = std::exchange(waiting_, {});
        }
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

PointerAt EventSystem::At(const Component& target, Vec2 screen) {
    PointerAt at{screen, {}, {}};
    const SceneObject& o = target.Owner();
    Vec2 pivot;
    rectOf(o, o.GetComponent<Image>(), at.rectSize, pivot);
    if (at.rectSize.x <= 0 && at.rectSize.y <= 0) return at;
    // A rectangle squashed flat has no inside to map the point into.
    const Vec3 scale = o.LossyScale();
    if (!(std::abs(scale.x) > 0) || !(std::abs(scale.y) > 0)) return at;
    const Vec3 world = ScreenToWorld(screen);
    const Vec3 local = o.InverseTransformPoint({world.x, world.y, o.Position().z});
    if (at.rectSize.x > 0) at.inRect.x = (local.x + pivot.x * at.rectSize.x) / at.rectSize.x;
    if (at.rectSize.y > 0) at.inRect.y = (local.y + pivot.y * at.rectSize.y) / at.rectSize.y;
    return at;
}

void EventSystem::Tell(const Ref<Component>& target, PointerPhase phase, Vec2 screen) {
    if (PointerTarget* t = targetOf(target)) t->OnPointer(phase, At(*target, screen));
}

void EventSystem::Down(Vec2 screen) {
    SceneObject* hit = HitTest(screen);
    pressed_ = hit;
    pressAt_ = screen;
    dragging_ = false;
    sliding_ = nearest(hit, PointerPhase::Slide);
    dragTarget_ = sliding_ ? nullptr : nearest(hit, PointerPhase::BeginDrag);
    for (const Answer& a : answering(hit, PointerPhase::Down))
        Tell(Ref<Component>(a.component), PointerPhase::Down, screen);
    if (sliding_) Tell(sliding_, PointerPhase::Slide, screen);
}

void EventSystem::Move(Vec2 screen) {
    if (sliding_) {
        if (pressed_) Tell(sliding_, PointerPhase::Slide, screen);
        return;
    }
    if (!dragTarget_ || !pressed_) return;
    if (!dragging_) {
        if (std::hypot(screen.x - pressAt_.x, screen.y - pressAt_.y) < kDragThreshold) return;
        dragging_ = true;
        Tell(dragTarget_, PointerPhase::BeginDrag, screen);
        if (!dragTarget_) return;
    }
    Tell(dragTarget_, PointerPhase::Drag, screen);
}

void EventSystem::Up(Vec2 screen) {
    if (dragging_) Tell(dragTarget_, PointerPhase::EndDrag, screen);
    if (SceneObject* pressed = pressed_.Get())
        for (const Answer& a : answering(pressed, PointerPhase::Up))
            Tell(Ref<Component>(a.component), PointerPhase::Up, screen);
    if (!dragging_ && pressed_ && !sliding_) {
        SceneObject* under = HitTest(screen);
        if (under && pressed_ && under->IsDescendantOf(*pressed_)) {
            // Each answers in turn while the object pressed is still there; one may remove the next.
            std::vector<Ref<Component>> clicked;
            for (const Answer& a : answering(pressed_.Get(), PointerPhase::Click)) clicked.emplace_back(a.component);
            for (const Ref<Component>& c : clicked) {
                if (!pressed_ || !c) continue;
                if (targetOf(c)->FollowsCanvasGroups() && !interactable(c->Owner())) continue;
                Tell(c, PointerPhase::Click, screen);
            }
            if (Component* trigger = dragTarget_.Get(); trigger && pressed_) StartTap(trigger->Owner(), screen);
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

void EventSystem::HurryTap(InputState& input) {
    // Every drag event but the last now; the last, and the end-drag, in the next frame, once
    // the world has settled what this frame's events did (a pimple taken is gone only then).
    while (TapDragging() && tap_.next + 1 < tap_.points.size()) StepTap(input);
    if (!TapDragging() || tap_.hurried) {
        while (TapDragging()) StepTap(input);
        return;
    }
    tap_.hurried = true;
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
