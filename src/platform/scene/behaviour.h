#pragma once
// Behaviours: the game's scene scripts, run by the engine at fixed moments.
//
// Order of the moments for one behaviour:
//   Awake      once, when its object is first active in a loaded scene (also when attached to
//              or copied into an active object: before AddComponent / Instantiate return);
//   OnEnable   right after Awake and every time it becomes enabled and active again;
//   Start      once, before its first Update (at the start of the next update step);
//   Update     every frame while enabled and active, in creation order;
//   OnDisable  every time it stops being enabled and active (also before OnDestroy);
//   OnDestroy  once, when it or its object is destroyed (at the end of the frame).
//   OnGUI      the immediate-mode GUI pass, every frame after the update step.
// Enabling or disabling a behaviour or an object runs OnEnable/OnDisable at once.
//
// Frame order: posted work, input events, Start, Update, delayed calls, sequences, tweens and
// other per-frame systems, animation/particles/audio, OnGUI, deferred destroys, scene loads.

#include <boost/describe.hpp>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/block_pool.h"
#include "platform/scene/message.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/sequence.h"

namespace fs {

class Engine;
class World;

/// Identifies a running sequence for StopSequence.
struct SequenceId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    /// A copy starts fresh: not awake, not started, its own flag as the original's.
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
    ~Behaviour() override;
    // Behaviours of one size are made side by side (see BlockPool): the update step walks them
    // in the order they were made.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { BlockPool::Free(block, size); }
    // An over-aligned behaviour keeps the heap's own alignment.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    // Unsized: compilers without sized deallocation (clang before 19) declare no sized form.
    static void operator delete(void* block, std::align_val_t align) noexcept { ::operator delete(block, align); }

    bool Enabled() const { return enabled_; }
    /// Runs OnEnable or OnDisable at once when this changes whether the behaviour runs.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return running_; }

    // Delayed calls by name, on the game clock; dropped with the behaviour.
    /// Calls operation `name` of this behaviour once, `delay` seconds from now.
    void Invoke(std::string_view name, float delay);
    /// Calls `name` after `delay` seconds and then every `rate` seconds until cancelled.
    void InvokeRepeating(std::string_view name, float delay, float rate);
    /// Cancels every delayed call of `name` (all of them when name is empty).
    void CancelInvoke(std::string_view name = {});
    bool IsInvoking(std::string_view name = {}) const;

    // Timed sequences, owned by this behaviour; stopped when its object is deactivated or it
    // is destroyed. The first step runs before StartSequence returns.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();

    /// The type name and the object path, as log lines name them.
    std::string LogName() const;

protected:
    /// The Updates of a row of behaviours, `update` calling one (without a virtual call when it
    /// names the final class's own); as the engine's update step calls them one by one.
    template <class F>
    static void RunUpdates(UpdateSlot* first, UpdateSlot* last, std::size_t& dead, F update);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnGUI() {}

private:
    friend class Engine;
    friend class SceneObject;

    /// Brings the run state in line with the enabled flag and the object's activity.
    void Refresh();
    void Teardown();  // OnDisable if running, then OnDestroy

    // Bits, so that a small behaviour's own fields share the cache line the update step reads
    // these from.
    bool enabled_ : 1 = true;
    bool awake_ : 1 = false;
    bool started_ : 1 = false;
    bool running_ : 1 = false;
    bool destroyed_ : 1 = false;
    bool inUpdateList_ : 1 = false;
    // Where its update slot is, while it has one: the destructor empties the slot, so the
    // update step tells a gone behaviour from its own list without a liveness lookup.
    bool updateLater_ : 1 = false;  // in the list of those registered during the update step
    std::uint32_t updateIndex_ = 0;
    World* listedIn_ = nullptr;

    BOOST_DESCRIBE_CLASS(Behaviour, (), (), (), ())
};

/// One entry of the engine's list of behaviours that have an Update: the behaviour (null once
/// it is gone) and what runs the Updates of its class (consecutive entries of one class run as
/// one row).
struct UpdateSlot {
    Behaviour* behaviour = nullptr;
    UpdateRunFn run = nullptr;
};

template <class F>
void Behaviour::RunUpdates(UpdateSlot* first, UpdateSlot* last, std::size_t& dead, F update) {
    for (; first != last; ++first) {
        Behaviour* b = first->behaviour;
        if (!b) {
            ++dead;
            continue;
        }
        if (b->running_ && b->started_) GuardedCall(*b, "Update", [&] { update(*b); });
    }
}

}  // namespace fs
