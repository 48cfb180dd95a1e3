#pragma once
// The engine: owns the scenes and runs the frame loop. One engine is current at a time
// (Engine::Current()); game code reaches the one its objects live in (EngineOf) for time,
// random numbers, scenes and services.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/post.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/services/input.h"
#include "platform/services/platform_clock.h"
#include "platform/services/platform_services.h"

namespace fs {

class EventSystem;
class SceneFileLoader;

namespace detail {
std::size_t NextLocalIndex();
template <class T>
std::size_t LocalIndex() {
    static const std::size_t index = NextLocalIndex();
    return index;
}
}  // namespace detail

class Engine final : public World {
public:
    /// Makes this engine current. `services` (URL opener, quit, audio, …) come from whoever
    /// builds the engine: a back end's, or the headless recording (headless/recording_services.h);
    /// null: services that do nothing.
    explicit Engine(std::unique_ptr<PlatformServices> services = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // ---- Frame loop ------------------------------------------------------------------
    /// Runs one frame of `dt` seconds of real time (the game clock advances by dt · timeScale).
    void Step(float dt);
    long long FrameCount() const override { return frame_; }
    /// Seconds of real time until a frame has something timed to do: a delayed call, a
    /// sequence's wait, a sound's end, a per-frame system's work (tweens, the ads SDK's
    /// timers); 0 while anything needs every frame (a fade, an animation, a pending start,
    /// load or posted work, a held pointer, queued input, a quit the next frame ends the run
    /// on); infinity when nothing is due.
    /// Updates and OnGUI are not counted: a back end that lets frames out also watches the
    /// picture they make.
    double NextDue() const;
    /// Moves the clocks on by up to `realSeconds` without running a frame, as frames in which
    /// nothing was due would have, never past NextDue(); components that step (a looping
    /// sound) take the time as one step. Returns the seconds skipped.
    double SkipIdle(double realSeconds);

    // ---- Time ------------------------------------------------------------------------
    float DeltaTime() const { return dt_ * timeScale_; }
    float UnscaledDeltaTime() const { return dt_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    /// Seconds of game time since start (scaled).
    float GameTime() const { return static_cast<float>(gameTime_); }
    double GameClock() const override { return gameTime_; }
    double RealClock() const override { return realTime_; }
    /// Seconds of real time since start.
    float RealTime() const { return static_cast<float>(realTime_); }

    // ---- Random numbers ---------------------------------------------------------------
    void Seed(std::uint32_t seed) { rng_.seed(seed); }
    /// Uniform in [min, maxExclusive); min when the range is empty.
    int RandomRange(int min, int maxExclusive) override;
    /// Uniform in [min, max], both included.
    float RandomRange(float min, float max) override;

    // ---- Main-thread queue ------------------------------------------------------------
    /// Queues `work` of `owner` (WorkOwner{} for work nobody owns); it runs at the start of
    /// the next frame unless the owner is gone by then. Any thread, but other threads should
    /// keep a PostTarget rather than the engine, which may be gone when they post.
    bool Post(const WorkOwner& owner, Work work) { return posted_->Post(owner, std::move(work)); }
    /// A handle other threads keep to post here; posts refused once this engine is gone.
    PostTarget Target() const { return PostTarget(posted_); }
    /// The clock of services that stand for the outside world (see platform_clock.h): the
    /// platform's own when it has one (the desktop's wall time), else this engine's real-time
    /// clock, advanced at the start of each frame. Lives as long as the engine.
    PlatformClock& OutsideClock();

    // ---- Services per engine -----------------------------------------------------------
    /// This engine's one T, made (default-constructed) on first use and destroyed with the
    /// engine, after its scenes, in the reverse order of making. For the framework's
    /// long-lived services and static instances: a new engine has new ones.
    template <class T>
    T& Local() {
        const std::size_t i = detail::LocalIndex<T>();
        if (i < locals_.size() && locals_[i]) return *static_cast<T*>(locals_[i].get());
        auto made = std::make_shared<T>();
        T& ref = *made;
        if (locals_.size() <= i) locals_.resize(i + 1);
        locals_[i] = std::move(made);
        localOrder_.push_back(i);
        return ref;
    }
    /// This engine's T if it was made, else null.
    template <class T>
    T* FindLocal() const {
        const std::size_t i = detail::LocalIndex<T>();
        return i < locals_.size() ? static_cast<T*>(locals_[i].get()) : nullptr;
    }

    // ---- Scenes ----------------------------------------------------------------------
    /// The scene new objects go into (the last one loaded single).
    Scene& ActiveScene() override;
    /// Loaded scenes, oldest first (the keep-across-loads scene is not among them).
    const std::vector<std::unique_ptr<Scene>>& Scenes() const override { return scenes_; }
    Scene& KeptScene() override { return *kept_; }
    /// Adds `scene` as loaded (single: replaces every loaded scene) and starts its objects.
    Scene& AddScene(std::unique_ptr<Scene> scene, bool additive);
    void DontDestroyOnLoad(SceneObject& object);

    // ---- Objects ---------------------------------------------------------------------
    /// A new empty root object in the active scene.
    SceneObject& CreateObject(std::string name);
    /// A copy of `original` with its children, components and behaviours; references inside
    /// the copied hierarchy point at the copies. Placed under `parent` (or as a root).
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    /// Destroys the object with its children at the end of the frame.
    void Destroy(SceneObject& object);
    /// Destroys one component at the end of the frame.
    void Destroy(Component& component);
    /// Destroys at once (used for scene unloads and surplus copies made during loading).
    void DestroyImmediate(SceneObject& object);

    /// The first active object with this name, or a path of names ("Canvas/Bag").
    SceneObject* Find(std::string_view nameOrPath) override;
    SceneObject* FindWithTag(std::string_view tag);
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
    using World::FindObjectOfType;
    using World::FindObjectsOfType;
    /// Visits every object of the loaded scenes and the kept scene, depth first.
    void ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive = true) override;

    // ---- Systems, input and services ---------------------------------------------------
    using World::System;
    InputState& Input() override { return input_; }
    PlatformServices& Services() override { return *services_; }
    /// Screen size in pixels (the back end sets it).
    Vec2 ScreenSize() const override { return screen_; }
    void SetScreenSize(Vec2 s) { screen_ = s; }
    /// The scene loader (files under assets/scenes/).
    SceneFileLoader& Loader();
    EventSystem& Events() override { return *events_; }

private:
    friend class Behaviour;
    friend class SceneObject;
    friend class EventSystem;
    friend class Component;

    struct DelayedCall {
        Ref<Behaviour> owner;
        std::string name;
        double due = 0;
        float rate = -1;  // < 0: once
        bool cancelled = false;
    };
    struct RunningSequence {
        Ref<Behaviour> owner;
        Sequence sequence;
        std::uint64_t id = 0;
    };

    void Register(Behaviour& b) override;
    void Unlist(Behaviour& b) override;
    void ScheduleCall(Behaviour& owner, std::string_view name, float delay, float rate) override;
    void CancelCalls(const Behaviour& owner, std::string_view name) override;
    bool HasCalls(const Behaviour& owner, std::string_view name) const override;
    SequenceId AddSequence(Behaviour& owner, Sequence s) override;
    void StopSequence(SequenceId id) override;
    void StopSequences(const Behaviour& owner) override;
    void StepEveryFrame(Component& c) override;
    const std::vector<std::unique_ptr<FrameSystem>>& SystemList() const override { return systems_; }
    FrameSystem& AddSystem(std::unique_ptr<FrameSystem> system) override {
        systems_.push_back(std::move(system));
        return *systems_.back();
    }
    void StartPending();
    void UpdateBehaviours();
    static void UpdateEach(UpdateSlot* first, UpdateSlot* last, std::size_t& dead);
    void RunDelayedCalls();
    void RunSequences();
    void StepComponents();
    void RunGui();
    void FlushDestroys();
    void TeardownHierarchy(SceneObject& object);
    /// Gives frames to the components of `object`'s hierarchy that asked while off the main thread.
    void TakeDeferredFrames(SceneObject& object);
    bool WaitOver(const SequenceWait& w) const;

    std::unique_ptr<PlatformServices> services_;
    std::unique_ptr<SceneFileLoader> loader_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> kept_;
    // Behaviours with an Update, and with an OnGUI, of their own, in creation order.
    std::vector<UpdateSlot> updating_;
    std::vector<UpdateSlot> updatingLater_;  // registered during the update step
    // The runs of consecutive slots of one class in updating_, kept as slots join or the list
    // is packed, so that the update step does not compare every slot with the next.
    struct UpdateRow {
        std::uint32_t first, last;
        UpdateRunFn run;
    };
    std::vector<UpdateRow> updateRows_;
    void ListForUpdate(const UpdateSlot& slot);
    bool inUpdateStep_ = false;
    std::vector<ListedRef<Behaviour>> drawingGui_;
    std::vector<Ref<Behaviour>> toStart_;
    std::vector<DelayedCall> delayed_;
    std::vector<RunningSequence> sequences_;
    std::uint64_t nextSequence_ = 1;
    std::vector<std::unique_ptr<FrameSystem>> systems_;
    std::vector<Ref<Component>> stepping_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::shared_ptr<PostQueue> posted_ = std::make_shared<PostQueue>();
    SteppedClock steppedClock_;
    std::vector<std::shared_ptr<void>> locals_;
    std::vector<std::size_t> localOrder_;
    InputState input_;
    std::unique_ptr<EventSystem> events_;
    std::mt19937 rng_{12345};
    Vec2 screen_{1920, 1080};
    float dt_ = 0, timeScale_ = 1;
    double gameTime_ = 0, realTime_ = 0;
    long long frame_ = 0;
    Engine* previous_ = nullptr;
};

/// The engine behind `world` (the engine is the one world there is).
inline Engine& EngineOf(World& world) { return static_cast<Engine&>(world); }
/// The engine `component` lives in (TheWorld(component)): what game code asks in place of the
/// running engine.
inline Engine& EngineOf(const Component& component) { return EngineOf(TheWorld(component)); }
inline Engine& EngineOf(const SceneObject& object) {
    World* world = WorldOf(object);
    return EngineOf(world ? *world : World::Current());
}

}  // namespace fs
