/*
 * Drives a behaviour's life cycle from its flags and passes its timed calls and sequences on to
 * the world. Refresh compares what should run with what does and makes the callbacks that close
 * the gap; Teardown ends it for good.
 */
#include "platform/scene/behaviour.h"

#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace fs {

Behaviour::~Behaviour() {
    if (listedIn_) listedIn_->Unlist(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Refresh();
}

void Behaviour::Refresh() {
    if (destroyed_) return;
    SceneObject& o = Owner();
    if (!o.OwnerScene()) return;
    const bool active = o.ActiveInHierarchy();
    if (active && !awake_) {
        // Set before Awake is called, so a Refresh made from inside it does not call Awake again.
        awake_ = true;
        TheWorld(*this).Register(*this);
        Ref<Behaviour> self(this);
        GuardedCall(*this, "Awake", [&] { Awake(); });
        // Awake may destroy this very object, so the reference is tested before any member is
        // read.
        if (!self || destroyed_) return;
    }
    // Reads enabled_ after Awake, so a behaviour that disables itself there gets no OnEnable.
    const bool should = active && enabled_ && awake_ && !o.destroyPending_;
    if (should && !running_) {
        running_ = true;
        GuardedCall(*this, "OnEnable", [&] { OnEnable(); });
    } else if (!should && running_) {
        running_ = false;
        GuardedCall(*this, "OnDisable", [&] { OnDisable(); });
    }
    // Disabling only the behaviour leaves its sequences running.
    if (!active) StopAllSequences();
}

void Behaviour::Teardown() {
    if (destroyed_) return;
    if (running_) {
        running_ = false;
        GuardedCall(*this, "OnDisable", [&] { OnDisable(); });
    }
    // From here Refresh returns at once, so OnDestroy cannot start the behaviour again.
    destroyed_ = true;
    if (awake_) GuardedCall(*this, "OnDestroy", [&] { OnDestroy(); });
    StopAllSequences();
    CancelInvoke();
}

void Behaviour::Invoke(std::string_view name, float delay) { TheWorld(*this).ScheduleCall(*this, name, delay, -1.0f); }

void Behaviour::InvokeRepeating(std::string_view name, float delay, float rate) {
    // A negative rate becomes 0, keeping it apart from the -1 that Invoke passes for a single
    // call.
    TheWorld(*this).ScheduleCall(*this, name, delay, rate < 0 ? 0 : rate);
}

void Behaviour::CancelInvoke(std::string_view name) {
    if (World* world = WorldOf(*this)) world->CancelCalls(*this, name);
}

bool Behaviour::IsInvoking(std::string_view name) const { return TheWorld(*this).HasCalls(*this, name); }

SequenceId Behaviour::StartSequence(Sequence sequence) {
    return TheWorld(*this).AddSequence(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) { TheWorld(*this).StopSequence(id); }

void Behaviour::StopAllSequences() {
    if (World* world = WorldOf(*this)) world->StopSequences(*this);
}

std::string Behaviour::LogName() const { return Type().name + " on " + Owner().Path(); }

}  // namespace fs
