/*
 * Celebrates a finished look once and then tells its listeners, and moves a hint hand to the next
 * thing to do after a spell without touches. Play leads to Finish through a delayed call by name,
 * so the string must match the method. The hint measures from the clock time of the last touch:
 * Update compares it with Delay, Target picks where to point, and StepDue reports when the hand is
 * due.
 */
#include "scenes/cheer.h"

#include <limits>

#include "platform/engine/engine.h"
#include "platform/scene/checked.h"
#include "platform/tween/tween.h"
#include "support/extension_methods.h"
#include "support/preference_keys.h"
#include "support/settings_manager.h"

namespace fs::game {
namespace {

constexpr int kStars = 40;
constexpr float kPulse = 0.45f;  // seconds of the hand's pulse each way

// One CanvasGroup up the parent chain that refuses raycasts or interaction is enough to refuse,
// even if a nearer group allows both.
bool TakesPointer(const SceneObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (auto* g = p->GetComponent<CanvasGroup>(); g && (!g->blocksRaycasts || !g->interactable)) return false;
    return true;
}

}  // namespace

void Celebration::Play() {
    // playing_ stays true after Finish, so OnDone is queued once for each component.
    if (playing_) return;
    playing_ = true;
    if (SceneObject* c = Confetti.Get()) {
        c->SetActive(true);
        ExtensionMethods::popUp(*c, 0, 1, 0.6f);
    }
    if (ParticleSystem* s = Stars.Get()) {
        if (Confetti) s->Owner().SetPosition(Confetti->Position());
        s->Emit(kStars);
    }
    if (SettingsManager* cues = SettingsManager::Instance.Get()) cues->LevelFinishSnd();
    Invoke("Finish", Delay);
}

void Celebration::Finish() { OnDone.Invoke(); }

void IdleHint::Start() {
    Engine& engine = EngineOf(*this);
    pointer_ = engine.Input().PointerPosition();
    idleSince_ = engine.GameClock() - engine.DeltaTime();  // this frame counts, as it did
    Hide();
    StepEveryFrame();  // only to say when the hand is due
}

double IdleHint::StepDue() const {
    const Engine& engine = EngineOf(*this);
    if (shown_ || idle_ >= Delay || PrefKeys::MiniTutor.Get() != 1 || engine.TimeScale() <= 0)
        return std::numeric_limits<double>::infinity();
    // With Delay 5, the last touch at 10, the clock at 12 and a time scale of 2, this gives 3 / 2
    // = 1.5. The test above keeps the divisor from being zero.
    return (idleSince_ + Delay - engine.GameClock()) / engine.TimeScale();
}

void IdleHint::Update() {
    const InputState& input = EngineOf(*this).Input();
    const bool touched = input.PointerHeld() || input.PointerPosition() != pointer_;
    pointer_ = input.PointerPosition();
    // Counted on the game clock, not frame by frame: a page that stops its frames on a still
    // picture leaves frames out, and its clock catches up with them.
    const double now = EngineOf(*this).GameClock();
    if (touched || PrefKeys::MiniTutor.Get() != 1) {
        idle_ = 0;
        idleSince_ = now;
        if (shown_) Hide();
        return;
    }
    idle_ = static_cast<float>(now - idleSince_);
    if (idle_ < Delay) return;
    SceneObject* target = Target();
    if (!target) {
        if (shown_) Hide();
        return;
    }
    SceneObject& hand = FS_NEED(Hand);
    hand.SetPosition(target->Position() + Offset);
    // The position is set on every update so that the hand follows its target, but the pulse is
    // started once per showing.
    if (shown_) return;
    shown_ = true;
    hand.SetActive(true);
    hand.SetLocalScale({1, 1, 1});
    ExtensionMethods::scaleToLoop(hand, 1.25f, 1.25f, 1, kPulse);
}

SceneObject* IdleHint::Target() {
    if (SceneObject* s = Scene.Get())
        for (std::size_t i = 0; i < s->ComponentCount(); ++i)
            if (auto* left = dynamic_cast<WhatIsLeft*>(&s->ComponentAt(i))) {
                // The first WhatIsLeft decides alone: if it has no step on show, Targets are not
                // tried.
                SceneObject* next = left->NextStep();
                return next && next->ActiveInHierarchy() ? next : nullptr;
            }
    for (const auto& t : Targets)
        if (SceneObject* o = t.Get(); o && TakesPointer(*o)) return o;
    return nullptr;
}

void IdleHint::Hide() {
    shown_ = false;
    SceneObject& hand = FS_NEED(Hand);
    Tweens::StopAll(hand);
    hand.SetActive(false);
}

}  // namespace fs::game
