/*
 * Runs the palette and the colouring of a make-over scene. Opening a category works out its colour
 * numbers, paging shifts them by an offset, and a drag ends by turning the chosen number into a
 * plan that is carried out on the model part. Lookups mostly come before changes, so bad scene
 * data is found while the old state still stands. DragEnable is the shared gate: it is set when a
 * drop is accepted, blocks new categories, drops and hints, and is cleared at once or by the
 * completion callbacks of a fill or cross-fade. Those callbacks learn the colour and category from
 * tempId and appCategory_, then test whether the level is done.
 */
#include "scenes/make_over.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/checked.h"
#include "support/extension_methods.h"
#include "support/settings_manager.h"

namespace fs::game {
namespace {

using X = ExtensionMethods;

constexpr float kDropRadius = 2.0f;  // world units, all three axes
// Paging shifts the colour numbers by this amount whatever the number of slots, so it matches a
// full page only when there are five slots.
constexpr int kPageStep = 5;
constexpr int kLastPage = 15;        // offset of the fourth page
constexpr int kPictureCategory = 7;  // its animation shows the chosen swatch
constexpr int kTintedCategories[] = {0, 2, 3};
constexpr float kLockCheckDelay = 0.05f;
constexpr float kNativeRatio = 100;  // canvas units per world unit: sprites at their own size

// May be null, so callers test the result and simply play no cue without a settings manager.
SettingsManager* Cues() { return SettingsManager::Instance.Get(); }

/// The colour number after the first '-' of a swatch's name ("Drag-12", "Extra-12").
int ColourOf(const std::string& name) {
    // The text after the dash must be a number: "Drag-12" gives 12, and a name with no dash is
    // reported as a scene data error.
    const auto dash = name.find('-');
    if (dash == std::string::npos) throw SceneDataError("swatch name '" + name + "' has no '-'");
    return ParseNumber(std::string_view(name).substr(dash + 1), "swatch number");
}

// Checks without fetching. It serves DummyParts, a vector<bool>, whose elements are packed and
// cannot be handed out as ordinary bool references.
void CheckIndex(std::size_t size, int index, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= size)
        throw SceneDataError("index " + std::to_string(index) + " is outside " + what + " (" + std::to_string(size) +
                             " entries)");
}

}  // namespace

// The variant decides first: in a scene without tints, categories 0, 2 and 3 behave like the
// others.
bool MakeOverScene::Tinted(int category) const {
    return variant_.tinted && std::find(std::begin(kTintedCategories), std::end(kTintedCategories), category) !=
                                  std::end(kTintedCategories);
}

// ---- Categories and palette pages ------------------------------------------------------------

std::vector<MakeOverScene::Swatch> MakeOverScene::PlanPalette(const std::vector<int>& ids, int offset) const {
    // Only collects, so a missing slot or picture stops the caller before the palette on screen
    // changes. With ids starting at 40 and an offset of 5, slot 2 gets colour 42 + 5 = 47.
    std::vector<Swatch> out;
    for (std::size_t i = 0; i < Panel3Parts.size(); ++i) {
        const int k = At(ids, static_cast<long long>(i), "curPanelIDS") + offset;
        out.push_back({&Need(Panel3Parts[i], "swatch slot"), k, FS_AT(PanelPartsSprs, k), {}});
    }
    return out;
}

std::optional<std::vector<MakeOverScene::Swatch>> MakeOverScene::PlanTints(const std::vector<int>& ids, int offset,
                                                                           int category) const {
    // No value means the category has no tints, which CheckExtraParts records; an empty list would
    // instead count as tinted.
    if (!Tinted(category)) return std::nullopt;
    std::vector<Swatch> out;
    // Runs over the palette slots, not the overlays, so ExtraParts needs at least as many entries
    // as Panel3Parts; further overlays get no new picture.
    for (std::size_t i = 0; i < Panel3Parts.size(); ++i) {
        const int k = At(ids, static_cast<long long>(i), "curPanelIDS") + offset;
        out.push_back({&Need(FS_AT(ExtraParts, static_cast<long long>(i)), "tinted swatch"), k,
                       FS_AT(ExtraPartsSprs, k), FS_AT(SetBrushColor, k)});
    }
    return out;
}

void MakeOverScene::ShowPalette(const std::vector<Swatch>& swatches) {
    for (const Swatch& s : swatches) s.slot->Owner().SetActive(true);
    for (const Swatch& s : swatches) {
        s.slot->Owner().SetName("Drag-" + std::to_string(s.colour));
        X::SetSprite(s.slot->Owner(), s.sprite, kNativeRatio, true);
    }
    // Comes last so that whatever the hook starts finds the slots already carrying their new names
    // and pictures.
    PaletteRefreshed();
}

void MakeOverScene::CheckExtraParts(const std::optional<std::vector<Swatch>>& tints) {
    // Page reads this flag later to decide whether the overlays must follow the palette to its
    // next page.
    CheckExtrapartsImg = tints.has_value();
    if (!tints) return;
    for (const auto& extra : ExtraParts) Need(extra, "tinted swatch").Owner().SetActive(true);
    for (const Swatch& s : *tints) {
        s.slot->Owner().SetName("Extra-" + std::to_string(s.colour));
        X::SetSprite(s.slot->Owner(), s.sprite, kNativeRatio, true);
        X::SetColor(s.slot->Owner(), s.tint);
    }
}

// Ignored while a colouring runs. Otherwise it looks up the whole first page before touching the
// scene, then opens the palette on it.
void MakeOverScene::Panel2Enable(int PanelID) {
    if (DragEnable) return;
    // The result is dropped on purpose: a category without a model part should fail here, not when
    // the child lets go of a swatch.
    Need(FS_AT(Modelparts, PanelID), "model part");
    // Keeps the length of curPanelIDS, which may exceed the number of slots. With 20 colours per
    // category, category 2 gets 40, 41, 42 and so on.
    std::vector<int> ids(curPanelIDS.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = PanelID * variant_.coloursPerCategory + static_cast<int>(i);
    const auto swatches = PlanPalette(ids, 0);
    const auto tints = PlanTints(ids, 0, PanelID);
    SceneObject &top = FS_NEED(Panel3Top), &bottom = FS_NEED(Panel3Bottom), &palette = FS_NEED(panel3Setup);
    for (const auto& extra : ExtraParts) Need(extra, "tinted swatch");

    if (variant_.categoryClickSound)
        if (SettingsManager* cues = Cues()) cues->BtnClickSnd();
    CurPanelID = PanelID;
    // The first page has no page before it, so the back arrow starts hidden.
    top.SetActive(false);
    // Overlays of an earlier tinted category must not stay over an untinted one; CheckExtraParts
    // shows them again when they are needed.
    for (const auto& extra : ExtraParts) extra->Owner().SetActive(false);
    bottom.SetActive(true);
    palette.SetActive(true);
    // Holds the first page's numbers until another category opens. Paging changes only
    // Panel3Count, so the shown colour is the sum of the two.
    curPanelIDS = ids;
    Panel3Count = 0;
    ShowPalette(swatches);
    CheckExtraParts(tints);
}

// Moves by one page in either direction. The offset is not clamped here: hiding an arrow at 0 and
// at kLastPage is what keeps it in range.
void MakeOverScene::Page(int step) {
    const int offset = Panel3Count + step;
    const auto swatches = PlanPalette(curPanelIDS, offset);
    const bool retint = variant_.tinted && CheckExtrapartsImg;
    const auto tints = retint ? PlanTints(curPanelIDS, offset, CurPanelID) : std::nullopt;
    SceneObject &top = FS_NEED(Panel3Top), &bottom = FS_NEED(Panel3Bottom);

    (step > 0 ? top : bottom).SetActive(true);
    // Stored only after the lookups have succeeded, so a failed page turn leaves the offset
    // matching the swatches on screen.
    Panel3Count = offset;
    ShowPalette(swatches);
    // Going from 10 to 15 hides the forward arrow, and going from 5 to 0 hides the back arrow. The
    // opposite arrow was switched on above, since a page now lies that way.
    if (step > 0 && Panel3Count == kLastPage) bottom.SetActive(false);
    if (step < 0 && Panel3Count == 0) top.SetActive(false);
    if (retint)
        CheckExtraParts(tints);
    else if (!variant_.tinted)
        CheckExtrapartsImg = false;
}

void MakeOverScene::PanelBottomClick() { Page(kPageStep); }
void MakeOverScene::PanelTopClick() { Page(-kPageStep); }

// ---- Dragging ----------------------------------------------------------------------------------

void MakeOverScene::BeginDragItem(Ref<SceneObject> obj) {
    // A drag whose start was refused must not move what an earlier one moved.
    CurObj = nullptr;
    // From here to the tint lookup nothing changes in the scene, so a bad name or a missing tip
    // refuses the drag cleanly.
    SceneObject& swatch = Need(obj, "dragged swatch");
    const int colour = ColourOf(swatch.Name());
    SceneObject* tool = FS_AT(RunObjects, CurPanelID).Get();
    Image* tip = nullptr;
    Color tint;
    // Only a tool has a tip to tint; a tinted category without a tool drags the plain swatch.
    if (tool && Tinted(CurPanelID)) {
        tip = &Need(FS_AT(RunExtra, CurPanelID), "tool tip");
        tint = FS_AT(SetBrushColor, colour);
    }

    DragId = colour;
    // Remembers the swatch's home, to which EndDragItem returns it. A tool also starts from here,
    // so it appears under the finger.
    pos = swatch.Position();
    if (tool) {
        tool->SetPosition(pos);
        tool->SetActive(true);
        RunObj = tool;
        if (tip) {
            tip->Owner().SetActive(true);
            X::SetColor(tip->Owner(), tint);
        }
    } else {
        RunObj = obj;
    }
    // Set last, as the sign that the drag really began: OnDragItem and EndDragItem do nothing
    // while it is empty.
    CurObj = obj;
}

void MakeOverScene::OnDragItem() {
    if (!CurObj) return;
    X::getMousePosition(FS_NEED(RunObj));
}

void MakeOverScene::EndDragItem() {
    SceneObject* swatch = CurObj.Get();
    if (!swatch) return;
    // Cleared before anything can fail, so a repeated end of the same drag has no effect.
    CurObj = nullptr;
    const int c = CurPanelID;
    std::exception_ptr failure;
    // A failure is held back until the tool and swatch are restored, and then passed on to the
    // caller.
    try {
        const Image& part = Need(FS_AT(Modelparts, c), "model part");
        // Measured from the object that followed the finger, which is the tool when there is one
        // and not the swatch left in the palette.
        dist = X::getDistance(FS_NEED(RunObj), part.Owner());
        if (dist < kDropRadius && !DragEnable) {
            // Planned before DragEnable is set: if a lookup fails, the gate stays open and the
            // child can try another colour.
            const Makeup m = PlanMakeup(DragId, c);
            DragEnable = true;
            SetMakeup(m);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The tool is put away and the swatch goes home whatever happened above.
    if (SceneObject* runner = RunObj.Get()) runner->SetActive(!FS_AT(RunObjects, c));
    swatch->SetPosition(pos);
    if (failure) std::rethrow_exception(failure);
}

// The item does not matter, because the drop place depends only on the open category. No route is
// given when that category has no model part.
std::optional<TapRoute> MakeOverScene::TapRouteFor(SceneObject&) {
    // A colouring under way takes no other until it has filled in, dragged or tapped.
    if (DragEnable || CurPanelID < 0 || static_cast<std::size_t>(CurPanelID) >= Modelparts.size()) return std::nullopt;
    const Image* part = Modelparts[static_cast<std::size_t>(CurPanelID)].Get();
    if (!part) return std::nullopt;
    return TapRoute{{part->Owner().Position()}};
}

// Prefers a swatch when the open palette belongs to an uncoloured category, and otherwise points
// to a category button. If category 1 is open but already done while 2 is not, the result is the
// button of category 2.
SceneObject* MakeOverScene::NextStep() {
    if (DragEnable) return nullptr;  // a colour is filling in: nothing to do but watch
    const SceneObject* palette = panel3Setup.Get();
    // A category beyond the end of DragCount counts as having nothing left to do.
    const auto left = [&](std::size_t c) { return c < DragCount.size() && DragCount[c] != 1; };
    if (palette && palette->ActiveInHierarchy() && CurPanelID >= 0 && left(static_cast<std::size_t>(CurPanelID)))
        for (const auto& slot : Panel3Parts)
            if (slot && slot->Owner().ActiveInHierarchy()) return &slot->Owner();
    SceneObject* buttons = Panel2.Get();
    if (!buttons || !buttons->ActiveInHierarchy()) return nullptr;
    // Relies on the buttons being Panel2's children in category order: child c opens category c.
    for (std::size_t c = 0; c < DragCount.size() && c < buttons->ChildCount(); ++c)
        if (left(c)) return &buttons->Child(c);
    return nullptr;
}

// ---- Colouring ---------------------------------------------------------------------------------

MakeOverScene::Makeup MakeOverScene::PlanMakeup(int colour, int category) const {
    Makeup m;
    m.category = category;
    m.colour = colour;
    m.part = &Need(FS_AT(Modelparts, category), "model part");
    m.picture = FS_AT(ModelPartsSprs, colour);
    // A bounds check only: SetMakeup writes this entry later, when a failure would come too late.
    FS_AT(DragCount, category);
    m.anim = FS_AT(AnimObjs, category).Get();
    if (m.anim && category == kPictureCategory) m.animPicture = FS_AT(PanelPartsSprs, colour);
    if (m.anim && Tinted(category)) {
        m.animTint = &Need(FS_AT(AnimExtra, category), "animation tint");
        m.tint = FS_AT(SetBrushColor, colour);
    }
    // An unset dummy selects colouring at once, so the time and the cross-fade layer are looked up
    // only when there is one.
    m.dummy = FS_AT(ModelPartsDummy, category).Get();
    if (m.dummy) {
        m.time = FS_AT(AnimTime, category);
        // Checked here because SetMakeup indexes DummyParts without a check of its own.
        CheckIndex(DummyParts.size(), category, "DummyParts");
        if (!ModelDummyParst1.empty()) m.fade = FS_AT(ModelDummyParst1, category).Get();
    }
    return m;
}

void MakeOverScene::SetMakeup(const Makeup& m) {
    if (variant_.dropSound)
        if (SettingsManager* cues = Cues()) cues->DropSnd();
    // Marked at the drop, not when the fill ends, so the end check that follows the fill already
    // counts this part.
    FS_AT(DragCount, m.category) = 1;
    // The tween and the delayed call pass neither colour nor category, so both are kept here for
    // FillUpdate, HideDummy and HideDummyExtra.
    tempId = m.colour;
    appCategory_ = m.category;
    SceneObject& part = m.part->Owner();
    if (m.anim) {
        m.anim->SetActive(true);
        if (m.animPicture) X::SetSprite(*m.anim, m.animPicture, kNativeRatio, true);
        if (m.animTint) X::SetColor(m.animTint->Owner(), m.tint);
    }
    if (!m.dummy) {
        // Coloured at once; the level can only finish at a later fill's or fade's end check.
        DebugLog::Log("Elsee");
        DragEnable = false;
        part.SetActive(true);
        X::SetSprite(part, m.picture, kNativeRatio, true);
        return;
    }
    part.SetActive(true);
    X::SetSprite(part, m.picture, kNativeRatio, true);
    // The new picture starts empty and the tween below fills it from 0 to 1.
    X::FillValue(part, 0);
    // False until the category's first fill, when there is no earlier colour to show. If colour 41
    // is followed by 45, the dummy shows 41 while 45 fills in over it.
    if (DummyParts[static_cast<std::size_t>(m.category)]) {
        // The previous colour stays visible under the new one while it fills in.
        if (m.category != variant_.categoryWithoutDummy) m.dummy->Owner().SetActive(true);
    } else {
        DummyParts[static_cast<std::size_t>(m.category)] = true;
    }
    X::ValueUpdate(part, 0, 1, m.time, Owner(), "FillUpdate", "HideDummy");
    // The cross-fade runs beside the fill and for the same time: the layer with the earlier
    // picture fades out while the part fades in.
    if (m.fade) {
        DebugLog::Log("Comeee");
        part.SetActive(false);
        X::SetSprite(part, m.picture, kNativeRatio, true);
        m.fade->Owner().SetActive(true);
        X::FadeTo(m.fade->Owner(), 1, 0, m.time);
        X::FadeTo(part, 0, 1, m.time);
        Invoke("HideDummyExtra", m.time);
    }
}

void MakeOverScene::FillUpdate(float val) {
    X::FillValue(Need(FS_AT(Modelparts, appCategory_), "model part").Owner(), val);
}

void MakeOverScene::HideDummy() {
    // Cleared first: whatever the data lacks below, the next colouring can start.
    DragEnable = false;
    SceneObject& dummy = Need(FS_AT(ModelPartsDummy, appCategory_), "dummy").Owner();
    // Gives the dummy the colour just finished, so it is ready as the previous look when this
    // category is coloured again.
    X::SetSprite(dummy, FS_AT(ModelPartsSprs, tempId), kNativeRatio, false);
    dummy.SetActive(false);
    if (SceneObject* anim = FS_AT(AnimObjs, appCategory_).Get()) anim->SetActive(false);
    ConditionCheckEnd();
}

void MakeOverScene::HideDummyExtra() {
    DragEnable = false;
    SceneObject& layer = Need(FS_AT(ModelDummyParst1, appCategory_), "cross-fade layer").Owner();
    // The layer keeps this picture for the next cross-fade, which fades it out under the new
    // colour.
    X::SetSprite(layer, FS_AT(ModelPartsSprs, tempId), kNativeRatio, true);
    ConditionCheckEnd();
}

// Called from the completions of a fill or cross-fade. Only categories with a model part count, so
// extra entries in DragCount do not matter.
void MakeOverScene::ConditionCheckEnd() {
    const std::size_t n = Modelparts.size();
    std::size_t done = 0;
    for (std::size_t i = 0; i < n; ++i) done += FS_AT(DragCount, static_cast<long long>(i)) == 1;
    if (done < n) return;
    DebugLog::Log("Over");
    LevelDone();
    OnComplete.Invoke();
}

void MakeOverScene::LevelFinished() {
    FS_NEED(panel3Setup).SetActive(false);
    FS_NEED(Panel2).SetActive(false);
}

// ---- Scene data ----------------------------------------------------------------------------

void MakeOverScene::CheckSceneData(std::vector<std::string>& problems) const {
    // Problems are gathered rather than thrown, so one run can report several of them.
    const std::pair<const Ref<SceneObject>*, const char*> objects[] = {
        {&panel3Setup, "panel3Setup"}, {&Panel3Top, "Panel3Top"}, {&Panel3Bottom, "Panel3Bottom"}, {&Panel2, "Panel2"}};
    for (const auto& [ref, name] : objects)
        if (!*ref) problems.push_back(std::string(name) + " is not set");

    // Lists whose entries the code sizes to their pictures: set (unless optional) and with a
    // layout rectangle.
    auto pictures = [&](const std::vector<Ref<Image>>& list, const char* name, bool optional) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
            if (!list[i]) {
                if (!optional) problems.push_back(at + " is not set");
            } else if (!list[i]->Owner().GetComponent<RectTransform>()) {
                problems.push_back(at + " has no RectTransform");
            }
        }
    };
    pictures(Modelparts, "Modelparts", false);
    pictures(Panel3Parts, "Panel3Parts", false);
    pictures(ExtraParts, "ExtraParts", false);
    pictures(ModelPartsDummy, "ModelPartsDummy", true);
    pictures(ModelDummyParst1, "ModelDummyParst1", true);

    const std::size_t slots = Panel3Parts.size(), categories = Modelparts.size();
    if (curPanelIDS.size() < slots)
        problems.push_back("curPanelIDS has " + std::to_string(curPanelIDS.size()) + " entries for " +
                           std::to_string(slots) + " swatch slots");
    if (variant_.tinted && ExtraParts.size() < slots)
        problems.push_back("ExtraParts has " + std::to_string(ExtraParts.size()) + " entries for " +
                           std::to_string(slots) + " swatch slots");
    // Longer lists pass; only entries missing for an existing category are reported.
    auto perCategory = [&](std::size_t size, const char* name) {
        if (size < categories)
            problems.push_back(std::string(name) + " has " + std::to_string(size) + " entries for " +
                               std::to_string(categories) + " categories");
    };
    perCategory(DragCount.size(), "DragCount");
    perCategory(RunObjects.size(), "RunObjects");
    perCategory(AnimObjs.size(), "AnimObjs");
    perCategory(ModelPartsDummy.size(), "ModelPartsDummy");
    perCategory(DummyParts.size(), "DummyParts");
    perCategory(AnimTime.size(), "AnimTime");
    // An empty list is valid and means no category cross-fades; a list in use must cover them all.
    if (!ModelDummyParst1.empty()) perCategory(ModelDummyParst1.size(), "ModelDummyParst1");
    if (static_cast<std::size_t>(kPictureCategory) < AnimObjs.size() && AnimObjs[kPictureCategory]) {
        const SceneObject& anim = *AnimObjs[kPictureCategory];
        if (!anim.GetComponent<Image>() || !anim.GetComponent<RectTransform>())
            problems.push_back("AnimObjs[7] shows the swatch picture but has no Image and RectTransform");
    }
    // A tip or animation tint is required only where the category has a tool or an animation to
    // carry it.
    for (int c : kTintedCategories) {
        if (!variant_.tinted || static_cast<std::size_t>(c) >= categories) continue;
        const auto cc = static_cast<std::size_t>(c);
        if (cc < RunObjects.size() && RunObjects[cc] && (cc >= RunExtra.size() || !RunExtra[cc]))
            problems.push_back("RunExtra[" + std::to_string(c) + "] is not set for the tool of category " +
                               std::to_string(c));
        if (cc < AnimObjs.size() && AnimObjs[cc] && (cc >= AnimExtra.size() || !AnimExtra[cc]))
            problems.push_back("AnimExtra[" + std::to_string(c) + "] is not set for the animation of category " +
                               std::to_string(c));
    }

    // Every page of every category must find its colours: four pages of the slot count.
    if (slots == 0) return;
    for (std::size_t c = 0; c < categories; ++c) {
        const long long first = static_cast<long long>(c) * variant_.coloursPerCategory;
        // The highest number the last page reaches. With 20 colours per category and five slots,
        // category 2 runs from 40 to 40 + 5 - 1 + 15 = 59, so each list needs at least 60 entries.
        const long long last = first + static_cast<long long>(slots) - 1 + kLastPage;
        auto covers = [&](std::size_t size, const char* name) {
            if (last >= static_cast<long long>(size))
                problems.push_back("category " + std::to_string(c) + " shows colours " + std::to_string(first) +
                                   " to " + std::to_string(last) + ", but " + name + " has " + std::to_string(size) +
                                   " entries");
        };
        covers(PanelPartsSprs.size(), "PanelPartsSprs");
        covers(ModelPartsSprs.size(), "ModelPartsSprs");
        if (Tinted(static_cast<int>(c))) {
            covers(ExtraPartsSprs.size(), "ExtraPartsSprs");
            covers(SetBrushColor.size(), "SetBrushColor");
        }
    }
}

// ---- The two scenes ----------------------------------------------------------------------------

MakeOver::MakeOver() : MakeOverScene({}), RewardLocks({.numberAfterDash = true, .logCompares = true}) {}

void MakeOver::Start() {
    ApplyUnlockAll();
    // One place per palette slot, the same slots that RewardPage hands to the locks.
    MakeRewardPlaces(Panel3Parts.size());
}

// Built afresh from the current slots. The slots and the palette must exist, while the effect may
// be null.
RewardLocks::LockPage MakeOver::RewardPage() const {
    LockPage page;
    for (const auto& slot : Panel3Parts) page.slots.push_back(&Need(slot, "swatch slot").Owner());
    page.draggable = page.slots;
    page.panel = &FS_NEED(panel3Setup);
    page.effect = RewardPart.Get();
    return page;
}

// The short delay lets the palette change that called this finish before the locks are checked.
void MakeOver::PaletteRefreshed() {
    if (isRewardAvailable) Invoke("CheckRewardLocks", kLockCheckDelay);
}

void MakeOver::LevelDone() {
    if (SceneObject* effect = FinalPart.Get()) effect->SetActive(true);
    if (SettingsManager* cues = Cues()) cues->LevelFinishSnd();
}

void MakeOver::CheckSceneData(std::vector<std::string>& problems) const {
    MakeOverScene::CheckSceneData(problems);
    if (!FinalPart) problems.push_back("FinalPart is not set");
}

// Twenty numbers per category are exactly four pages of five, so with five slots neighbouring
// palettes do not overlap: category 0 uses 0 to 19 and category 1 starts at 20.
MakeOverTobra::MakeOverTobra()
    : MakeOverScene({.coloursPerCategory = 20,
                     .categoryClickSound = false,
                     .dropSound = false,
                     .tinted = true,
                     .categoryWithoutDummy = 4}) {}

}  // namespace fs::game
