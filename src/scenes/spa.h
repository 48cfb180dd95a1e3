#pragma once
// The spa: a face treatment with eight tools used in a fixed order. Tools 0 to 3 and 7 are
// rubbed over the face: while one is held within 1.0 world units of it, the progress bar
// fills and the tool's two face layers cross-fade. Tool 4 takes the pimples away with its
// tip, tool 5 is rubbed through RunObj, tool 6 lays two cucumber slices on the face and
// starts a short countdown after which the slices are tapped away, and tool 7 finishes the
// treatment. A hand hint shows the tool to use next; the next tool is the only one that
// takes the pointer (its canvas group), so the order is carried by the canvas groups.

#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/event_system.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"

namespace fs::game {

class Spa final : public Behaviour, public TapPlaces {
public:
    FS_COMPONENT_TYPE()
    Required<SceneObject> HandAnim;     // the hint hand
    Required<SceneObject> ParentObj;    // drag layer
    Required<SceneObject> FaceHit;      // tools work within 1.0 world units of it
    Required<SceneObject> Loader;       // the progress bar, shown while a rubbing tool is held
    Required<SceneObject> LoaderBar;    // its local x scale is the progress
    Required<SceneObject> PimbleObj;    // its children are the pimples
    Required<SceneObject> RunObj;       // follows the finger for tool 5
    Required<SceneObject> CucumberObj;  // the slice that follows the finger for tool 6
    Required<SceneObject> TimerObj;
    Required<SceneObject> NextBtn;
    Required<SceneObject> ArrowAnim;  // shown when the slices can be tapped away
    Required<SceneObject> FinalPart;
    std::vector<Ref<SceneObject>> PropsArr;      // the eight tools, tool i named "i"
    std::vector<Ref<CanvasGroup>> SpaArr;        // per tool (may be unset): the layer that fades in
    std::vector<Ref<CanvasGroup>> InvisibleArr;  // per tool (may be unset): the layer that fades out
    std::vector<Ref<SceneObject>> CucumberArr;   // the two slice places on the face
    Required<Text> TimerText;
    float LoaderVal = 0;  // progress of the current rubbing tool, in steps of 0.01
    /// How near (world units, x and y only) a tool works on FaceHit, the wand's tip takes a
    /// pimple and a slice lands on its place: the scene data gives them.
    float FaceRadius = 0;
    float PimpleRadius = 0;
    float SliceRadius = 0;

    /// Begin-drag of a tool, passing the tool.
    void OnBeginDrag(Ref<SceneObject> Obj);
    void OnDrag();
    void OnEndDrag();
    /// A placed slice tapped away, passing the slice.
    void CucumberClickFun(Ref<SceneObject> Obj);
    /// One tick of the countdown (the repeating delayed call "TimerOn").
    void TimerOn();

    /// The tools, their children and the face layers the treatment works on.
    void CheckSceneData(std::vector<std::string>& problems) const;

    BOOST_DESCRIBE_CLASS(Spa, (Behaviour),
                         (HandAnim, ParentObj, FaceHit, Loader, LoaderBar, PimbleObj, RunObj, CucumberObj, TimerObj,
                          NextBtn, ArrowAnim, FinalPart, PropsArr, SpaArr, InvisibleArr, CucumberArr, TimerText,
                          LoaderVal, FaceRadius, PimpleRadius, SliceRadius, OnBeginDrag, OnDrag, OnEndDrag,
                          CucumberClickFun, TimerOn),
                         (), ())

    /// Where a tap sends the item: the drop place its drag would end at.
    std::optional<TapRoute> TapRouteFor(SceneObject& item) override;

protected:
    void Start() override;

private:
    void Rub(SceneObject& tool);
    void RubThroughRunObj(SceneObject& tool);
    void RemovePimples(SceneObject& tool);
    void ProgressStep();
    void FinishRubbing(SceneObject& tool);
    void PlaceSlices(SceneObject& tool);
    /// Puts away what the tool shows while it works.
    void StopWorking(SceneObject& tool);
    void Unlock(int k);
    /// Unlocks or spends a tool (its canvas group), and draws it opaque or faded.
    static void SetUsable(SceneObject& tool, bool usable);
    static constexpr float kRestingAlpha = 0.4f;
    void PutBack(SceneObject& tool);
    void Timer();
    void ShowTime();
    void KiwiRemove();

    Ref<SceneObject> CurrObj;     // tool being dragged; none between drags
    Ref<SceneObject> TempParent;  // and where it came from
    int CurrId = 0;
    int TempIndex = 0;
    int sec = 0;
    int mints = 0;
    Vec3 Pos{};
    /// The tool of this drag has done its work: the rest of the drag changes nothing.
    bool finished_ = false;
    /// Pimples taken in this frame (they stay children until the frame ends).
    std::vector<Ref<SceneObject>> taken_;
    long long takenFrame_ = -1;
};

}  // namespace fs::game
