#pragma once
// The dress-up scenes: the child opens a category of clothes, pages through its thumbnails
// with up and down arrows and drags a thumbnail onto the model; the category's model part
// then wears the matching picture, with stars and the drop cue. Once every part the scene
// counts is dressed, the done button shows.
//
// A category opens either in the first thumbnail panel (PropsClickFun) or, through the
// chooser Panel3, as a sub-group in the second panel (FirstBtnClick, then PropsClickFun1).
// Every thumbnail number indexes ContentSpr (thumbnails) and MainModelSpr (the model's
// pictures); a slot's name is the number it shows, and the drag reads it back from there.
//
// `DressUpScene` is the one implementation; `DressUp` (the ordinary scene) and `XmasDressup`
// (the Christmas scene) differ only by the DressUpVariant they pass it and their start steps.

#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/event_system.h"
#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "scenes/reward_locks.h"

namespace fs::game {

/// What tells the two dress-up scenes apart.
struct DressUpVariant {
    /// Slots per page that the first panel's paging counts in: it opens at pageSlots − 1,
    /// steps back by twice pageSlots and hides the up arrow below pageSlots.
    int pageSlots = 4;
    /// Category 0 opens with 100 × 100 slots instead of its pictures' own size.
    bool squareFirstCategory = false;
    /// Paging down resizes the slots to their pictures (except in category 0).
    bool resizeOnPageDown = false;
    /// Categories of the first panel that have a single page: they open with no down arrow.
    std::vector<int> singlePageCategories;
    /// A hit first shows the model part, so the scene may start with parts hidden.
    bool showPartOnHit = false;
    /// The second panel's sub-group n is category n itself, paged by the panel's own slot
    /// count (its down arrow only when the category has more thumbnails than slots). Otherwise
    /// it pages like the first panel within the category FirstBtnClick chose.
    bool subGroupIsCategory = false;
    /// Category 0 means the second panel to the locks, whose check then makes the slots of
    /// both panels draggable; otherwise the locks know the first panel only.
    bool locksInSecondPanel = false;
    RewardLockVariant locks{.iconOffsetX = -0.6f};
};

// The fields and operations of both dress-up scenes, in declared order: HEAD, the scene's own
// fields, LISTS, its own, then OPS.
#define FS_DRESS_UP_HEAD                                                                                            \
    panel1, panel2, DownArrowBtn, UpArrowBtn, ParentObj, StarPart, DoneBtn, NextBtn, Panel3, panel4, DownArrowBtn1, \
        UpArrowBtn1, RewardPart
#define FS_DRESS_UP_LISTS                                                                                         \
    ContentArr, MainPartArr, ContentArr1, ContentSpr, MainModelSpr, SpriteNosArr, ContentLimitArr, ModelCheckArr, \
        SpriteNosArr1, CountVal, isRewardAvailable, RewardButtons, AdPopups, RewardButtonParent, RewardLockID
#define FS_DRESS_UP_BODY BodyPartArr, ItemPartArr, ItemPosArr, ItemSizeArr, ItemPairArr, MainPairArr, BodyHit, MissSnd
#define FS_DRESS_UP_OPS                                                                                      \
    PropsClickFun, DownArrowClickFun, UpArrowClickFun, FirstBtnClick, PropsClickFun1, DownArrowClickFun1,    \
        UpArrowClickFun1, OnBeginDrag, OnDrag, OnEndDrag, CheckRewardLocks, RewardButtonClick, PlayVideoAds, \
        VideoAdComplete

class DressUpScene : public Behaviour, public RewardLocks, public TapPlaces {
public:
    Ref<SceneObject> panel1;  // not used by the code
    Ref<SceneObject> panel2;  // first thumbnail panel
    Ref<SceneObject> DownArrowBtn;
    Ref<SceneObject> UpArrowBtn;
    Ref<SceneObject> ParentObj;    // not used by the code
    Ref<ParticleSystem> StarPart;  // burst at the dressed part
    Ref<SceneObject> DoneBtn;
    Ref<SceneObject> NextBtn;  // not used by the code
    Ref<SceneObject> Panel3;   // chooser of the second panel's sub-groups
    Ref<SceneObject> panel4;   // second thumbnail panel
    Ref<SceneObject> DownArrowBtn1;
    Ref<SceneObject> UpArrowBtn1;
    Ref<ParticleSystem> RewardPart;       // played on an unlocked item
    std::vector<Ref<Image>> ContentArr;   // slots of the first panel, in display order
    std::vector<Ref<Image>> MainPartArr;  // model part of each category: the drop target
    std::vector<Ref<Image>> ContentArr1;  // slots of the second panel
    std::vector<SpriteRef> ContentSpr;    // thumbnails, by thumbnail number
    std::vector<SpriteRef> MainModelSpr;  // the model's pictures, by the same number
    std::vector<int> SpriteNosArr;        // first thumbnail number of each first-panel category
    std::vector<int> ContentLimitArr;     // thumbnails of each category
    std::vector<int> ModelCheckArr;       // per model part: 1 once dressed (the scene may preset 1)
    std::vector<int> SpriteNosArr1;       // first thumbnail number of each sub-group
    /// Paging counter: offset, from the group's first number, of the last thumbnail placed.
    int CountVal = 0;

    // Where each item sits on the body, by thumbnail number. A thumbnail without an entry keeps
    // the plain rule: it lands on its category's part, within the drop radius of it.
    std::vector<Ref<Image>> BodyPartArr;  // the body parts an item may dress; each picture is its glow
    std::vector<int> ItemPartArr;         // per thumbnail: its body part (index into BodyPartArr), −1 none
    std::vector<Vec2> ItemPosArr;         // per thumbnail: its picture's middle on the model
    std::vector<Vec2> ItemSizeArr;        // per thumbnail: its picture's size there
    std::vector<int> ItemPairArr;         // per thumbnail: 1 when it is worn on both sides
    std::vector<Ref<Image>> MainPairArr;  // per category: the mirrored copy of its part (may be unset)
    Ref<SceneObject> BodyHit;             // the whole body: a drop on it that fits nowhere is told so
    int MissSnd = -1;                     // the cue of such a drop (PlayAtOnce1), −1 none

    // The reward-lock fields (RewardLocks) come last: isRewardAvailable … LevelName.

    /// Opens category n in the first panel.
    void PropsClickFun(int n);
    void DownArrowClickFun();
    void UpArrowClickFun();
    /// Opens the chooser of category n's sub-groups.
    void FirstBtnClick(int n);
    /// Opens sub-group n in the second panel.
    void PropsClickFun1(int n);
    void DownArrowClickFun1();
    void UpArrowClickFun1();
    /// Begin-drag of a slot, passing the slot.
    void OnBeginDrag(Ref<SceneObject> Obj);
    void OnDrag();
    void OnEndDrag();

    /// What the scene file must hold for the paging and the drops to stay inside the lists.
    void CheckSceneData(std::vector<std::string>& problems) const;

    // Each scene names its fields itself (FS_DRESS_UP_HEAD, _LISTS, _BODY), so that the ordinary scene's two
    // extra panels stand after RewardPart, where its scene data lists them.
    // The operations are the twins' shared ones and stand here, which keeps each scene's list of
    // fields within what one description holds.
    BOOST_DESCRIBE_CLASS(DressUpScene, (Behaviour), (FS_DRESS_UP_OPS), (), ())
    /// Where a tap sends the item: the drop place its drag would end at.
    std::optional<TapRoute> TapRouteFor(SceneObject& item) override;

protected:
    explicit DressUpScene(DressUpVariant variant) : RewardLocks(variant.locks), variant_(std::move(variant)) {}

    /// The ordinary scene hides its two extra panels on every category button.
    virtual void HideNewPanels() {}
    /// One lock icon place per slot of the first panel.
    void MakeRewardPlaces() { RewardLocks::MakeRewardPlaces(ContentArr.size()); }

    LockPage RewardPage() const override;
    Behaviour& LockOwner() override { return *this; }

private:
    enum class Sizing { Native, Square, Keep };
    struct Fill {
        Image* slot;
        int number;
        SpriteRef sprite;
    };
    struct Panel {
        const std::vector<Ref<Image>>& slots;
        SceneObject& down;
        SceneObject& up;
        int group;  // first thumbnail number of the group paged through
        int limit;  // its thumbnail count
        int pageSlots;
    };

    /// The slot for each thumbnail number, with its picture; throws before anything changes
    /// when a slot or a picture is missing.
    std::vector<Fill> Plan(const std::vector<Ref<Image>>& slots, const std::vector<int>& numbers) const;
    static void Show(const std::vector<Fill>& fills, Sizing sizing);
    Panel FirstPanel();
    Panel SecondPanel();
    int SecondPageSlots() const;
    void PageDown(const Panel& panel, Sizing sizing);
    void PageUp(const Panel& panel, Sizing sizing);
    void ScheduleLockCheck();
    void ButtonClick();
    /// The body part the dragged item dresses, or none under the plain rule.
    Image* ItemTarget() const;
    /// Puts the picture of thumbnail `number` on a category's part at the item's own place.
    void Wear(int category, Image& part, int number);
    void Glow(bool on);
    /// Whether a point lies where the dragged item's picture would be worn.
    bool OnPlace(const SceneObject& part, Vec3 p) const;

    DressUpVariant variant_;
    int PanelId = 0;           // current category
    int Currid = 0;            // thumbnail number being dragged
    int PanelId1 = 0;          // current sub-group of the second panel
    Vec3 pos{};                // where the dragged slot was when the drag began
    Ref<SceneObject> CurrObj;  // the slot being dragged; none between drags
    Ref<Image> glowing_;       // the body part lit during the drag
};

/// The ordinary dress-up scene (four slots a page).
class DressUp final : public DressUpScene {
public:
    FS_COMPONENT_TYPE()
    DressUp();

    Ref<SceneObject> NewPanel1;  // hidden by every category button
    Ref<SceneObject> NewPanel2;

    /// The shared checks, and the two extra panels.
    void CheckSceneData(std::vector<std::string>& problems) const;

    BOOST_DESCRIBE_CLASS(DressUp, (DressUpScene),
                         (FS_DRESS_UP_HEAD, NewPanel1, NewPanel2, FS_DRESS_UP_LISTS, LevelName, FS_DRESS_UP_BODY), (),
                         ())

protected:
    void Start() override;
    void HideNewPanels() override;
};

/// The Christmas dress-up scene (six slots a page; categories 4 and 5 have one page).
class XmasDressup final : public DressUpScene {
public:
    FS_COMPONENT_TYPE()
    XmasDressup();

    // Rewpos is public here, between the lock list and the level name.
    BOOST_DESCRIBE_CLASS(XmasDressup, (DressUpScene),
                         (FS_DRESS_UP_HEAD, FS_DRESS_UP_LISTS, Rewpos, LevelName, FS_DRESS_UP_BODY), (), ())

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace fs::game
