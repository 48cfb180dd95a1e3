#include "platform/scene/behaviour.h"

#include "platform/engine/engine.h"
#include "platform/scene/reflect.h"

namespace fs {

Behaviour::~Behaviour() = default;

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
        awake_ = true;
        Engine::Current().Register(*this);
        Ref<Behaviour> self(this);
        GuardedCall(*this, "Awake", [&] { Awake(); });
        if (!self || destroyed_) return;
    }
    const bool should = active && enabled_ && awake_ && !o.destroyPending_;
    if (should && !running_) {
        running_ = true;
        GuardedCall(*this, "OnEnable", [&] { OnEnable(); });
    } else if (!should && running_) {
        running_ = false;
        GuardedCall(*this, "OnDisable", [&] { OnDisable(); });
    }
    if (!active) StopAllSequences();
}

void Behaviour::Teardown() {
    if (destroyed_) return;
    if (running_) {
        running_ = false;
        GuardedCall(*this, "OnDisable", [&] { OnDisable(); });
    }
    destroyed_ = true;
    if (awake_) GuardedCall(*this, "OnDestroy", [&] { OnDestroy(); });
    StopAllSequences();
    CancelInvoke();
}

void Behaviour::Invoke(std::string_view name, float delay) {
    auto& e = Engine::Current();
    e.delayed_.push_back({Ref<Behaviour>(this), std::string(name), e.gameTime_ + delay, -1.0f, false});
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float rate) {
    auto& e = Engine::Current();
    e.delayed_.push_back({Ref<Behaviour>(this), std::string(name), e.gameTime_ + delay, rate < 0 ? 0 : rate, false});
}

void Behaviour::CancelInvoke(std::string_view name) {
    if (!Engine::HasCurrent()) return;
    for (auto& d : Engine::Current().delayed_)
        if (d.owner.Raw() == this && (name.empty() || d.name == name)) d.cancelled = true;
}

bool Behaviour::IsInvoking(std::string_view name) const {
    for (auto& d : Engine::Current().delayed_)
        if (!d.cancelled && d.owner.Get() == this && (name.empty() || d.name == name)) return true;
    return false;
}

SequenceId Behaviour::StartSequence(Sequence sequence) {
    return Engine::Current().AddSequence(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) {
    auto& seqs = Engine::Current().sequences_;
    for (auto& s : seqs)
        if (s.id == id.value) s.owner = nullptr;  // dropped at the next sequence step
}

void Behaviour::StopAllSequences() {
    if (!Engine::HasCurrent()) return;
    for (auto& s : Engine::Current().sequences_)
        if (s.owner.Raw() == this) s.owner = nullptr;
}

std::string Behaviour::LogName() const { return Type().name + " on " + Owner().Path(); }

}  // namespace fs
