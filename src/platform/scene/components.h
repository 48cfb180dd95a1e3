#pragma once
// The engine's components: data the game reads and writes, which the back ends draw and play.

#include <boost/describe.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/assets.h"
#include "platform/scene/events.h"
#include "platform/scene/pointer_target.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"

namespace fs {

/// Layout rectangle: size and pivot in canvas units; the anchored position is the object's
/// local x and y (anchors at the parent's centre).
class RectTransform final : public Component {
public:
    FS_COMPONENT_TYPE()
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    BOOST_DESCRIBE_CLASS(RectTransform, (), (sizeDelta, pivot), (), ())
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
BOOST_DESCRIBE_ENUM(FillMethod, Horizontal, Vertical, Radial360)

class Image final : public Component {
public:
    FS_COMPONENT_TYPE()
    SpriteRef sprite;
    Color color;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;
    /// Alpha of cross-fades, applied on top of the colour.
    float renderedAlpha = 1;

    /// Sets the layout rectangle (added if missing) to the sprite's own size.
    void SetNativeSize();
    /// Starts a cross-fade of the rendered alpha; with ignoreTimeScale it runs on real time.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool StepFrame(float gameDt, float realDt) override;

    BOOST_DESCRIBE_CLASS(Image, (), (sprite, color, fillAmount, fillMethod, raycastTarget), (), ())
private:
    float fadeFrom_ = 1, fadeTo_ = 1, fadeLeft_ = 0, fadeLength_ = 0;
    bool fadeReal_ = false;
};

class Text final : public Component {
public:
    FS_COMPONENT_TYPE()
    std::string text;
    Color color{0, 0, 0, 1};
    float fontSize = 36;  // canvas units
    BOOST_DESCRIBE_CLASS(Text, (), (text, color, fontSize), (), ())
};

class CanvasGroup final : public Component {
public:
    FS_COMPONENT_TYPE()
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    BOOST_DESCRIBE_CLASS(CanvasGroup, (), (alpha, interactable, blocksRaycasts), (), ())
};

/// One keyframe of an animation state; each property is optional.
struct AnimationKey {
    float time = 0;
    std::optional<Vec3> localPosition, localScale;
    std::optional<float> rotationZ, alpha;
};
struct AnimationState {
    float length = 1;
    bool loop = false;
    std::vector<AnimationKey> keys;
};
BOOST_DESCRIBE_STRUCT(AnimationKey, (), (time, localPosition, localScale, rotationZ, alpha))
BOOST_DESCRIBE_STRUCT(AnimationState, (), (length, loop, keys))

/// Animation controller: plays named states (keyframe clips of scene data) while enabled.
class Animator final : public Component {
public:
    FS_COMPONENT_TYPE()
    bool enabled = true;
    std::map<std::string, AnimationState> states;
    std::string defaultState;

    /// Plays `state` from normalised time `normalizedTime`; an unknown state is logged.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return time_; }
    bool StepFrame(float gameDt, float realDt) override;
    double StepDue() const override;

    BOOST_DESCRIBE_CLASS(Animator, (), (enabled, states, defaultState), (), ())
private:
    void OnAttached() override;
    void Sample();
    std::string current_;
    float time_ = 0;
};

/// Particle effect: bursts of small pictures that fly out and fade.
class ParticleSystem final : public Component {
public:
    FS_COMPONENT_TYPE()
    SpriteRef sprite;
    Color color{1, 0.9f, 0.3f, 1};
    float lifetime = 1;  // seconds
    float speed = 3;     // world units per second
    float size = 0.3f;   // world units
    int burst = 20;      // emitted by Play

    struct Particle {
        Vec3 position, velocity;
        float age = 0;
    };
    void Emit(int count);
    void Play() { Emit(burst); }
    void Stop() { particles_.clear(); }
    bool IsAlive() const { return !particles_.empty(); }
    /// Every particle emitted since the object was made.
    long long EmittedCount() const { return emitted_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    bool StepFrame(float gameDt, float realDt) override;

    BOOST_DESCRIBE_CLASS(ParticleSystem, (), (sprite, color, lifetime, speed, size, burst), (), ())
private:
    std::vector<Particle> particles_;
    long long emitted_ = 0;
};

class AudioSource final : public Component {
public:
    FS_COMPONENT_TYPE()
    ClipRef clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    /// Plays `c` once on top of whatever this source plays. It counts as playing until it
    /// ends, and Stop ends it too.
    void PlayOneShot(const ClipRef& c, float volumeScale = 1);
    void Pause();
    void UnPause();
    /// Stops the source's own clip and every one-shot on it.
    void Stop();
    /// True while the source's own clip (not paused) or a one-shot on it sounds.
    bool IsPlaying() const { return (playing_ && !paused_) || !oneShots_.empty(); }
    float Time() const { return time_; }
    bool StepFrame(float gameDt, float realDt) override;
    double StepDue() const override;
    /// Every start of a clip on this source (Play and PlayOneShot), for tests and recordings.
    long long PlayCount() const { return plays_; }

    BOOST_DESCRIBE_CLASS(AudioSource, (), (clip, volume, mute, loop, playOnAwake), (), ())
private:
    void OnActivated() override;
    bool playing_ = false, paused_ = false;
    float time_ = 0;
    long long plays_ = 0;
    std::vector<float> oneShots_;  // seconds left of each one-shot still sounding
};

/// A value between minValue and maxValue, set by a press and drag along the object's width.
class Slider final : public Component, public PointerTarget {
public:
    FS_COMPONENT_TYPE()
    float minValue = 0, maxValue = 1;
    EventList onValueChanged;
    float Value() const { return value_; }
    /// Clamps and stores the value; raises onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    bool WantsPointer(PointerPhase phase) const override { return phase == PointerPhase::Slide; }
    void OnPointer(PointerPhase phase, const PointerAt& at) override;
    BOOST_DESCRIBE_CLASS(Slider, (), (minValue, maxValue, onValueChanged), (), (value_))
private:
    float value_ = 0;
};

/// Flipped by a click.
class Toggle final : public Component, public PointerTarget {
public:
    FS_COMPONENT_TYPE()
    EventList onValueChanged;
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    bool WantsPointer(PointerPhase phase) const override { return phase == PointerPhase::Click; }
    void OnPointer(PointerPhase phase, const PointerAt&) override {
        if (phase == PointerPhase::Click) SetIsOn(!IsOn());
    }
    int PointerOrder() const override { return 1; }  // after a button on the same click
    BOOST_DESCRIBE_CLASS(Toggle, (), (onValueChanged), (), (isOn_))
private:
    bool isOn_ = true;
};

/// Pressed by a click.
class Button final : public Component, public PointerTarget {
public:
    FS_COMPONENT_TYPE()
    bool interactable = true;
    EventList onClick;
    /// A press as the player makes it (ignored while not interactable).
    void Press();
    bool WantsPointer(PointerPhase phase) const override { return phase == PointerPhase::Click; }
    void OnPointer(PointerPhase phase, const PointerAt&) override {
        if (phase == PointerPhase::Click) Press();
    }
    BOOST_DESCRIBE_CLASS(Button, (), (interactable, onClick), (), ())
};

/// Pointer events of an object bound in scene data: press, release, click, drags.
/// Canvas groups do not silence it; a press that drags its object gives no click.
class EventTrigger final : public Component, public PointerTarget {
public:
    FS_COMPONENT_TYPE()
    EventList pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag;
    bool HandlesDrag() const { return !beginDrag.Empty() || !drag.Empty() || !endDrag.Empty(); }
    /// A phase it has listeners for (a drag's phases all go to the trigger that has any of them).
    bool WantsPointer(PointerPhase phase) const override;
    void OnPointer(PointerPhase phase, const PointerAt& at) override;
    bool FollowsCanvasGroups() const override { return false; }
    int PointerOrder() const override { return 2; }  // after a button and a toggle on the same click
    BOOST_DESCRIBE_CLASS(EventTrigger, (), (pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag), (), ())
};

/// Orthographic camera looking down +z.
class Camera final : public Component {
public:
    FS_COMPONENT_TYPE()
    float orthographicSize = 5;  // half the view height, world units
    Color backgroundColor{0.55f, 0.8f, 0.95f, 1};

    /// Screen pixels (origin bottom left) plus a distance in front of the camera, to world.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float Aspect() const;
    BOOST_DESCRIBE_CLASS(Camera, (), (orthographicSize, backgroundColor), (), ())
};

class World;
/// The camera the player looks through: the "Main Camera" object's, else the first camera;
/// null when the scenes have none.
Camera* MainCamera(World& engine);

/// Registers the engine's components with the type registry (once; platform/data).
void RegisterEngineTypes();

}  // namespace fs
