/*
 * Pages numbered thumbnails through a fixed set of slots and dresses a model with the one dragged
 * onto her. A category or sub-group click fills the first page, the arrows move CountVal, the
 * offset of the last slot, and Show writes each thumbnail's number into its slot's name. A drag
 * reads that number back, OnEndDrag tests the drop, and Wear places the picture. PanelId, the open
 * category, ties the two halves together: it picks the limit for paging and the part and check
 * mark for dressing. The two scenes at the end differ mainly in the variant options they pass.
 */
#include "scenes/dress_up.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/checked.h"
#include "support/extension_methods.h"
#include "support/preference_keys.h"
#include "support/settings_manager.h"

namespace fs::game {
namespace {

constexpr float kDropRadius = 2.0f;  // world units, x and y only
// A body part smaller than this (world units, either way) takes a drop this large round its
// middle: a wrist or an ear is smaller than a child's fingertip.
constexpr float kMinTarget = 1.2f;
constexpr int kStars = 50;
constexpr float kLockCheckDelay = 0.05f;
constexpr const char* kCallStart = "------------------CallStart--------------------------";

bool Contains(const std::vector<int>& values, int v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

}  // namespace

// ---- Pages ---------------------------------------------------------------------------------

std::vector<DressUpScene::Fill> DressUpScene::Plan(const std::vector<Ref<Image>>& slots,
                                                   const std::vector<int>& numbers) const {
    // Slots and pictures are looked up here without changing the scene, so callers plan first and
    // a failed lookup leaves the old page and CountVal as they were. Fewer numbers than slots is
    // allowed; the slots left over get no fill.
    std::vector<Fill> fills;
    fills.reserve(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        Image& slot = Need(At(slots, static_cast<long long>(i), "the slots"), "slot");
        fills.push_back({&slot, numbers[i], FS_AT(ContentSpr, numbers[i])});
    }
    return fills;
}

// The name carries the item number to OnBeginDrag and TapRouteFor, so a filled slot must not be
// renamed elsewhere. Sizing::Keep passes both branches and leaves the size the slot had.
void DressUpScene::Show(const std::vector<Fill>& fills, Sizing sizing) {
    for (const Fill& f : fills) {
        f.slot->sprite = f.sprite;
        f.slot->Owner().SetName(std::to_string(f.number));
        if (sizing == Sizing::Native) {
            f.slot->SetNativeSize();
        } else if (sizing == Sizing::Square) {
            auto* rect = f.slot->Owner().GetComponent<RectTransform>();
            if (!rect) rect = &f.slot->Owner().AddComponent<RectTransform>();
            rect->sizeDelta = {100, 100};
        }
    }
}

DressUpScene::Panel DressUpScene::FirstPanel() {
    return {ContentArr,
            FS_NEED(DownArrowBtn),
            FS_NEED(UpArrowBtn),
            FS_AT(SpriteNosArr, PanelId),
            FS_AT(ContentLimitArr, PanelId),
            variant_.pageSlots};
}

// The limit is indexed by PanelId, not PanelId1: with subGroupIsCategory PropsClickFun1 makes the
// two equal, otherwise the sub-groups share the limit of the open category.
DressUpScene::Panel DressUpScene::SecondPanel() {
    return {ContentArr1,
            FS_NEED(DownArrowBtn1),
            FS_NEED(UpArrowBtn1),
            FS_AT(SpriteNosArr1, PanelId1),
            FS_AT(ContentLimitArr, PanelId),
            SecondPageSlots()};
}

int DressUpScene::SecondPageSlots() const {
    return variant_.subGroupIsCategory ? static_cast<int>(ContentArr1.size()) : variant_.pageSlots;
}

// The counter moves on by one for every slot, also past the group's end, so that the up
// arrow always steps back to the previous full page.
void DressUpScene::PageDown(const Panel& panel, Sizing sizing) {
    // With 4 slots, a limit of 10 and CountVal 3 from the first page, the next page shows offsets
    // 4 to 7 and the one after it 8 and 9; there 10 and 11 fail the test, so the down arrow is
    // hidden and CountVal still becomes 11.
    int count = CountVal;
    bool end = false;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < panel.slots.size(); ++i) {
        if (++count < panel.limit)
            numbers.push_back(panel.group + count);
        else
            end = true;
    }
    const auto fills = Plan(panel.slots, numbers);
    ButtonClick();
    panel.up.SetActive(true);
    CountVal = count;
    Show(fills, sizing);
    if (end) panel.down.SetActive(false);
    ScheduleLockCheck();
}

void DressUpScene::PageUp(const Panel& panel, Sizing sizing) {
    // Two pages back, then one forward through the loop: from CountVal 11 with 4 slots the count
    // starts at 3, shows offsets 4 to 7 and ends at 7. The next step starts at -1, shows 0 to 3
    // and ends at 3, less than a page, which hides the up arrow. This relies on the panel having
    // pageSlots slots.
    int count = CountVal - 2 * panel.pageSlots;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < panel.slots.size(); ++i) numbers.push_back(panel.group + ++count);
    const auto fills = Plan(panel.slots, numbers);
    ButtonClick();
    panel.down.SetActive(true);
    CountVal = count;
    Show(fills, sizing);
    if (CountVal < panel.pageSlots) panel.up.SetActive(false);
    ScheduleLockCheck();
}

void DressUpScene::PropsClickFun(int n) {
    // The results are not used: these lookups refuse a category that lacks a model part, check
    // mark or limit before any panel changes, because paging and dropping later index all three by
    // PanelId.
    FS_AT(MainPartArr, n);
    FS_AT(ModelCheckArr, n);
    FS_AT(ContentLimitArr, n);
    const int first = FS_AT(SpriteNosArr, n);
    std::vector<int> numbers;
    for (std::size_t i = 0; i < ContentArr.size(); ++i) numbers.push_back(first + static_cast<int>(i));
    const auto fills = Plan(ContentArr, numbers);
    SceneObject &shown = FS_NEED(panel2), &chooser = FS_NEED(Panel3), &second = FS_NEED(panel4);
    SceneObject &down = FS_NEED(DownArrowBtn), &up = FS_NEED(UpArrowBtn);

    HideNewPanels();
    ButtonClick();
    shown.SetActive(true);
    chooser.SetActive(false);
    second.SetActive(false);
    down.SetActive(!Contains(variant_.singlePageCategories, n));
    up.SetActive(false);
    // An offset, not a count: 3 after a first page of 4, so that PageDown goes on with offset 4.
    CountVal = variant_.pageSlots - 1;
    PanelId = n;
    Show(fills, variant_.squareFirstCategory && n == 0 ? Sizing::Square : Sizing::Native);
    ScheduleLockCheck();
}

// Category 0 keeps the size its first page gave the slots, squares when squareFirstCategory is
// set; native sizing here would undo them.
void DressUpScene::DownArrowClickFun() {
    PageDown(FirstPanel(), variant_.resizeOnPageDown && PanelId != 0 ? Sizing::Native : Sizing::Keep);
}

void DressUpScene::UpArrowClickFun() { PageUp(FirstPanel(), PanelId != 0 ? Sizing::Native : Sizing::Keep); }

// Opens the chooser without filling a slot. PanelId has to be set here because PropsClickFun1
// leaves it alone unless subGroupIsCategory is set, and the later drop needs the category.
void DressUpScene::FirstBtnClick(int n) {
    FS_AT(MainPartArr, n);
    FS_AT(ModelCheckArr, n);
    FS_AT(ContentLimitArr, n);
    SceneObject &chooser = FS_NEED(Panel3), &first = FS_NEED(panel2);
    HideNewPanels();
    ButtonClick();
    chooser.SetActive(true);
    first.SetActive(false);
    CountVal = variant_.pageSlots - 1;
    PanelId = n;
}

void DressUpScene::PropsClickFun1(int n) {
    const int first = FS_AT(SpriteNosArr1, n);
    const int slots = SecondPageSlots();
    bool more = true;
    // Here n is a category as well, so its part, check mark and limit must exist, and the down
    // arrow appears only when the limit exceeds one page: with 6 slots a limit of 6 hides it and 7
    // shows it. Without this option the arrow starts out shown.
    if (variant_.subGroupIsCategory) {
        FS_AT(MainPartArr, n);
        FS_AT(ModelCheckArr, n);
        more = FS_AT(ContentLimitArr, n) > slots;
    }
    std::vector<int> numbers;
    for (std::size_t i = 0; i < ContentArr1.size(); ++i) numbers.push_back(first + static_cast<int>(i));
    const auto fills = Plan(ContentArr1, numbers);
    SceneObject &second = FS_NEED(panel4), &down = FS_NEED(DownArrowBtn1), &up = FS_NEED(UpArrowBtn1);

    HideNewPanels();
    ButtonClick();
    second.SetActive(true);
    down.SetActive(more);
    up.SetActive(false);
    PanelId1 = n;
    if (variant_.subGroupIsCategory) PanelId = n;
    CountVal = slots - 1;
    Show(fills, Sizing::Native);
    ScheduleLockCheck();
}

void DressUpScene::DownArrowClickFun1() { PageDown(SecondPanel(), Sizing::Native); }
void DressUpScene::UpArrowClickFun1() { PageUp(SecondPanel(), Sizing::Native); }

// ---- Dragging a thumbnail onto the model ---------------------------------------------------

void DressUpScene::OnBeginDrag(Ref<SceneObject> Obj) {
    // A drag whose start was refused must not move the slot of an earlier one.
    CurrObj = nullptr;
    // CurrObj is set only after the name has parsed and pos is saved, so OnDrag and OnEndDrag see
    // either a complete drag or none. Glow comes last because it finds its body part through
    // Currid.
    SceneObject& slot = Need(Obj, "dragged slot");
    Currid = ParseNumber(slot.Name(), "slot name");
    pos = slot.Position();
    CurrObj = Obj;
    Glow(true);
}

void DressUpScene::OnDrag() {
    if (SceneObject* slot = CurrObj.Get()) ExtensionMethods::getMousePosition(*slot);
}

void DressUpScene::OnEndDrag() {
    SceneObject* slot = CurrObj.Get();
    if (!slot) return;
    // Cleared before anything below can fail, so a second end event returns at once and cannot
    // drop the item twice.
    CurrObj = nullptr;
    Glow(false);
    std::size_t dressed = 0;
    try {
        Image& part = Need(FS_AT(MainPartArr, PanelId), "model part");
        const Vec3 a = slot->Position(), b = part.Owner().Position();
        // Without a body part of its own, the item is tested by its distance from the category's
        // part, strictly below kDropRadius: 1.5 across and 1 up is about 1.8 and lands, while 2
        // straight across misses.
        Image* target = ItemTarget();
        // Where the picture will be counts as much as the part it dresses: a dress dropped on
        // her skirt lands.
        const bool hit = target ? ExtensionMethods::IsInside(target->Owner(), a, kMinTarget) || OnPlace(part.Owner(), a)
                                : std::hypot(a.x - b.x, a.y - b.y) < kDropRadius;
        if (hit) {
            // The lookups come before the first change, so a missing picture, check mark or
            // particle system leaves the model as she was.
            const SpriteRef& picture = FS_AT(MainModelSpr, Currid);
            int& check = FS_AT(ModelCheckArr, PanelId);
            ParticleSystem& stars = FS_NEED(StarPart);
            // Wear reads the part's active flag and sprite for the paired image, so both are set
            // before it runs; the stars are placed after it because it may move the part.
            if (variant_.showPartOnHit) part.Owner().SetActive(true);
            if (SettingsManager* cues = SettingsManager::Instance.Get()) cues->DropSnd();
            part.sprite = picture;
            Wear(PanelId, part, Currid);
            stars.Owner().SetPosition(part.Owner().Position());
            stars.Emit(kStars);
            check = 1;
        } else if (SceneObject* body = BodyHit.Get(); body && MissSnd >= 0 && ExtensionMethods::IsInside(*body, a)) {
            // Dropped on her, but not where it is worn: never a silent return.
            if (SettingsManager* cues = SettingsManager::Instance.Get()) cues->PlayAtOnce1(MissSnd);
        }
        // Marks are counted, not drops: three drops in one category still add 1.
        dressed = static_cast<std::size_t>(std::count(ModelCheckArr.begin(), ModelCheckArr.end(), 1));
    } catch (...) {
        // The slot goes home before the error travels on; otherwise the thumbnail would stay where
        // it was let go.
        slot->SetPosition(pos);
        throw;
    }
    slot->SetPosition(pos);
    if (dressed == ModelCheckArr.size()) FS_NEED(DoneBtn).SetActive(true);
}

// ---- Where an item is worn -------------------------------------------------------------------

Image* DressUpScene::ItemTarget() const {
    // Null means the item has no body part of its own: its number lies outside ItemPartArr or its
    // entry is negative. OnEndDrag then falls back on the category's part, and Glow lights
    // nothing.
    if (Currid < 0 || static_cast<std::size_t>(Currid) >= ItemPartArr.size()) return nullptr;
    const int k = ItemPartArr[static_cast<std::size_t>(Currid)];
    if (k < 0) return nullptr;
    return &Need(FS_AT(BodyPartArr, k), "body part");
}

void DressUpScene::Wear(int category, Image& part, int number) {
    // A negative number becomes a huge index and fails both size tests, so it counts as not
    // placed.
    const auto n = static_cast<std::size_t>(number);
    const bool placed = n < ItemPosArr.size() && n < ItemSizeArr.size();
    Image* pair = static_cast<std::size_t>(category) < MainPairArr.size()
                      ? MainPairArr[static_cast<std::size_t>(category)].Get()
                      : nullptr;
    // With no stored place the part keeps its position and size, and the pair is hidden so that no
    // copy from an earlier item remains.
    if (!placed) {
        if (pair) pair->Owner().SetActive(false);
        return;
    }
    const Vec2 at = ItemPosArr[n], size = ItemSizeArr[n];
    // Works in the parent's frame and keeps the old z, so the depth set in the scene survives a
    // change of item.
    auto put = [&](Image& image, float x) {
        SceneObject& o = image.Owner();
        o.SetLocalPosition({x, at.y, o.LocalPosition().z});
        auto* rect = o.GetComponent<RectTransform>();
        if (!rect) rect = &o.AddComponent<RectTransform>();
        rect->sizeDelta = size;
    };
    put(part, at.x);
    if (!pair) return;
    const bool both = n < ItemPairArr.size() && ItemPairArr[n] == 1;
    if (both) {
        // The other side's copy stands in the part's own parent frame, mirrored.
        put(*pair, -at.x);
        pair->sprite = part.sprite;
    }
    // Also hides the copy when an item worn on one side follows one worn on both. For a pair with
    // at.x of 30 the copy stands at -30, at the same height and size.
    pair->Owner().SetActive(both && part.Owner().ActiveSelf());
}

// Tests the rectangle the item would fill once worn, from its stored place and size, not from
// where the part stands now. The parent's scale turns the size into world units: 100 by 60 at a
// scale of 0.01 accepts 0.5 to either side and 0.3 up or down, edges included. The absolute values
// keep the test working under a negative, mirrored scale.
bool DressUpScene::OnPlace(const SceneObject& part, Vec3 p) const {
    const auto n = static_cast<std::size_t>(Currid);
    if (Currid < 0 || n >= ItemPosArr.size() || n >= ItemSizeArr.size()) return false;
    const SceneObject* frame = part.Parent();
    const Vec3 at = frame ? frame->TransformPoint({ItemPosArr[n].x, ItemPosArr[n].y, 0})
                          : Vec3{ItemPosArr[n].x, ItemPosArr[n].y, 0};
    const Vec3 scale = frame ? frame->LossyScale() : Vec3{1, 1, 1};
    return std::abs(p.x - at.x) <= std::abs(ItemSizeArr[n].x * scale.x) / 2 &&
           std::abs(p.y - at.y) <= std::abs(ItemSizeArr[n].y * scale.y) / 2;
}

void DressUpScene::Glow(bool on) {
    // The former part is put out before another is lit, so at most one glows even if Glow(true)
    // comes twice in a row.
    if (Image* lit = glowing_.Get()) lit->Owner().SetActive(false);
    glowing_ = nullptr;
    if (!on) return;
    if (Image* target = ItemTarget()) {
        target->Owner().SetActive(true);
        glowing_ = target;
    }
}

std::optional<TapRoute> DressUpScene::TapRouteFor(SceneObject& item) {
    // A tap goes where the drag would land: the body part the item dresses, else the category's part.
    try {
        // The number is read from the item's own name, since a tap has begun no drag and Currid
        // may belong to an earlier one. A name that does not parse ends in the catch and falls
        // through to the category's part.
        const int number = ParseNumber(item.Name(), "slot name");
        const auto n = static_cast<std::size_t>(number);
        if (number >= 0 && n < ItemPartArr.size() && ItemPartArr[n] >= 0)
            return TapRoute{{Need(FS_AT(BodyPartArr, ItemPartArr[n]), "body part").Owner().Position()}};
    } catch (const SceneDataError&) {
    }
    if (PanelId < 0 || static_cast<std::size_t>(PanelId) >= MainPartArr.size() || !MainPartArr[PanelId])
        return std::nullopt;
    return TapRoute{{MainPartArr[PanelId]->Owner().Position()}};
}

// ---- Shared steps --------------------------------------------------------------------------

void DressUpScene::ScheduleLockCheck() {
    // Callers reach this after Show, once the slots have their new names, which the locks read.
    // The method is found by its name, so the string has to match it.
    if (isRewardAvailable) Invoke("CheckRewardLocks", kLockCheckDelay);
}

void DressUpScene::ButtonClick() {
    if (SettingsManager* cues = SettingsManager::Instance.Get()) cues->BtnClickSnd();
}

RewardLocks::LockPage DressUpScene::RewardPage() const {
    auto objects = [](const std::vector<Ref<Image>>& slots, std::vector<SceneObject*>& out) {
        for (const auto& slot : slots) out.push_back(&FS_NEED(slot).Owner());
    };
    LockPage page;
    // With locksInSecondPanel the locks of category 0 go on the second panel's slots and those of
    // the other categories on the first's, while the slots of both panels are listed as draggable.
    const bool second = variant_.locksInSecondPanel && PanelId == 0;
    objects(second ? ContentArr1 : ContentArr, page.slots);
    if (variant_.locksInSecondPanel) {
        objects(ContentArr, page.draggable);
        objects(ContentArr1, page.draggable);
    } else {
        page.draggable = page.slots;
    }
    page.panel = &(second ? FS_NEED(panel4) : FS_NEED(panel2));
    page.effect = RewardPart.Get();
    return page;
}

void DressUpScene::CheckSceneData(std::vector<std::string>& problems) const {
    const std::pair<const Ref<SceneObject>*, const char*> objects[] = {{&panel2, "panel2"},
                                                                       {&DownArrowBtn, "DownArrowBtn"},
                                                                       {&UpArrowBtn, "UpArrowBtn"},
                                                                       {&DoneBtn, "DoneBtn"},
                                                                       {&Panel3, "Panel3"},
                                                                       {&panel4, "panel4"},
                                                                       {&DownArrowBtn1, "DownArrowBtn1"},
                                                                       {&UpArrowBtn1, "UpArrowBtn1"}};
    for (const auto& [ref, name] : objects)
        if (!*ref) problems.push_back(std::string(name) + " is not set");
    if (!StarPart) problems.push_back("StarPart is not set");

    auto slots = [&](const std::vector<Ref<Image>>& list, const char* name) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
            // A name without a number is item 0 to the locks, and every page fills the slot
            // with a numbered name; a drag of it before then is refused at run time.
            if (!list[i]) problems.push_back(at + " is not set");
        }
    };
    slots(ContentArr, "ContentArr");
    slots(ContentArr1, "ContentArr1");
    for (std::size_t i = 0; i < MainPartArr.size(); ++i)
        if (!MainPartArr[i]) problems.push_back("MainPartArr[" + std::to_string(i) + "] is not set");
    // DoneBtn waits for as many 1s as ModelCheckArr has entries, and a drop needs a model part at
    // the same index, so a drop could not mark a surplus entry.
    if (ModelCheckArr.size() != MainPartArr.size())
        problems.push_back("ModelCheckArr has " + std::to_string(ModelCheckArr.size()) + " entries for " +
                           std::to_string(MainPartArr.size()) + " model parts");

    // Every page a group can show must find its pictures: the first page fills every slot
    // whatever the group's size.
    const long long pictures = static_cast<long long>(std::min(ContentSpr.size(), MainModelSpr.size()));
    // One number picks both the thumbnail and the worn picture, so the shorter list sets the
    // bound. A group starting at 20 with 4 slots and a limit of 10 shows 20 to 29 and needs 30
    // pictures in each list.
    auto group = [&](const char* what, std::size_t k, long long first, long long shown) {
        const long long last = first + shown - 1;
        if (first < 0 || last >= pictures)
            problems.push_back(std::string(what) + " " + std::to_string(k) + " shows thumbnails " +
                               std::to_string(first) + " to " + std::to_string(last) +
                               ", but there are pictures for 0 to " + std::to_string(pictures - 1));
    };
    for (std::size_t k = 0; k < SpriteNosArr.size(); ++k) {
        const long long limit = k < ContentLimitArr.size() ? ContentLimitArr[k] : 0;
        group("category", k, SpriteNosArr[k], std::max(static_cast<long long>(ContentArr.size()), limit));
    }
    for (std::size_t k = 0; k < ItemPartArr.size(); ++k)
        if (ItemPartArr[k] >= static_cast<int>(BodyPartArr.size()) || ItemPartArr[k] < -1)
            problems.push_back("ItemPartArr[" + std::to_string(k) + "] is " + std::to_string(ItemPartArr[k]) +
                               ", but there are " + std::to_string(BodyPartArr.size()) + " body parts");
    for (std::size_t k = 0; k < BodyPartArr.size(); ++k)
        if (!BodyPartArr[k]) problems.push_back("BodyPartArr[" + std::to_string(k) + "] is not set");
    // Wear and OnPlace use a place only when both lists hold the item's number, so the surplus of
    // the longer list would have no effect.
    if (ItemPosArr.size() != ItemSizeArr.size())
        problems.push_back("ItemPosArr has " + std::to_string(ItemPosArr.size()) + " entries and ItemSizeArr " +
                           std::to_string(ItemSizeArr.size()));
    if (MainPairArr.size() > MainPartArr.size())
        problems.push_back("MainPairArr has more entries than there are model parts");
    for (std::size_t k = 0; k < SpriteNosArr1.size(); ++k) {
        long long shown = static_cast<long long>(ContentArr1.size());
        // In this variant sub-group k pages up to the limit of category k, so its later pages are
        // checked along with the first.
        if (variant_.subGroupIsCategory && k < ContentLimitArr.size())
            shown = std::max<long long>(shown, ContentLimitArr[k]);
        group("sub-group", k, SpriteNosArr1[k], shown);
    }
}

// ---- The two scenes ------------------------------------------------------------------------

DressUp::DressUp()
    : DressUpScene(
          {.pageSlots = 4, .squareFirstCategory = true, .resizeOnPageDown = true, .locksInSecondPanel = true}) {}

void DressUp::Start() {
    ApplyUnlockAll();
    MakeRewardPlaces();
    // The intro and its hand are the tutorial's, which a parent may have switched off.
    if (PrefKeys::MiniTutor.Get() != 1) HideNewPanels();
}

void DressUp::CheckSceneData(std::vector<std::string>& problems) const {
    DressUpScene::CheckSceneData(problems);
    if (!NewPanel1) problems.push_back("NewPanel1 is not set");
    if (!NewPanel2) problems.push_back("NewPanel2 is not set");
}

// Runs on each category or sub-group click, before the panels are switched, so a missing panel
// would stop those clicks; CheckSceneData asks for both for that reason.
void DressUp::HideNewPanels() {
    FS_NEED(NewPanel1).SetActive(false);
    FS_NEED(NewPanel2).SetActive(false);
}

XmasDressup::XmasDressup()
    : DressUpScene({.pageSlots = 6,
                    .singlePageCategories = {4, 5},
                    .showPartOnHit = true,
                    .subGroupIsCategory = true,
                    .locks = {.iconOffsetX = -0.6f, .logPlaces = true}}) {}

// The reward places are made here only; Start repeats ApplyUnlockAll, so that call has to bear
// being made twice.
void XmasDressup::Awake() {
    ApplyUnlockAll();
    MakeRewardPlaces();
    DebugLog::Log(kCallStart);
}

void XmasDressup::Start() {
    DebugLog::Log(kCallStart);
    ApplyUnlockAll();
}

}  // namespace fs::game
