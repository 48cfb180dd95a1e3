/*
 * Runs the timed and event-driven side of the scene components: fades, keyframe poses, particles,
 * sound timing, pointer controls and camera mapping. A starting call such as Play or Emit stores
 * state and calls StepEveryFrame; StepFrame then advances that state and returns whether work
 * remains. StepDue, where overridden, gives the time until a step matters, so it has to agree with
 * what StepFrame would do. Sound calls also notify the world's services, and controls store their
 * new value before raising their event.
 */
#include "platform/scene/components.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/services/platform_services.h"

namespace fs {

// ---- RectTransform -------------------------------------------------------------------

Vec2 RectTransform::AnchoredPosition() const {
    const Vec3 p = Owner().LocalPosition();
    return {p.x, p.y};
}

// Keeps the current z, because the anchored position covers x and y alone and must not move the
// object in depth.
void RectTransform::SetAnchoredPosition(Vec2 p) {
    const Vec3 cur = Owner().LocalPosition();
    Owner().SetLocalPosition({p.x, p.y, cur.z});
}

// ---- Image ---------------------------------------------------------------------------

void Image::SetNativeSize() {
    if (!sprite) return;
    auto* rect = Owner().GetComponent<RectTransform>();
    if (!rect) rect = &Owner().AddComponent<RectTransform>();
    rect->sizeDelta = {sprite->width, sprite->height};
}

void Image::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Applies the alpha at once and cancels a running fade; this also keeps a zero length out of
    // the division in StepFrame.
    if (duration <= 0) {
        renderedAlpha = alpha;
        fadeLeft_ = 0;
        return;
    }
    // Starting from the alpha now rendered lets a fade that interrupts another continue without a
    // jump.
    fadeFrom_ = renderedAlpha;
    fadeTo_ = alpha;
    fadeLength_ = duration;
    fadeLeft_ = duration;
    fadeReal_ = ignoreTimeScale;
    StepEveryFrame();
}

bool Image::StepFrame(float gameDt, float realDt) {
    if (fadeLeft_ <= 0) return false;
    fadeLeft_ -= fadeReal_ ? realDt : gameDt;
    if (fadeLeft_ <= 0) {
        fadeLeft_ = 0;
        renderedAlpha = fadeTo_;
        return false;
    }
    // Fading from 1 to 0 over 2 s with 0.5 s left gives t = 0.75 and an alpha of 0.25.
    const float t = 1 - fadeLeft_ / fadeLength_;
    renderedAlpha = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    return true;
}

// ---- Animator ------------------------------------------------------------------------

void Animator::OnAttached() {
    if (!defaultState.empty()) current_ = defaultState;
    StepEveryFrame();
}

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) {
    auto it = states.find(state);
    if (it == states.end()) {
        DebugLog::Log("Animator on " + Owner().Path() + ": no state '" + state + "'");
        return;
    }
    current_ = state;
    // The start is a fraction of the state's length: 0.5 of a 2 s state begins at 1 s. Sampling
    // right away shows the new pose before the next frame step.
    time_ = normalizedTime * it->second.length;
    Sample();
    StepEveryFrame();
}

namespace {
// Interpolates one property, skipping keys that don't carry it, and returns nothing when none
// does, so the caller leaves that property alone. Keys must be in ascending time order: `before`
// ends as the last at or before t, `after` as the first at or after it. Outside the keyed range
// the nearest key's value holds.
template <class T, class Get>
std::optional<T> sampleKeys(const std::vector<AnimationKey>& keys, float t, Get get) {
    const AnimationKey* before = nullptr;
    const AnimationKey* after = nullptr;
    for (auto& k : keys) {
        if (!get(k)) continue;
        if (k.time <= t) before = &k;
        if (k.time >= t && !after) after = &k;
    }
    if (!before && !after) return std::nullopt;
    if (!before) return *get(*after);
    // Keys sharing one time would divide by zero below; at that time the last of them wins.
    if (!after || after == before || after->time <= before->time) return *get(*before);
    // With values 10 at 1 s and 20 at 3 s, t = 1.5 gives u = 0.25 and a result of 12.5.
    const float u = (t - before->time) / (after->time - before->time);
    const T a = *get(*before), b = *get(*after);
    if constexpr (std::is_same_v<T, float>)
        return a + (b - a) * u;
    else
        return Vec3::Lerp(a, b, u);
}
}  // namespace

bool Animator::StepFrame(float gameDt, float) {
    if (!enabled || current_.empty()) return true;  // waits to be enabled or played
    time_ += gameDt;
    Sample();
    return true;
}

double Animator::StepDue() const {
    // A state played to its end holds its last pose: frames left out would sample it again.
    const auto it = states.find(current_);
    if (!enabled || it == states.end()) return std::numeric_limits<double>::infinity();
    const AnimationState& s = it->second;
    // The frame that crosses the end is still due, since time_ is below the length before it; its
    // sample clamps to the final pose.
    return s.loop || time_ < s.length ? 0 : std::numeric_limits<double>::infinity();
}

void Animator::Sample() {
    auto it = states.find(current_);
    if (it == states.end()) return;
    const AnimationState& s = it->second;
    float t = time_;
    // At 5 s, a 2 s state samples at 1 s when looping and at 2 s otherwise. A zero length skips
    // this, as fmod by zero gives NaN.
    if (s.length > 0) t = s.loop ? std::fmod(time_, s.length) : std::min(time_, s.length);
    SceneObject& o = Owner();
    if (auto p = sampleKeys<Vec3>(s.keys, t, [](const AnimationKey& k) { return k.localPosition; }))
        o.SetLocalPosition(*p);
    if (auto sc = sampleKeys<Vec3>(s.keys, t, [](const AnimationKey& k) { return k.localScale; })) o.SetLocalScale(*sc);
    if (auto r = sampleKeys<float>(s.keys, t, [](const AnimationKey& k) { return k.rotationZ; }))
        o.SetLocalRotation(Quat::Euler(0, 0, *r));
    // Writes the image's own colour alpha, not renderedAlpha, so an animation and a cross-fade
    // don't overwrite each other.
    if (auto a = sampleKeys<float>(s.keys, t, [](const AnimationKey& k) { return k.alpha; }))
        if (auto* img = o.GetComponent<Image>()) img->color.a = *a;
}

// ---- ParticleSystem ------------------------------------------------------------------

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    emitted_ += count;
    auto& e = TheWorld(*this);
    const Vec3 origin = Owner().Position();
    for (int i = 0; i < count; ++i) {
        const float angle = e.RandomRange(0.0f, 2 * std::numbers::pi_v<float>);
        const float v = speed * e.RandomRange(0.4f, 1.0f);
        particles_.push_back({origin, {std::cos(angle) * v, std::sin(angle) * v, 0}, 0});
    }
    // A burst far beyond what can be seen keeps only the newest.
    constexpr std::size_t maxAlive = 2000;
    // New particles are appended, so the oldest are at the front: 1990 alive plus a burst of 50
    // drops the first 40. emitted_ still counts them.
    if (particles_.size() > maxAlive)
        particles_.erase(particles_.begin(), particles_.begin() + static_cast<long>(particles_.size() - maxAlive));
    StepEveryFrame();
}

bool ParticleSystem::StepFrame(float dt, float) {
    for (auto& p : particles_) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
        // Drag takes a share of the speed, 3% for a 0.02 s frame. The cap makes a very long frame
        // stop the particle instead of reversing it.
        p.velocity = p.velocity * (1 - std::min(1.0f, 1.5f * dt));
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    return !particles_.empty();
}

// ---- AudioSource ---------------------------------------------------------------------

void AudioSource::OnActivated() {
    // A clip still marked as playing is not restarted when the object becomes active again.
    if (playOnAwake && clip && !playing_) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    ++plays_;
    StepEveryFrame();
    if (World* w = WorldOf(*this)) w->Services().OnPlay(*this, *clip, false);
}

void AudioSource::PlayOneShot(const ClipRef& c, float /*volumeScale*/) {
    if (!c) return;
    ++plays_;
    // A clip without length is counted and announced but not tracked, so it doesn't make IsPlaying
    // true.
    if (c->length > 0) {
        oneShots_.push_back(c->length);
        StepEveryFrame();
    }
    if (World* w = WorldOf(*this)) w->Services().OnPlay(*this, *c, true);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    TheWorld(*this).Services().OnPause(*this, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    TheWorld(*this).Services().OnPause(*this, false);
}

void AudioSource::Stop() {
    // A paused clip still has playing_ set, so Stop ends it as well.
    if (!playing_ && oneShots_.empty()) return;
    playing_ = paused_ = false;
    time_ = 0;
    oneShots_.clear();
    TheWorld(*this).Services().OnStop(*this);
}

bool AudioSource::StepFrame(float, float realDt) {
    // One-shots count down before the paused check, so Pause holds the source's own clip and not
    // them.
    for (float& left : oneShots_) left -= realDt;
    std::erase_if(oneShots_, [](float left) { return left <= 0; });
    const bool more = !oneShots_.empty();
    if (!playing_ || !clip) return more;
    if (paused_) return true;
    time_ += realDt;
    if (time_ >= clip->length) {
        // Wrapping keeps the overshoot: 2.1 s into a 2 s loop becomes 0.1 s. A looping clip of
        // zero length ends instead.
        if (loop && clip->length > 0) {
            time_ = std::fmod(time_, clip->length);
        } else {
            playing_ = false;
            time_ = 0;
            return more;
        }
    }
    return true;
}

double AudioSource::StepDue() const {
    // A looping clip only counts its time round; what ends is due when it ends.
    double due = std::numeric_limits<double>::infinity();
    // The earliest end decides: one-shots with 0.5 s and 2 s left and a clip with 1.2 s left give
    // 0.5.
    for (const float left : oneShots_) due = std::min(due, static_cast<double>(left));
    if (playing_ && clip && !paused_ && (!loop || clip->length <= 0))
        due = std::min(due, static_cast<double>(clip->length - time_));
    return std::max(due, 0.0);
}

// ---- Slider, Toggle, Button ----------------------------------------------------------

void Slider::SetValue(float v) {
    // Clamping before comparing keeps a drag past the end from raising the event repeatedly.
    // std::clamp requires minValue not to exceed maxValue.
    v = std::clamp(v, minValue, maxValue);
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = std::clamp(v, minValue, maxValue); }

void Slider::OnPointer(PointerPhase phase, const PointerAt& at) {
    // Along the slider's own width, left to right.
    if (phase != PointerPhase::Slide || at.rectSize.x <= 0) return;
    // On a slider from 10 to 20, a pointer a quarter of the way along sets 12.5.
    SetValue(minValue + std::clamp(at.inRect.x, 0.0f, 1.0f) * (maxValue - minValue));
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(isOn_);
}

void Button::Press() {
    if (interactable) onClick.Invoke();
}

// ---- Camera --------------------------------------------------------------------------

float Camera::Aspect() const {
    const Vec2 s = TheWorld(*this).ScreenSize();
    return s.y > 0 ? s.x / s.y : 16.0f / 9.0f;
}

// Offsets from the screen centre are scaled to the view size. With orthographicSize 5 on a 1000 by
// 500 screen the view is 20 by 10 units, so pixel x = 750 lies 5 units right of the camera.
// Without a screen size the point falls on the camera's centre.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 size = TheWorld(*this).ScreenSize();
    const float h = orthographicSize * 2, w = h * Aspect();
    const Vec3 c = Owner().Position();
    const float sx = size.x > 0 ? screen.x / size.x : 0.5f;
    const float sy = size.y > 0 ? screen.y / size.y : 0.5f;
    return {c.x + (sx - 0.5f) * w, c.y + (sy - 0.5f) * h, c.z + screen.z};
}

// An object with the expected name but no Camera also falls through to the search by type.
Camera* MainCamera(World& engine) {
    if (SceneObject* o = engine.Find("Main Camera"))
        if (auto* c = o->GetComponent<Camera>()) return c;
    return engine.FindObjectOfType<Camera>();
}

// Inverse of ScreenToWorldPoint: the same view size, with z returned as the distance from the
// camera.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 size = TheWorld(*this).ScreenSize();
    const float h = orthographicSize * 2, w = h * Aspect();
    const Vec3 c = Owner().Position();
    return {((world.x - c.x) / w + 0.5f) * size.x, ((world.y - c.y) / h + 0.5f) * size.y, world.z - c.z};
}

bool EventTrigger::WantsPointer(PointerPhase phase) const {
    switch (phase) {
        case PointerPhase::Down: return !pointerDown.Empty();
        case PointerPhase::Up: return !pointerUp.Empty();
        case PointerPhase::Click: return !pointerClick.Empty();
        case PointerPhase::BeginDrag:
        case PointerPhase::Drag:
        case PointerPhase::EndDrag: return HandlesDrag();
        case PointerPhase::Slide: return false;
    }
    return false;
}

void EventTrigger::OnPointer(PointerPhase phase, const PointerAt&) {
    EventList* list = nullptr;
    switch (phase) {
        case PointerPhase::Down: list = &pointerDown; break;
        case PointerPhase::Up: list = &pointerUp; break;
        case PointerPhase::Click: list = &pointerClick; break;
        case PointerPhase::BeginDrag: list = &beginDrag; break;
        case PointerPhase::Drag: list = &drag; break;
        case PointerPhase::EndDrag: list = &endDrag; break;
        case PointerPhase::Slide: return;
    }
    // Passes the trigger's own object as the event value, which dynamic bindings and code
    // listeners receive.
    list->Invoke(Ref<SceneObject>(&Owner()));
}

}  // namespace fs
