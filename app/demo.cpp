/*
 * Runs a small scene by two independent routes. A mover hands its whole path to the tween system
 * and hears back through a message sent by name. The drag handlers share one held object and its
 * starting place and scale: the begin handler sets them, and the other two do nothing while no
 * object is held.
 */
#include "demo.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/data/registration.h"
#include "platform/engine/engine.h"
#include "platform/input/event_system.h"
#include "platform/scene/checked.h"
#include "platform/storage/preferences.h"
#include "platform/tween/tween.h"

namespace fs::demo {

void DemoMover::Start() {
    TweenRequest move{.owner = &Owner(), .kind = TweenKind::Move, .to = to, .duration = seconds};
    // A ping-pong move has no arrival to report, so OnArrived is asked for only on a one-way move.
    if (pingPong)
        move.loop = LoopMode::PingPong;
    else
        move.onComplete = {.target = &Owner(), .name = "OnArrived"};
    Tweens::Start(move);
}

void DemoMover::OnArrived() {
    if (!arrivedLine.empty()) DebugLog::Log(arrivedLine);
}

void DemoGame::Start() {
    // DemoRuns counts every visit for good; DemoDrops only this visit's, so that a script
    // checks the same values whichever preferences file it runs with.
    Preferences().SetInt("DemoRuns", Preferences().GetInt("DemoRuns") + 1);
    Preferences().SetInt("DemoDrops", 0);
    DebugLog::Log("Demo: ready");
}

void DemoGame::Update() {
    Engine& engine = Engine::Current();
    if (!engine.Input().BackKeyDown()) return;
    DebugLog::Log("Demo: back key, quitting");
    engine.Services().Quit();
}

void DemoGame::OnBeginDrag(Ref<SceneObject> dragged) {
    SceneObject& o = Need(dragged, "dragged object");
    dragged_ = dragged;
    startPosition_ = o.Position();
    startScale_ = o.LocalScale();
}

void DemoGame::OnDrag() {
    if (!dragged_) return;
    Engine& engine = Engine::Current();
    const Vec3 pointer = engine.Events().ScreenToWorld(engine.Input().PointerPosition());
    // Keeps the object's own z, so dragging never changes its depth.
    dragged_->SetPosition({pointer.x, pointer.y, dragged_->Position().z});
}

void DemoGame::OnEndDrag() {
    if (!dragged_) return;
    SceneObject& o = *dragged_;
    // Cleared before the outcome is known, so a miss ends the drag too.
    dragged_ = nullptr;
    SceneObject& bag = Need(target, "target");
    const Vec3 at = o.Position(), goal = bag.Position();
    // Depth is ignored: with a radius of 1.5, an offset of (1, 1) is 1.41 away and lands, while
    // (1.5, 0.5) is 1.58 away and goes back.
    if (std::hypot(at.x - goal.x, at.y - goal.y) > dropRadius) {
        o.SetPosition(startPosition_);
        DebugLog::Log("Demo: missed the target");
        return;
    }
    o.SetPosition({goal.x, goal.y, at.z});
    o.SetLocalScale(startScale_ * 0.6f);
    dropped_ = &o;
    Preferences().SetInt("DemoDrops", Preferences().GetInt("DemoDrops") + 1);
    if (stars) stars->Play();
    if (sound && dropClip) sound->PlayOneShot(dropClip);
    if (doneBadge) doneBadge->SetActive(true);
    DebugLog::Log("Demo: dropped on target");
}

void DemoGame::ResetDemo() {
    // Null when nothing has been dropped since the last reset; the badge is hidden all the same.
    if (SceneObject* o = dropped_.Get()) {
        o->SetPosition(startPosition_);
        o->SetLocalScale(startScale_);
    }
    dropped_ = nullptr;
    if (doneBadge) doneBadge->SetActive(false);
    DebugLog::Log("Demo: reset");
}

void RegisterDemoTypes() { RegisterTypes<DemoMover, DemoGame>(); }

}  // namespace fs::demo
