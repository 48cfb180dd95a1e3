/*
 * Runs a face treatment as a chain of eight dragged tools, each of which unlocks the next when its
 * work is done. A drag enters through OnBeginDrag, which records the tool and its number. OnDrag
 * then hands each event to the rubbing, pimple or cucumber step for that number, and OnEndDrag
 * cleans up and puts the tool back. CurrObj, CurrId and finished_ carry the state of one drag,
 * while LoaderVal outlives it, so a half-rubbed tool resumes where it was left. The cucumber step
 * also starts a countdown, and tapping the slices away after it unlocks the last tool.
 */
#include "scenes/spa.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/checked.h"
#include "support/extension_methods.h"
#include "support/settings_manager.h"

namespace fs::game {
namespace {

using X = ExtensionMethods;

// Tool numbers run from 0 to 7 and index PropsArr, SpaArr, InvisibleArr and kToolClip alike, so a
// change here touches all four.
constexpr int kTools = 8;
// Tools 0 to 3 have no constant of their own: they share Rub with kLastTool and differ only in its
// switch.
constexpr int kPimpleTool = 4, kRunTool = 5, kCucumberTool = 6, kLastTool = 7;
constexpr float kFull = 0.95f;  // the bar counts as full from here
// Added to the bar and to the fading layers alike, so all of them move at the same pace.
constexpr float kStep = 0.01f;
constexpr float kHandPass = 1;  // seconds per pass of the hint hand
constexpr int kToolSparks = 3;
/// The cue clip of each rubbing tool (tools 4 and 6 have none).
constexpr int kToolClip[kTools] = {1, 0, 2, 3, -1, 2, -1, 0};

// May be null, so callers test the result before they play or stop a sound.
SettingsManager* Cues() { return SettingsManager::Instance.Get(); }

// Compares x and y only, so depth never matters. The test is strict: a distance equal to the
// radius is not near, and a radius of 0 would match nothing.
bool Near(const SceneObject& a, const SceneObject& b, float radius) {
    const Vec3 p = a.Position(), q = b.Position();
    return std::hypot(p.x - q.x, p.y - q.y) < radius;
}

// Turns a missing child into an error that names the object's path, which tells a scene editor
// what to repair.
SceneObject& ChildOf(const SceneObject& o, std::size_t i) {
    if (i >= o.ChildCount())
        throw SceneDataError("'" + o.Path() + "' has no child " + std::to_string(i) + " (" +
                             std::to_string(o.ChildCount()) + " children)");
    return o.Child(i);
}

template <class C>
C& PartOf(const SceneObject& o, const char* what) {
    if (auto* c = o.GetComponent<C>()) return *c;
    throw SceneDataError("'" + o.Path() + "' has no " + what);
}

}  // namespace

void Spa::Start() {
    // The first hint points at tool 0; from then on Unlock moves it to each newly opened tool.
    X::arrowhandAnim(FS_NEED(HandAnim), Need(FS_AT(PropsArr, 0), "tool 0"), FS_NEED(FaceHit), kHandPass);
}

// ---- Dragging a tool ---------------------------------------------------------------------------

void Spa::OnBeginDrag(Ref<SceneObject> Obj) {
    // A drag whose start was refused must not work the tool of an earlier one.
    CurrObj = nullptr;
    // The tool, its number and its slot are checked before anything on screen changes, so a
    // refused drag leaves CurrObj null and the later drag events do nothing.
    SceneObject& tool = Need(Obj, "dragged tool");
    const int id = ParseNumber(tool.Name(), "tool name");
    Need(FS_AT(PropsArr, id), "tool");
    SceneObject &hand = FS_NEED(HandAnim), &bar = FS_NEED(LoaderBar);

    X::HideHand(hand);
    // Brings the bar in line with LoaderVal. After a finished tool LoaderVal is 0 while the bar
    // still stands near full, and without this the next tool would complete at its first touch. A
    // drag dropped after 10 steps left the bar at 0.09 and resumes at 0.10.
    X::SetScale(bar, LoaderVal, 1, 1);
    CurrObj = Obj;
    CurrId = id;
    finished_ = false;
    if (id == kCucumberTool) {
        FS_NEED(CucumberObj).SetActive(true);
        return;
    }
    if (id != kPimpleTool) FS_NEED(Loader).SetActive(true);
    if (id == kRunTool) {
        FS_NEED(RunObj).SetActive(true);
        return;
    }
    SceneObject& layer = FS_NEED(ParentObj);
    // Place, parent and index have to be read before SetParent moves the tool to the drag layer;
    // PutBack restores them.
    Pos = tool.Position();
    TempParent = tool.Parent();
    TempIndex = tool.SiblingIndex();
    tool.SetParent(&layer, true);
}

void Spa::OnDrag() {
    SceneObject* tool = CurrObj.Get();
    // finished_ guards the rest of a drag whose tool has completed: the finger may still be down,
    // and further events would start the work again with LoaderVal at 0.
    if (!tool || finished_) return;
    switch (CurrId) {
        case kPimpleTool: return RemovePimples(*tool);
        case kRunTool: return RubThroughRunObj(*tool);
        case kCucumberTool: return X::getMousePosition(FS_NEED(CucumberObj));
        default: return Rub(*tool);
    }
}

void Spa::OnEndDrag() {
    SceneObject* tool = CurrObj.Get();
    if (!tool) return;
    // Cleared before the remaining steps, so an error in one of them does not leave a drag open.
    // CurrId keeps its value because the steps below still need it.
    CurrObj = nullptr;
    if (SettingsManager* cues = Cues()) cues->StopSounds();
    if (CurrId == kCucumberTool) PlaceSlices(*tool);
    StopWorking(*tool);
    // These two never left their parent, so only their followers are hidden. PutBack here would
    // move them to the place saved for an earlier tool.
    if (CurrId == kRunTool || CurrId == kCucumberTool) {
        FS_NEED(RunObj).SetActive(false);
        FS_NEED(CucumberObj).SetActive(false);
        return;
    }
    PutBack(*tool);
}

// Gives the stops, and the number of steps spent at each, that make a tap do the work of a drag.
// No route is returned when the face is unset or the tool has nothing to work on.
std::optional<TapRoute> Spa::TapRouteFor(SceneObject& item) {
    const int id = ParseNumber(item.Name(), "tool name");
    const SceneObject* face = FaceHit.Get();
    if (!face) return std::nullopt;
    if (id == kPimpleTool) {
        // The tool's tip visits each pimple; one more step there sees none left.
        const SceneObject* pimples = PimbleObj.Get();
        if (!pimples || item.ChildCount() == 0) return std::nullopt;
        // The tool is placed by its origin but works with its tip, so the offset between them is
        // taken off each stop. With the tip at +1 in y, a pimple at y 3 gives a stop at y 2.
        const Vec3 tip = item.Child(0).Position() - item.Position();
        TapRoute route;
        for (std::size_t i = 0; i < pimples->ChildCount(); ++i)
            route.stops.push_back(pimples->Child(i).Position() - tip);
        // With no pimples left the tool still needs one event to complete, so it is sent to the
        // face.
        if (route.stops.empty()) route.stops.push_back(face->Position());
        route.dwell = 2;
        return route;
    }
    if (id == kCucumberTool) {
        // One tap lays one slice, on the first place that is still empty. When both are covered
        // there is no route.
        for (const auto& place : CucumberArr)
            if (place && !place->ActiveSelf()) return TapRoute{{place->Position()}};
        return std::nullopt;
    }
    // Rubbed until the bar is full, as a child rubbing would.
    const int steps = static_cast<int>(std::ceil((1.0f - LoaderVal) / kStep)) + 3;
    // An untouched bar gives 100 + 3 = 103 steps, which is more than the 98 events a full rubbing
    // takes. A half-done bar needs fewer.
    return TapRoute{{face->Position()}, steps};
}

// ---- Rubbing -----------------------------------------------------------------------------------

// The test reads the bar as the previous step left it, so one drag held over the face
// completes a tool at its 98th drag event, after 97 steps.
void Spa::Rub(SceneObject& tool) {
    const SceneObject& face = FS_NEED(FaceHit);
    const float bar = FS_NEED(LoaderBar).LocalScale().x;
    // A full bar holds the tool on the face for the event that completes it. A tool put back
    // with a full bar follows again, or it could never reach the face to complete.
    if (CurrId == kLastTool || bar < kFull || !Near(tool, face, FaceRadius)) X::getMousePosition(tool);
    // Nearness is tested again because the tool may just have moved to the finger. Off the face
    // nothing advances, so the bar waits.
    if (!Near(tool, face, FaceRadius)) return;
    if (bar >= kFull) return FinishRubbing(tool);
    switch (CurrId) {
        // A burst for each event near the face. Nothing stays switched on, which is why
        // StopWorking has no case for tool 0.
        case 0: PartOf<ParticleSystem>(ChildOf(tool, 0), "particle effect").Emit(kToolSparks); break;
        case 1:
        case kLastTool: ChildOf(tool, 0).SetActive(true); break;
        case 3:
            X::EnableAnimation(tool, true);
            ChildOf(tool, 2).SetActive(true);
            break;
        default: break;
    }
    if (SettingsManager* cues = Cues()) cues->PlayAtOnce(kToolClip[CurrId]);
    ProgressStep();
}

void Spa::ProgressStep() {
    // The bar is written before LoaderVal grows, so it trails by one step: after the first step it
    // shows 0 while LoaderVal is 0.01. Swapping the two changes how many events a tool takes.
    X::SetScale(FS_NEED(LoaderBar), LoaderVal, 1, 1);
    // An unset layer is skipped, since a tool may have nothing to fade in or out.
    if (CanvasGroup* in = FS_AT(SpaArr, CurrId).Get()) in->alpha += kStep;
    if (CanvasGroup* out = FS_AT(InvisibleArr, CurrId).Get()) out->alpha -= kStep;
    LoaderVal += kStep;
}

// Undoes what Rub switched on for tools 1, 3 and 7. It runs at completion and again on release, so
// it must stay harmless to repeat.
void Spa::StopWorking(SceneObject& tool) {
    if (CurrId == 1 || CurrId == kLastTool) ChildOf(tool, 0).SetActive(false);
    if (CurrId == 3) {
        X::EnableAnimation(tool, false);
        ChildOf(tool, 2).SetActive(false);
    }
}

void Spa::FinishRubbing(SceneObject& tool) {
    finished_ = true;
    if (SettingsManager* cues = Cues()) cues->StopSounds();
    StopWorking(tool);
    FS_NEED(Loader).SetActive(false);
    // The steps end a little short of full, at about 0.97, so both layers are set to their final
    // values here.
    if (CanvasGroup* in = FS_AT(SpaArr, CurrId).Get()) in->alpha = 1;
    if (CanvasGroup* out = FS_AT(InvisibleArr, CurrId).Get()) {
        out->alpha = 0;
        out->Owner().SetActive(false);
    }
    SetUsable(tool, false);
    if (CurrId == kLastTool) {
        FS_NEED(FinalPart).SetActive(true);
        if (SettingsManager* cues = Cues()) cues->LevelFinishSnd();
        FS_NEED(NextBtn).SetActive(true);
        // The last tool has no successor: the whole row of tools is hidden and the next button
        // takes over.
        for (const auto& t : PropsArr) Need(t, "tool").SetActive(false);
    } else {
        // Reached by tools 0 to 3 only. Tool 4 opens 5, tool 5 opens 6, and the tapped slices open
        // 7, each in its own method.
        Unlock(CurrId + 1);
    }
    PutBack(tool);
    // Only the counter is reset here. The bar keeps its scale until OnBeginDrag writes it anew.
    LoaderVal = 0;
}

// The tool 5 version of Rub: RunObj follows the finger and is tested against the face, while the
// tool itself stays where it is. It shares the bar and ProgressStep, so it fills at the same pace.
void Spa::RubThroughRunObj(SceneObject& tool) {
    SceneObject& runner = FS_NEED(RunObj);
    X::getMousePosition(runner);
    if (!Near(runner, FS_NEED(FaceHit), FaceRadius)) return;
    if (FS_NEED(LoaderBar).LocalScale().x < kFull) {
        if (SettingsManager* cues = Cues()) cues->PlayAtOnce(kToolClip[kRunTool]);
        ProgressStep();
        return;
    }
    finished_ = true;
    if (SettingsManager* cues = Cues()) cues->StopSounds();
    FS_NEED(Loader).SetActive(false);
    // The fading-out layer keeps what the rubbing left of it.
    if (CanvasGroup* in = FS_AT(SpaArr, kRunTool).Get()) in->alpha = 1;
    SetUsable(tool, false);
    Unlock(kCucumberTool);
    runner.SetActive(false);
    LoaderVal = 0;
}

// ---- Pimples -----------------------------------------------------------------------------------

void Spa::RemovePimples(SceneObject& tool) {
    SceneObject& pimples = FS_NEED(PimbleObj);
    // Completion is seen at the event after the last pimple has really gone, not at the one that
    // takes it, because a destroyed pimple counts as a child until its frame ends.
    if (pimples.ChildCount() == 0) {
        finished_ = true;
        PutBack(tool);
        LoaderVal = 0;
        SetUsable(tool, false);
        Unlock(kRunTool);
        // Swaps the row of tools: 0 to 4 are hidden and 5 to 7 appear.
        for (int i = 0; i < kTools; ++i) Need(FS_AT(PropsArr, i), "tool").SetActive(i > kPimpleTool);
        return;
    }
    X::getMousePosition(tool);
    const SceneObject& tip = ChildOf(tool, 0);
    ParticleSystem& sparks = PartOf<ParticleSystem>(ChildOf(tool, 1), "particle effect");
    Engine& engine = EngineOf(*this);
    // A pimple taken earlier in this frame is still a child until the frame ends.
    if (takenFrame_ != engine.FrameCount()) {
        // The list only matters within one frame. Several drag events may fall in the same frame,
        // so it is emptied when the frame number changes and not at each event.
        taken_.clear();
        takenFrame_ = engine.FrameCount();
    }
    // The loop does not stop at the first hit, so a single event can take several pimples that lie
    // within reach of the tip.
    for (std::size_t i = 0; i < pimples.ChildCount(); ++i) {
        SceneObject& pimple = pimples.Child(i);
        if (!Near(pimple, tip, PimpleRadius)) continue;
        // Without this test a second event in the same frame would click, spark and destroy the
        // same pimple again.
        if (std::any_of(taken_.begin(), taken_.end(), [&](const Ref<SceneObject>& t) { return t.Get() == &pimple; }))
            continue;
        if (SettingsManager* cues = Cues()) cues->BtnClickSnd();
        sparks.Emit(1);
        engine.Destroy(pimple);
        taken_.emplace_back(&pimple);
    }
}

// ---- Cucumber slices and the countdown ---------------------------------------------------------

void Spa::PlaceSlices(SceneObject& tool) {
    SceneObject& slice = FS_NEED(CucumberObj);
    // Starts false for an empty list, so a scene without slice places cannot start the countdown.
    bool all = !CucumberArr.empty();
    for (std::size_t i = 0; i < CucumberArr.size(); ++i) {
        SceneObject& place = Need(CucumberArr[i], "slice place");
        if (Near(slice, place, SliceRadius) && !place.ActiveSelf()) {
            if (SettingsManager* cues = Cues()) cues->DropSnd();
            place.SetActive(true);
            slice.SetActive(false);
        }
        // Looks at the state after this drop, so the slice that fills the last place also starts
        // the countdown. After the first of two slices it is still false.
        all = all && place.ActiveSelf();
    }
    if (!all) return;
    slice.SetActive(false);
    SetUsable(tool, false);
    Timer();
}

void Spa::Timer() {
    FS_NEED(TimerObj).SetActive(true);
    sec = 59;
    mints = 0;
    ShowTime();
    // The first tick comes after 0.5 seconds and the rest every 0.2, so the 59 counts take about
    // 12 seconds, not a minute. The name must match the method and the CancelInvoke call in
    // TimerOn.
    InvokeRepeating("TimerOn", 0.5f, 0.2f);
}

void Spa::ShowTime() { FS_NEED(TimerText).text = "0" + std::to_string(mints) + ":" + std::to_string(sec); }

void Spa::TimerOn() {
    sec -= 1;
    ShowTime();
    if (sec != 0) return;
    if (mints == 0) {
        // Cancelled at zero; otherwise the repeating call would go on counting below it.
        CancelInvoke("TimerOn");
        FS_NEED(TimerObj).SetActive(false);
        KiwiRemove();
    } else {
        mints -= 1;
        sec = 60;
    }
}

void Spa::KiwiRemove() {
    FS_NEED(ArrowAnim).SetActive(true);
    // The slices accept the pointer only from here on, so they cannot be tapped away during the
    // countdown.
    for (const auto& slice : CucumberArr) X::EnableDrag(FS_NEED(slice), true);
}

void Spa::CucumberClickFun(Ref<SceneObject> Obj) {
    SceneObject& slice = Need(Obj, "tapped slice");
    if (SettingsManager* cues = Cues()) cues->BtnClickSnd();
    FS_NEED(ArrowAnim).SetActive(false);
    slice.SetActive(false);
    // Counts an unset place as gone. The last tool opens only when the final visible slice has
    // been tapped, in whichever order they go.
    const bool gone = std::none_of(CucumberArr.begin(), CucumberArr.end(),
                                   [](const Ref<SceneObject>& s) { return s && s->ActiveSelf(); });
    if (gone) Unlock(kLastTool);
}

// ---- Shared steps --------------------------------------------------------------------------

void Spa::SetUsable(SceneObject& tool, bool usable) {
    X::EnableDrag(tool, usable);
    // A tool that waits its turn, or is done, is drawn faded: the child sees which one to take.
    tool.GetComponent<CanvasGroup>()->alpha = usable ? 1.0f : kRestingAlpha;
}

void Spa::Unlock(int k) {
    // The tool must be in PropsArr under its own number. The hint hand then starts at this tool
    // and leads to the face.
    SceneObject& tool = Need(FS_AT(PropsArr, k), "tool");
    SetUsable(tool, true);
    X::arrowhandAnim(FS_NEED(HandAnim), tool, FS_NEED(FaceHit), kHandPass);
}

void Spa::PutBack(SceneObject& tool) {
    // The parent comes first, because the sibling index counts among that parent's children. At
    // completion and again on release the same saved values are applied.
    tool.SetParent(TempParent.Get(), true);
    tool.SetSiblingIndex(TempIndex);
    tool.SetPosition(Pos);
}

// Collects every problem instead of throwing at the first, so one pass shows all that a scene
// lacks.
void Spa::CheckSceneData(std::vector<std::string>& problems) const {
    const std::pair<float, const char*> radii[] = {
        {FaceRadius, "FaceRadius"}, {PimpleRadius, "PimpleRadius"}, {SliceRadius, "SliceRadius"}};
    for (const auto& [radius, name] : radii)
        if (!(radius > 0)) problems.push_back(std::string(name) + " is not above 0");
    if (PropsArr.size() != kTools)
        problems.push_back("PropsArr has " + std::to_string(PropsArr.size()) + " tools, not " + std::to_string(kTools));
    for (std::size_t i = 0; i < PropsArr.size(); ++i) {
        const std::string at = "PropsArr[" + std::to_string(i) + "]";
        const SceneObject* tool = PropsArr[i].Get();
        if (!tool) {
            problems.push_back(at + " is not set");
            continue;
        }
        // OnBeginDrag finds the slot by parsing the name, so name and index must agree exactly: a
        // tool named "03" in slot 3 is reported.
        if (tool->Name() != std::to_string(i))
            problems.push_back(at + " is named '" + tool->Name() + "', not '" + std::to_string(i) + "'");
        if (!tool->GetComponent<CanvasGroup>()) problems.push_back(at + " has no CanvasGroup");
        // The children each tool works with.
        auto child = [&](std::size_t c, const char* needs) {
            if (c >= tool->ChildCount())
                return problems.push_back(at + " needs child " + std::to_string(c) + " (" + needs + ")");
            // The text doubles as a switch: only the exact words "particle effect" ask for a
            // ParticleSystem, so rewording them at a call drops that check.
            if (std::string(needs) == "particle effect" && !tool->Child(c).GetComponent<ParticleSystem>())
                problems.push_back(at + ": child " + std::to_string(c) + " has no ParticleSystem");
        };
        // Mirrors the children used by Rub, StopWorking and RemovePimples; a new child there needs
        // a case here.
        switch (i) {
            case 0: child(0, "particle effect"); break;
            case 1:
            case kLastTool: child(0, "shown while working"); break;
            case 3:
                child(2, "shown while working");
                if (!tool->GetComponent<Animator>()) problems.push_back(at + " has no Animator");
                break;
            case kPimpleTool:
                child(0, "the tip");
                child(1, "particle effect");
                break;
            default: break;
        }
    }
    if (SpaArr.size() < kTools)
        problems.push_back("SpaArr has " + std::to_string(SpaArr.size()) + " entries for 8 tools");
    if (InvisibleArr.size() < kTools)
        problems.push_back("InvisibleArr has " + std::to_string(InvisibleArr.size()) + " entries for 8 tools");
    if (CucumberArr.size() != 2)
        problems.push_back("CucumberArr has " + std::to_string(CucumberArr.size()) + " places, not 2");
    for (std::size_t i = 0; i < CucumberArr.size(); ++i)
        if (!CucumberArr[i]) problems.push_back("CucumberArr[" + std::to_string(i) + "] is not set");
}

}  // namespace fs::game
