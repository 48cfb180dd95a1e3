#pragma once
// What scene objects, behaviours and components ask of the world they live in: the frame and
// its clocks, random numbers, the scenes, the platform's services, and the scheduling of
// delayed calls and timed sequences, each with its owner. The engine is the one world; the
// layers below it (input, the draw list) reach it through this interface only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/behaviour.h"

namespace fs {

class Behaviour;
class Component;
class EventSystem;
class InputState;
class PlatformServices;
class Scene;
class World;
class SceneObject;

/// A per-frame system (the tween runner, …), stepped after the sequences.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Step(float gameDt, float realDt) = 0;
    /// Seconds of real time until a step has something to do that frames left out would miss;
    /// 0: every frame counts (the safe answer), infinity: nothing is due.
    virtual double NextDue() const { return 0; }
    /// Called when an object is destroyed, so the system can drop what belongs to it.
    virtual void OnObjectDestroyed(const SceneObject&) {}
};

/// Marks the current thread as building a detached scene off the main thread while alive:
/// components made there that ask for frames get them once their scene is added.
class OffThreadBuild {
public:
    OffThreadBuild();
    ~OffThreadBuild();
    OffThreadBuild(const OffThreadBuild&) = delete;
    OffThreadBuild& operator=(const OffThreadBuild&) = delete;
    static bool Active();
};

/// The world `object` lives in: its scene's once that is added to one, else (an object of a
/// scene still being built) the running one; null when there is none.
World* WorldOf(const SceneObject& object);
/// The world of `component`'s object (the running one before it is attached to one).
World* WorldOf(const Component& component);
/// WorldOf(component), which must exist (throws as World::Current does when none runs).
World& TheWorld(const Component& component);

class World {
public:
    /// The world of the running engine (the newest alive); throws when there is none. Scene
    /// code asks its object's world (WorldOf) instead.
    static World& Current();
    static bool HasCurrent();

    // ---- Frame and time ------------------------------------------------------------------
    virtual long long FrameCount() const = 0;
    /// Seconds of game time (scaled) and of real time since start.
    virtual double GameClock() const = 0;
    virtual double RealClock() const = 0;
    /// Uniform in [min, maxExclusive); min when the range is empty.
    virtual int RandomRange(int min, int maxExclusive) = 0;
    /// Uniform in [min, max], both included.
    virtual float RandomRange(float min, float max) = 0;

    // ---- Scenes ----------------------------------------------------------------------
    /// The scene new objects go into (the last one loaded single).
    virtual Scene& ActiveScene() = 0;
    /// Loaded scenes, oldest first (the keep-across-loads scene is not among them).
    virtual const std::vector<std::unique_ptr<Scene>>& Scenes() const = 0;
    virtual Scene& KeptScene() = 0;
    /// Visits every object of the loaded scenes and the kept scene, depth first.
    virtual void ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive = true) = 0;
    /// The first active object with this name, or a path of names ("Canvas/Bag").
    virtual SceneObject* Find(std::string_view nameOrPath) = 0;
    /// Every component of type T on active objects, in scene and hierarchy order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachObject(
            [&](SceneObject& o) {
                if (!includeInactive && !o.ActiveInHierarchy()) return;
                for (auto* t : o.GetComponents<T>()) out.push_back(t);
            },
            includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType() {
        auto all = FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }

    // ---- Platform ----------------------------------------------------------------------
    virtual PlatformServices& Services() = 0;
    /// Screen size in pixels (the back end sets it).
    virtual Vec2 ScreenSize() const = 0;
    virtual InputState& Input() = 0;
    /// The pointer's routing through its layers (input/event_system.h).
    virtual EventSystem& Events() = 0;

    // ---- Work with an owner -------------------------------------------------------------
    /// Puts an awake behaviour on the frame's lists (Start, Update, OnGUI) once.
    virtual void Register(Behaviour& b) = 0;
    /// Takes a behaviour that is going off the update list (from its destructor).
    virtual void Unlist(Behaviour& b) = 0;
    /// Runs operation `name` of `owner` after `delay` seconds of game time, then every `rate`
    /// seconds (rate < 0: once); dropped when the owner goes.
    virtual void ScheduleCall(Behaviour& owner, std::string_view name, float delay, float rate) = 0;
    /// Cancels `owner`'s delayed calls of `name` (empty: all of them).
    virtual void CancelCalls(const Behaviour& owner, std::string_view name) = 0;
    virtual bool HasCalls(const Behaviour& owner, std::string_view name) const = 0;
    /// Runs the first step of `sequence` now, the rest once per frame while `owner` lives.
    virtual SequenceId AddSequence(Behaviour& owner, Sequence sequence) = 0;
    virtual void StopSequence(SequenceId id) = 0;
    virtual void StopSequences(const Behaviour& owner) = 0;
    /// Steps `c` every frame from now on (Component::StepEveryFrame).
    virtual void StepEveryFrame(Component& c) = 0;

    // ---- Systems ---------------------------------------------------------------------
    /// This world's one T, made on first use (with the world when T takes one).
    template <class T>
    T& System() {
        for (auto& s : SystemList())
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        std::unique_ptr<T> owned;
        if constexpr (std::is_constructible_v<T, World&>)
            owned = std::make_unique<T>(*this);
        else
            owned = std::make_unique<T>();
        return static_cast<T&>(AddSystem(std::move(owned)));
    }

protected:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    virtual const std::vector<std::unique_ptr<FrameSystem>>& SystemList() const = 0;
    /// Keeps `system` for the world's life; returns it.
    virtual FrameSystem& AddSystem(std::unique_ptr<FrameSystem> system) = 0;

private:
    World* previous_ = nullptr;
};

}  // namespace fs
