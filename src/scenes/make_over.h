#pragma once
// The make-over scenes: the child picks a make-up category (one per model part), pages
// through its palette of swatches and drags a swatch (or the category's tool, which then
// follows the finger) onto the model part, which takes the swatch's colour, at once or with
// a fill animation. When every part has been made up, "Over" is logged and OnComplete raised.
//
// Every colour is a number indexing PanelPartsSprs (swatches), ModelPartsSprs (the part in
// that colour), SetBrushColor (tints) and ExtraPartsSprs (tinted swatch overlays); a swatch
// is named "Drag-" and its colour number, which the drag reads back after the '-'.
//
// `MakeOverScene` is the one implementation; `MakeOver` (the ordinary scene, with reward
// locks and a finishing effect) and `MakeOverTobra` (tinted swatches, tools and animations in
// categories 0, 2 and 3) differ by the MakeOverVariant they pass it and a few hooks.

#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/event_system.h"
#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/events.h"
#include "scenes/cheer.h"
#include "scenes/reward_locks.h"

namespace fs::game {

/// What tells the two make-over scenes apart.
struct MakeOverVariant {
    /// Colour numbers per category: category c's palette starts at c × coloursPerCategory.
    int coloursPerCategory = 6;
    /// Choosing a category plays the click cue; a colouring plays the drop cue.
    bool categoryClickSound = true;
    bool dropSound = true;
    /// Categories 0, 2 and 3 show tinted swatches and tint their tool's tip and animation.
    bool tinted = false;
    /// A fill in this category never shows the previous look underneath (−1: none).
    int categoryWithoutDummy = -1;
};

// The fields and operations of both make-over scenes, in declared order: HEAD, the scene's own
// fields, TAIL, its own, then OPS.
#define FS_MAKE_OVER_HEAD                                                                                    \
    Models, Modelparts, Panel3Parts, ExtraParts, ModelPartsDummy, RunObjects, RunExtra, AnimObjs, AnimExtra, \
        ModelDummyParst1, panel3Setup, Panel3Top, Panel3Bottom, RunObj, Panel2
#define FS_MAKE_OVER_TAIL                                                                                      \
    curPanelIDS, DragCount, PanelPartsSprs, ModelPartsSprs, ExtraPartsSprs, DragSprs, Panel3Count, CurPanelID, \
        SetBrushColor, CheckExtrapartsImg, DragEnable, AnimTime, DummyParts, OnComplete
#define FS_MAKE_OVER_OPS                                                                                              \
    Panel2Enable, PanelBottomClick, PanelTopClick, BeginDragItem, OnDragItem, EndDragItem, LevelFinished, FillUpdate, \
        HideDummy, HideDummyExtra

class MakeOverScene : public Behaviour, public TapPlaces, public WhatIsLeft {
public:
    std::vector<Ref<SceneObject>> Models;                 // not used by the code
    std::vector<Ref<Image>> Modelparts;                   // the model parts, one per category (filled images)
    std::vector<Ref<Image>> Panel3Parts;                  // the palette's swatch slots, in display order
    std::vector<Ref<Image>> ExtraParts;                   // tinted swatch overlays, one per slot
    std::vector<Ref<Image>> ModelPartsDummy;              // per category (may be unset): the previous look under a fill
    std::vector<Ref<SceneObject>> RunObjects;             // per category (may be unset): the tool dragged instead
    std::vector<Ref<Image>> RunExtra;                     // per category: the tool's tintable tip
    std::vector<Ref<SceneObject>> AnimObjs;               // per category (may be unset): shown while colouring
    std::vector<Ref<Image>> AnimExtra;                    // per category: the animation's tintable part
    std::vector<Ref<Image>> ModelDummyParst1;             // per category (may be unset, or empty): cross-fade layer
    Ref<SceneObject> panel3Setup;                         // the palette
    Ref<SceneObject> Panel3Top;                           // arrow to the previous page
    Ref<SceneObject> Panel3Bottom;                        // arrow to the next page
    Ref<SceneObject> RunObj;                              // what follows the finger
    Ref<SceneObject> Panel2;                              // the category panel
    std::vector<int> curPanelIDS = std::vector<int>(20);  // per slot: its colour on the first page
    std::vector<int> DragCount;                           // per category: 1 once made up
    std::vector<SpriteRef> PanelPartsSprs;
    std::vector<SpriteRef> ModelPartsSprs;
    std::vector<SpriteRef> ExtraPartsSprs;
    std::vector<SpriteRef> DragSprs;  // not used by the code
    int Panel3Count = 0;              // page offset: 0, 5, 10 or 15
    int CurPanelID = 0;               // current category
    std::vector<Color> SetBrushColor;
    bool CheckExtrapartsImg = false;  // the tinted swatches are shown
    bool DragEnable = false;          // a colouring is in progress
    std::vector<float> AnimTime;      // per category: seconds of the fill and the fades
    std::vector<bool> DummyParts;     // per category: coloured by a fill before
    EventList OnComplete;             // raised when every part is made up

    void Panel2Enable(int PanelID);
    void PanelBottomClick();
    void PanelTopClick();
    /// Begin-drag of a swatch, passing the swatch.
    void BeginDragItem(Ref<SceneObject> obj);
    void OnDragItem();
    void EndDragItem();
    /// Hides the palette and the category panel (bound to OnComplete in the scenes).
    void LevelFinished();

    // Called by name: the fill's value tween, and the delayed call after a cross-fade.
    void FillUpdate(float val);
    void HideDummy();
    void HideDummyExtra();

    /// What the scene file must hold for every palette page and colouring to stay inside the lists.
    void CheckSceneData(std::vector<std::string>& problems) const;

    // Each scene names its fields itself (FS_MAKE_OVER_HEAD, _TAIL, _OPS), so that the
    // ordinary scene's FinalPart and RewardPart stand after Panel2, where its scene data lists them.
    BOOST_DESCRIBE_CLASS(MakeOverScene, (Behaviour), (), (), ())
    /// Where a tap sends the item: the drop place its drag would end at.
    std::optional<TapRoute> TapRouteFor(SceneObject& item) override;
    /// The button of the first part not yet coloured, or a colour of its palette when open.
    SceneObject* NextStep() override;

protected:
    explicit MakeOverScene(MakeOverVariant variant) : variant_(variant) {}

    /// After every palette refresh (the ordinary scene schedules its lock check).
    virtual void PaletteRefreshed() {}
    /// When the level is done, between "Over" and OnComplete.
    virtual void LevelDone() {}

private:
    struct Swatch {
        Image* slot;
        int colour;
        SpriteRef sprite;
        Color tint;
    };
    /// A colouring, with everything it needs looked up before anything changes.
    struct Makeup {
        int category = 0, colour = 0;
        Image* part = nullptr;
        SpriteRef picture;
        SceneObject* anim = nullptr;
        SpriteRef animPicture;  // category 7 shows the swatch in its animation
        Image* animTint = nullptr;
        Color tint;
        Image* dummy = nullptr;
        Image* fade = nullptr;
        float time = 0;
    };

    std::vector<Swatch> PlanPalette(const std::vector<int>& ids, int offset) const;
    /// The tinted swatches of a page; none for a category without them.
    std::optional<std::vector<Swatch>> PlanTints(const std::vector<int>& ids, int offset, int category) const;
    /// Names the slots and shows their swatches (panel3Enable).
    void ShowPalette(const std::vector<Swatch>& swatches);
    /// Shows the tinted swatches, or notes that the category has none.
    void CheckExtraParts(const std::optional<std::vector<Swatch>>& tints);
    void Page(int step);
    Makeup PlanMakeup(int colour, int category) const;
    void SetMakeup(const Makeup& m);
    void ConditionCheckEnd();
    bool Tinted(int category) const;

    MakeOverVariant variant_;
    int tempId = 0;           // colour of the colouring in progress
    int appCategory_ = 0;     // and its category, which its completions act on
    Ref<SceneObject> CurObj;  // the swatch being dragged; none between drags
    Vec3 pos{};
    int DragId = 0;
    float dist = 0;
};

/// The ordinary make-over scene: six colours a category, reward locks, a finishing effect.
class MakeOver final : public MakeOverScene, public RewardLocks {
public:
    FS_COMPONENT_TYPE()
    MakeOver();

    Ref<SceneObject> FinalPart;      // shown when the level is done
    Ref<ParticleSystem> RewardPart;  // played on an unlocked colour

    // Then the reward-lock fields (RewardLocks): isRewardAvailable … LevelName.

    void CheckSceneData(std::vector<std::string>& problems) const;

    BOOST_DESCRIBE_CLASS(MakeOver, (MakeOverScene),
                         (FS_MAKE_OVER_HEAD, FinalPart, RewardPart, FS_MAKE_OVER_TAIL, isRewardAvailable, RewardButtons,
                          AdPopups, RewardButtonParent, RewardLockID, LevelName, FS_MAKE_OVER_OPS, CheckRewardLocks,
                          RewardButtonClick, PlayVideoAds, VideoAdComplete),
                         (), ())

protected:
    void Start() override;
    void PaletteRefreshed() override;
    void LevelDone() override;
    LockPage RewardPage() const override;
    Behaviour& LockOwner() override { return *this; }
};

/// The second make-over scene: twenty colours a category, tinted swatches, no locks.
class MakeOverTobra final : public MakeOverScene {
public:
    FS_COMPONENT_TYPE()
    MakeOverTobra();
    BOOST_DESCRIBE_CLASS(MakeOverTobra, (MakeOverScene), (FS_MAKE_OVER_HEAD, FS_MAKE_OVER_TAIL, FS_MAKE_OVER_OPS), (),
                         ())
};

}  // namespace fs::game
