/*
 * Drives a game world frame by frame and owns its scenes, its kept objects and the lists of work
 * due. Step moves the clocks, then runs posted work, input, starts, updates, delayed calls,
 * sequences, systems, component frames, GUI, destroys and scene loads in that order. Script hooks
 * may create, cancel or destroy things mid-step, so the lists hold Refs or clearable slots, new
 * entries mostly wait for a later pass, and removal happens once a loop is over. NextDue and
 * SkipIdle let a caller jump over idle time instead of stepping through it.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "platform/base/compat.h"
#include "platform/base/log.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/input/event_system.h"
#include "platform/scene/components.h"
#include "platform/scene/object_copy.h"
#include "platform/scene/reflect.h"
#include "platform/storage/preferences.h"

namespace fs {
namespace {
// The engine that Engine::Current() returns. Engines nest: each remembers the one before it in
// previous_ and puts it back when it goes, so they must be destroyed in reverse order of creation.
Engine* current = nullptr;
}  // namespace

// One counter serves the whole process, so an index means the same in every engine; it is atomic
// because callers may be on different threads.
std::size_t detail::NextLocalIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine::Engine(std::unique_ptr<PlatformServices> services)
    : services_(services ? std::move(services) : std::make_unique<QuietServices>()),
      kept_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      events_(std::make_unique<EventSystem>(*this)),
      previous_(current) {
    // Set before the steps below, so that code they reach can already call Engine::Current().
    current = this;
    kept_->world_ = this;
    RegisterEngineTypes();
    loader_ = std::make_unique<SceneFileLoader>(*this);
    // scenes_ must not be empty, since ActiveScene() takes its last entry. This placeholder holds
    // that rule until a scene is loaded.
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    scenes_.back()->world_ = this;
}

Engine::~Engine() {
    // Tear down while this engine is still current: OnDisable/OnDestroy may reach it.
    for (auto& s : scenes_)
        while (s->RootCount()) DestroyImmediate(s->Root(s->RootCount() - 1));
    while (kept_->RootCount()) DestroyImmediate(kept_->Root(kept_->RootCount() - 1));
    sequences_.clear();
    systems_.clear();
    posted_->Close();
    // Threads of services wait on the clock: wake them for good before the services go.
    steppedClock_.Stop();
    if (PlatformClock* own = services_->OutsideClock()) own->Stop();
    // Services last, newest first: they may still be asked for while the scenes go.
    while (!localOrder_.empty()) {
        // The index is popped and the object moved out before it is destroyed, so its destructor
        // sees an empty slot, and anything it adds to localOrder_ is still picked up by this loop.
        const std::size_t i = localOrder_.back();
        localOrder_.pop_back();
        auto gone = std::move(locals_[i]);
        gone.reset();
    }
    // What outlives the engine no longer tells it when it goes.
    for (auto* list : {&updating_, &updatingLater_})
        for (UpdateSlot& s : *list)
            if (s.behaviour) s.behaviour->listedIn_ = nullptr;
    current = previous_;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

// ---- Frame loop ----------------------------------------------------------------------

void Engine::Step(float dt) {
    // A negative step counts as zero, so neither clock runs backwards. With dt 0.02 and timeScale_
    // 0.5, game time gains 0.01 and real time 0.02.
    dt_ = dt < 0 ? 0 : dt;
    ++frame_;
    gameTime_ += static_cast<double>(dt_) * timeScale_;
    realTime_ += dt_;

    steppedClock_.Advance(realTime_);
    posted_->Run();

    events_->Process(input_);
    // Most frames have nothing to start, call, resume or destroy: those steps are skipped.
    if (!toStart_.empty()) StartPending();
    UpdateBehaviours();
    if (!delayed_.empty()) RunDelayedCalls();
    if (!sequences_.empty()) RunSequences();
    const float gameDt = DeltaTime();
    // By index and with the size read again on each pass, so a system added during a Step does not
    // break the loop.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Step(gameDt, dt_);
    if (!stepping_.empty()) StepComponents();
    if (!drawingGui_.empty()) RunGui();
    if (!destroyComponents_.empty() || !destroyObjects_.empty()) FlushDestroys();
    if (loader_->Busy()) loader_->ApplyPending();
}

// Real seconds until the next thing this method tracks falls due: 0 when work is waiting now,
// infinity when nothing is scheduled. SkipIdle uses it as the upper bound of a jump.
double Engine::NextDue() const {
    constexpr double never = std::numeric_limits<double>::infinity();
    // A behaviour that is not running stays in toStart_ for as long as it is off. Counting it here
    // would hold the answer at 0 all that time.
    const auto starting = [](const Ref<Behaviour>& r) {
        const Behaviour* b = r.Get();
        return b && b->running_ && !b->started_;
    };
    if (std::any_of(toStart_.begin(), toStart_.end(), starting) || !destroyObjects_.empty() ||
        !destroyComponents_.empty() || posted_->Pending() > 0 || loader_->Busy() || input_.held_ ||
        !input_.queue_.empty() || input_.backQueued_ || services_->QuitRequested())
        return 0;
    // Turns a game time into real seconds from now: with gameTime_ 10, timeScale_ 0.5 and until 12
    // the answer is 4. While the game is paused (scale 0) it never comes.
    const auto inGame = [&](double until) { return timeScale_ > 0 ? (until - gameTime_) / timeScale_ : never; };
    double soonest = never;
    for (const DelayedCall& d : delayed_)
        if (!d.cancelled && d.owner.Get()) soonest = std::min(soonest, inGame(d.due));
    // Only the innermost child of a sequence has a wait that matters. Timed waits give a time;
    // other kinds, such as next frame or a load, need real frames and so return 0.
    for (const RunningSequence& s : sequences_) {
        auto leaf = s.sequence.Raw();
        if (!s.owner.Get() || !leaf || leaf.done()) continue;
        while (leaf.promise().child) leaf = leaf.promise().child;
        const SequenceWait& w = leaf.promise().wait;
        if (w.kind == SequenceWait::Kind::GameTime)
            soonest = std::min(soonest, inGame(w.until));
        else if (w.kind == SequenceWait::Kind::RealTime)
            soonest = std::min(soonest, w.until - realTime_);
        else
            return 0;
    }
    for (const Ref<Component>& ref : stepping_)
        if (const Component* c = ref.Get(); c && c->Owner().ActiveInHierarchy())
            soonest = std::min(soonest, c->StepDue());
    for (const auto& system : systems_) soonest = std::min(soonest, system->NextDue());
    // Something already overdue gives a negative time, which is raised to 0.
    return std::max(soonest, 0.0);
}

// Jumps both clocks ahead without running a frame and returns the real seconds skipped. Asked for
// 10 with the next event in 4, it skips 4; frame_ does not change.
double Engine::SkipIdle(double realSeconds) {
    const double skip = std::min(realSeconds, NextDue());
    // Written as a negated comparison so that NaN is refused too. An infinite skip happens when
    // the caller asks for infinity and nothing is due.
    if (!(skip > 0) || !std::isfinite(skip)) return 0;
    gameTime_ += skip * timeScale_;
    realTime_ += skip;
    steppedClock_.Advance(realTime_);
    const auto gameSkip = static_cast<float>(skip * timeScale_), realSkip = static_cast<float>(skip);
    // Stepping components get the skipped time in one piece. The list is not trimmed here;
    // StepComponents does that on a real frame.
    for (Ref<Component>& ref : stepping_)
        if (Component* c = ref.Get(); c && c->Owner().ActiveInHierarchy()) c->StepFrame(gameSkip, realSkip);
    return skip;
}

// Enters a behaviour in the lists its hooks call for; a second call does nothing. One registered
// during the update step gets Start on the next frame, ahead of its first Update.
void Engine::Register(Behaviour& b) {
    if (b.inUpdateList_) return;
    b.inUpdateList_ = true;
    const unsigned hooks = b.FrameHooks();
    if (hooks & kUpdateHook) {
        UpdateRunFn run = b.UpdateRunner();
        if (!run) run = &UpdateEach;
        // While the update step runs, new ones wait aside: it holds pointers into the list.
        b.listedIn_ = this;
        if (inUpdateStep_) {
            b.updateLater_ = true;
            b.updateIndex_ = static_cast<std::uint32_t>(updatingLater_.size());
            updatingLater_.push_back({&b, run});
        } else {
            ListForUpdate({&b, run});
        }
    }
    if (hooks & kOnGuiHook) drawingGui_.emplace_back(&b);
    toStart_.emplace_back(&b);
}

// Clears the slot rather than erasing it, because updateIndex_ of the later behaviours and the
// pointers of a running update step rely on positions. The behaviour must be in one of the two
// update lists.
void Engine::Unlist(Behaviour& b) {
    (b.updateLater_ ? updatingLater_ : updating_)[b.updateIndex_].behaviour = nullptr;
    b.listedIn_ = nullptr;
}

void Engine::StartPending() {
    // Start may create behaviours that start on the next frame, as they would.
    auto pending = std::move(toStart_);
    toStart_.clear();
    for (auto& ref : pending) {
        Behaviour* b = ref.Get();
        if (!b || b->started_) continue;
        if (!b->running_) {
            toStart_.push_back(ref);  // starts when it first runs
            continue;
        }
        // Marked before the call, so a Start that throws is not tried again on the next frame.
        b->started_ = true;
        GuardedCall(*b, "Start", [&] { b->Start(); });
    }
}

namespace {
// Drops the refs of destroyed behaviours once they are a quarter of the list.
void pruneDead(std::vector<ListedRef<Behaviour>>& list, std::size_t dead) {
    // Both conditions must hold: 40 dead in a list of 100 are dropped (160 > 100), 40 in a list of
    // 200 stay. This spreads the cost of moving the list over many removals.
    if (dead > 32 && dead * 4 > list.size()) std::erase_if(list, [](const ListedRef<Behaviour>& r) { return !r; });
}
}  // namespace

// The general runner, for behaviours whose UpdateRunner gives none: one call of Update for each
// through the base class.
void Engine::UpdateEach(UpdateSlot* first, UpdateSlot* last, std::size_t& dead) {
    Behaviour::RunUpdates(first, last, dead, [](Behaviour& b) { b.Update(); });
}

// Appends a slot and extends the last row if it has the same runner, else opens a new row. Runners
// A, A, B, A give rows 0-2, 2-3 and 3-4 (end excluded), so list order is kept.
void Engine::ListForUpdate(const UpdateSlot& slot) {
    const auto index = static_cast<std::uint32_t>(updating_.size());
    slot.behaviour->updateLater_ = false;
    slot.behaviour->updateIndex_ = index;
    updating_.push_back(slot);
    if (!updateRows_.empty() && updateRows_.back().run == slot.run && updateRows_.back().last == index)
        ++updateRows_.back().last;
    else
        updateRows_.push_back({index, index + 1, slot.run});
}

void Engine::UpdateBehaviours() {
    // In creation order; each row of behaviours of one final class in one call of its own loop.
    // Those registered meanwhile wait aside, so neither the list nor its rows move here.
    UpdateSlot* const slots = updating_.data();
    std::size_t dead = 0;
    // From here Register puts new behaviours in updatingLater_. Growing updating_ now could move
    // the slots that the runners point into.
    inUpdateStep_ = true;
    for (const UpdateRow& row : updateRows_) row.run(slots + row.first, slots + row.last, dead);
    inUpdateStep_ = false;
    // Those that went away while waiting have a cleared slot and are left out. ListForUpdate gives
    // the others their final index.
    for (UpdateSlot& s : updatingLater_)
        if (s.behaviour) ListForUpdate(s);
    updatingLater_.clear();
    // Drops the slots of gone behaviours once they are a quarter of the list.
    if (dead > 32 && dead * 4 > updating_.size()) {
        std::vector<UpdateSlot> kept;
        kept.reserve(updating_.size() - dead);
        std::copy_if(updating_.begin(), updating_.end(), std::back_inserter(kept),
                     [](const UpdateSlot& s) { return s.behaviour != nullptr; });
        // Positions change, so the rows and each updateIndex_ are rebuilt by listing the survivors
        // again in their old order. Rows that only dead slots kept apart can join here.
        updating_.clear();
        updateRows_.clear();
        for (const UpdateSlot& s : kept) ListForUpdate(s);
    }
}

void Engine::RunDelayedCalls() {
    // Calls scheduled by the calls below lie beyond n and wait for the next frame, even with no
    // delay.
    const std::size_t n = delayed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copy what we need: a call may schedule more (reallocating the vector).
        if (delayed_[i].cancelled || gameTime_ < delayed_[i].due) continue;
        Behaviour* b = delayed_[i].owner.Get();
        if (!b) {
            delayed_[i].cancelled = true;
            continue;
        }
        const std::string name = delayed_[i].name;
        // The entry is settled before the call, so a cancel made inside it is not overwritten. A
        // repeat moves on from its due time, not from now: due 5, rate 2, run at 9.5 becomes 7,
        // and it catches up one call per frame. The small minimum keeps a rate of 0 moving
        // forward.
        if (delayed_[i].rate < 0)
            delayed_[i].cancelled = true;
        else
            delayed_[i].due += std::max(delayed_[i].rate, 1e-6f);
        const TypeInfo& type = b->Type();
        // A name the type does not have is passed over without an error.
        if (const auto* op = type.Operation(name, HashName(name))) {
            GuardedCall(*b, name, [&] {
                const std::string error = op->invoke(*b, MessageArg{});
                // An error text becomes an exception so that GuardedCall deals with it as with one
                // thrown by the method.
                if (!error.empty()) throw std::invalid_argument(error);
            });
        }
    }
    std::erase_if(delayed_, [](const DelayedCall& d) { return d.cancelled; });
}

bool Engine::WaitOver(const SequenceWait& w) const {
    // A wait is not over in the frame that set it, so a sequence moves at most one wait per frame
    // here, even when its time has already passed.
    if (w.frame >= frame_) return false;
    switch (w.kind) {
        case SequenceWait::Kind::NextFrame: return true;
        case SequenceWait::Kind::GameTime: return gameTime_ >= w.until;
        case SequenceWait::Kind::RealTime: return realTime_ >= w.until;
        case SequenceWait::Kind::Load: return !w.load || w.load->IsDone();
        case SequenceWait::Kind::Child: return false;
    }
    return true;
}

// Times are in game seconds, so a paused game holds the call back. At game time 10, delay 2 with a
// negative rate runs once at 12; rate 0.5 runs at 12, 12.5, 13 and so on.
void Engine::ScheduleCall(Behaviour& owner, std::string_view name, float delay, float rate) {
    delayed_.push_back({Ref<Behaviour>(&owner), std::string(name), gameTime_ + delay, rate, false});
}

// Only marks the entries, since this may be called from inside a delayed call while
// RunDelayedCalls walks the list by index. An empty name cancels all calls of the owner.
void Engine::CancelCalls(const Behaviour& owner, std::string_view name) {
    for (auto& d : delayed_)
        if (d.owner.Raw() == &owner && (name.empty() || d.name == name)) d.cancelled = true;
}

bool Engine::HasCalls(const Behaviour& owner, std::string_view name) const {
    for (auto& d : delayed_)
        if (!d.cancelled && d.owner.Get() == &owner && (name.empty() || d.name == name)) return true;
    return false;
}

void Engine::StopSequence(SequenceId id) {
    // The coroutine must not be destroyed here: a sequence may stop itself, and its frame is then
    // still running.
    for (auto& s : sequences_)
        if (s.id == id.value) s.owner = nullptr;  // dropped at the next sequence step
}

void Engine::StopSequences(const Behaviour& owner) {
    for (auto& s : sequences_)
        if (s.owner.Raw() == &owner) s.owner = nullptr;
}

// Runs the sequence up to its first wait before returning. An invalid sequence gives a default id
// and nothing is stored; one that ends at once stays listed until RunSequences drops it.
SequenceId Engine::AddSequence(Behaviour& owner, Sequence s) {
    if (!s.Valid()) return {};
    const std::uint64_t id = nextSequence_++;
    sequences_.push_back({Ref<Behaviour>(&owner), std::move(s), id});
    // The first step runs now. The entry may move while it runs (a sequence started inside).
    auto root = sequences_.back().sequence.Raw();
    root.promise().world = this;
    Sequence::Resume(root);
    if (root.done() && root.promise().error)
        GuardedCall(owner, "sequence", [&] { std::rethrow_exception(root.promise().error); });
    return {id};
}

// Resumes each sequence whose wait is over, at most once per frame. Those added meanwhile lie
// beyond n and have already had their first step in AddSequence.
void Engine::RunSequences() {
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n && i < sequences_.size(); ++i) {
        auto& entry = sequences_[i];
        Behaviour* owner = entry.owner.Get();
        auto root = entry.sequence.Raw();
        if (!owner || root.done()) continue;
        auto leaf = root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (!WaitOver(leaf.promise().wait)) continue;
        Sequence::Resume(leaf);
        if (root.done() && root.promise().error)
            GuardedCall(*owner, "sequence", [&] { std::rethrow_exception(root.promise().error); });
    }
    std::erase_if(sequences_, [](const RunningSequence& s) { return !s.owner || s.sequence.Done(); });
}

void Engine::StepComponents() {
    const float gameDt = DeltaTime();
    // Only components that asked for frames are visited; an inactive object's wait.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < stepping_.size(); ++i) {
        Component* c = stepping_[i].Get();
        if (!c) continue;
        bool more = true;
        if (c->Owner().ActiveInHierarchy()) more = c->StepFrame(gameDt, dt_);
        if (more)
            stepping_[keep++] = stepping_[i];
        else
            c->stepping_ = false;
    }
    stepping_.resize(keep);
}

// Components of a scene built outside a world could not enter stepping_ and left a flag instead.
// This makes their request again for the whole tree, inactive objects included; world_ must be set
// first.
void Engine::TakeDeferredFrames(SceneObject& o) {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (c.framesDeferred_) {
            c.framesDeferred_ = false;
            c.StepEveryFrame();
        }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) TakeDeferredFrames(o.Child(i));
}

// Does not look for duplicates: a component entered twice would be stepped twice a frame.
void Engine::StepEveryFrame(Component& c) { stepping_.emplace_back(&c); }

void Engine::RunGui() {
    // Behaviours added by an OnGUI call draw from the next frame on. Pruning waits until after the
    // loop so that the indexes hold.
    const std::size_t n = drawingGui_.size();
    std::size_t dead = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = drawingGui_[i].Get();
        if (!b)
            ++dead;
        else if (b->running_)
            GuardedCall(*b, "OnGUI", [&] { b->OnGUI(); });
    }
    pruneDead(drawingGui_, dead);
}

// ---- Random --------------------------------------------------------------------------

int Engine::RandomRange(int min, int maxExclusive) {
    // An empty or reversed range gives min without drawing a number, so the random sequence does
    // not advance. For 3 and 7 the bound asked for is 4.
    if (maxExclusive <= min) return min;
    return min + static_cast<int>(
                     UniformBelow(rng_, static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min)));
}

float Engine::RandomRange(float min, float max) {
    if (max <= min) return min;
    // Both ends included: draw over the closed range.
    const double u = static_cast<double>(rng_() - std::mt19937::min()) /
                     static_cast<double>(std::mt19937::max() - std::mt19937::min());
    // u runs from 0 to 1 with both ends possible: for 2 and 6, u = 0.25 gives 3.
    return static_cast<float>(min + (max - min) * u);
}

PlatformClock& Engine::OutsideClock() {
    if (PlatformClock* own = services_->OutsideClock()) return *own;
    return steppedClock_;
}

// ---- Scenes --------------------------------------------------------------------------

Scene& Engine::ActiveScene() { return *scenes_.back(); }

// Takes a non-null built scene into the world and makes it the active one. Unless additive, the
// old scenes are torn down first; objects in kept_ are not touched.
Scene& Engine::AddScene(std::unique_ptr<Scene> scene, bool additive) {
    if (!additive) {
        // A scene change: what the last scene stored reaches the disk.
        Preferences().Sync();
        // The count is read again each time, so roots created by an OnDestroy are removed as well.
        for (auto& s : scenes_)
            while (s->RootCount()) DestroyImmediate(s->Root(s->RootCount() - 1));
        scenes_.clear();
    }
    scenes_.push_back(std::move(scene));
    Scene& added = *scenes_.back();
    added.world_ = this;
    for (std::size_t i = 0; i < added.RootCount(); ++i) TakeDeferredFrames(added.Root(i));
    // Activation runs script code that may add or destroy roots, so the list is taken beforehand
    // and each Ref is checked before use.
    std::vector<Ref<SceneObject>> roots;
    roots.reserve(added.RootCount());
    for (std::size_t i = 0; i < added.RootCount(); ++i) roots.emplace_back(&added.Root(i));
    for (auto& r : roots)
        if (r && r->ActiveSelf()) r->NotifyActivation(true);
    return added;
}

// Keeps the whole tree that holds the object, not just the object, since only roots can move
// between scenes. A root already in kept_ stays where it is.
void Engine::DontDestroyOnLoad(SceneObject& object) {
    SceneObject& root = object.Root();
    root.keep_ = true;
    if (Scene* s = root.OwnerScene(); s && s != kept_.get()) {
        auto owned = s->RemoveRoot(root);
        if (owned) kept_->AddRoot(std::move(owned));
    }
}

// ---- Objects -------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name) {
    return ActiveScene().AddRoot(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    RefMap map;
    auto copy = ObjectCopy::Clone(original, map);
    // Runs once the whole tree is copied, when the map is complete, so that references inside the
    // copy can point to copies instead of the originals.
    ObjectCopy::Remap(*copy, map);
    SceneObject* placed = copy.get();
    if (parent) {
        parent->AddChild(std::move(copy));
    } else {
        ActiveScene().AddRoot(std::move(copy));
    }
    // Only after placing, because a copy under an inactive parent must not be activated.
    if (placed->ActiveInHierarchy()) placed->NotifyActivation(true);
    return *placed;
}

// The object stays alive and in its scene until FlushDestroys near the end of the frame, so
// pointers to it hold for the rest of the update step.
void Engine::Destroy(SceneObject& object) {
    object.destroyPending_ = true;
    destroyObjects_.emplace_back(&object);
}

void Engine::Destroy(Component& component) { destroyComponents_.emplace_back(&component); }

// Ends the object's behaviours, then its children, and tells the systems last, so they hear of
// children before their parent. Teardown may destroy siblings, hence the Refs.
void Engine::TeardownHierarchy(SceneObject& object) {
    auto behaviours = object.behaviours_;
    std::vector<Ref<Behaviour>> refs(behaviours.begin(), behaviours.end());
    for (auto& b : refs)
        if (b) b->Teardown();
    std::vector<Ref<SceneObject>> kids;
    for (auto& c : object.children_) kids.emplace_back(c.get());
    for (auto& k : kids)
        if (k) TeardownHierarchy(*k);
    for (auto& s : systems_) s->OnObjectDestroyed(object);
}

// The object is gone on return and references to it dangle. One with neither parent nor scene is
// only torn down; its memory stays with whoever owns it.
void Engine::DestroyImmediate(SceneObject& object) {
    object.destroyPending_ = true;
    TeardownHierarchy(object);
    std::unique_ptr<SceneObject> owned;
    if (object.parent_)
        owned = object.parent_->DetachChild(object);
    else if (object.scene_)
        owned = object.scene_->RemoveRoot(object);
    // owned dies here with its children and components.
}

void Engine::FlushDestroys() {
    // Lists are moved out first, so component destroys requested by the hooks below wait for the
    // next flush.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c) continue;
        SceneObject& o = c->Owner();
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            b->Teardown();
            // behaviours_ holds plain pointers, so the entry must go before components_ frees the
            // behaviour.
            std::erase(o.behaviours_, b);
        }
        std::erase_if(o.components_, [&](auto& p) { return p.get() == c; });
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objects)
        if (SceneObject* o = ref.Get()) DestroyImmediate(*o);
}

// With a slash, the first part must name a root and the rest is a path below it:
// "Level/Door/Handle" looks for "Door/Handle" under each root "Level". Without one, objects at any
// depth match. Both find active objects only, loaded scenes before kept ones.
SceneObject* Engine::Find(std::string_view nameOrPath) {
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const auto rootName = nameOrPath.substr(0, slash);
        SceneObject* found = nullptr;
        auto search = [&](Scene& s) {
            for (std::size_t i = 0; i < s.RootCount() && !found; ++i)
                if (s.Root(i).Name() == rootName)
                    if (SceneObject* o = s.Root(i).FindPath(nameOrPath.substr(slash + 1)); o && o->ActiveInHierarchy())
                        found = o;
        };
        for (auto& s : scenes_) search(*s);
        if (!found) search(*kept_);
        return found;
    }
    SceneObject* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            if (!found && o.Name() == nameOrPath) found = &o;
        },
        false);
    return found;
}

SceneObject* Engine::FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            if (!found && o.Tag() == tag) found = &o;
        },
        false);
    return found;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    ForEachObject(
        [&](SceneObject& o) {
            if (o.Tag() == tag) out.push_back(&o);
        },
        false);
    return out;
}

namespace {
void visitTree(SceneObject& o, const std::function<void(SceneObject&)>& visit, bool includeInactive) {
    // An inactive object hides its whole subtree, so checking its own flag on the way down is
    // enough.
    if (!includeInactive && !o.ActiveSelf()) return;
    visit(o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) visitTree(o.Child(i), visit, includeInactive);
}
}  // namespace

// Visits parents before children. Children are walked by index, so visit must not add, move or
// destroy objects.
void Engine::ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) {
    for (auto& s : scenes_)
        for (std::size_t i = 0; i < s->RootCount(); ++i) visitTree(s->Root(i), visit, includeInactive);
    for (std::size_t i = 0; i < kept_->RootCount(); ++i) visitTree(kept_->Root(i), visit, includeInactive);
}

SceneFileLoader& Engine::Loader() { return *loader_; }

}  // namespace fs
