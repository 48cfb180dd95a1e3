/*
 * Plays the paying scene at a counter: the price is shown, a customer moves in, and notes adding
 * up to the price are laid on a tray. The player then drags each note to the machine, the sticker
 * to the bag and the bag to the customer, and each finished stage opens the next. OnEnable starts
 * it and OnComplete lays out the notes; coinCount holds the notes still to be paid, and the
 * printer appears when it falls back to 0. Pos is shared by the three drags as the place a missed
 * item returns to, so only one drag may run at a time. TapRouteFor and NextStep read the same
 * state to tell where an item goes and what comes next.
 */
#include "scenes/billing.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/checked.h"
#include "platform/scene/message.h"
#include "support/extension_methods.h"
#include "support/preference_keys.h"
#include "support/settings_manager.h"

namespace fs::game {
namespace {

using EM = ExtensionMethods;

constexpr float kHintPass = 1.5f;
constexpr int kStarBurst = 30;

// May be null, so callers test it and the scene plays on without sounds.
SettingsManager* Cues() { return SettingsManager::Instance.Get(); }

void Burst(ParticleSystem& stars, Vec3 at) {
    stars.Owner().SetPosition(at);
    stars.Emit(kStarBurst);
}

}  // namespace

// Sets totalValue afresh because MakeNote counts it down to nothing. The notes wait for
// OnComplete, whose name is handed over as a string: renaming the method means changing it here as
// well.
void Billing::OnEnable() {
    const int items = PrefKeys::TotalBuyDress.Get();
    const int total = PrefKeys::TotalPrice.Get();
    FS_NEED(TotalItemTxt).text = std::to_string(items);
    const std::string price = "$" + std::to_string(total);
    FS_NEED(TotalPriceTxt).text = price;
    FS_NEED(StickerTxt1).text = price;
    FS_NEED(StickerTxt2).text = price;
    totalValue = total;
    EM::moveTo(FS_NEED(CharObj), FS_NEED(CharStartPos), FS_NEED(CharStopPos), 2, Owner(), "OnComplete");
}

void Billing::OnComplete() {
    // A note worth less than 1 would never bring the rest down: refuse the lot before any
    // note is made.
    for (std::size_t i = 0; i < moneyVal.size(); ++i) {
        if (moneyVal[i] < 1)
            throw SceneDataError("moneyVal entry " + std::to_string(i) + " is " + std::to_string(moneyVal[i]) +
                                 "; every note is worth at least 1");
        // MakeNote indexes MoneySpr without a check, so each index is tried here first.
        FS_AT(MoneySpr, static_cast<long long>(i));
    }
    // Takes the largest note that still fits, which relies on moneyVal ascending. With values 1,
    // 5, 10 and 50 a total of 67 becomes 50, 10, 5, 1 and 1.
    for (int i = static_cast<int>(moneyVal.size()) - 1; i >= 0 && totalValue >= 1; --i)
        while (totalValue >= moneyVal[static_cast<std::size_t>(i)]) MakeNote(static_cast<std::size_t>(i));
    SceneObject& tray = FS_NEED(parentObj);
    // The new notes are the last n children of the tray; anything that lay there before keeps its
    // place.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(coinCount, 0)), tray.ChildCount());
    // A fanPerRow of 0 puts all notes in one row; the lower bound of 1 avoids dividing by zero
    // when there are none.
    const std::size_t perRow = fanPerRow > 0 ? static_cast<std::size_t>(fanPerRow) : std::max<std::size_t>(n, 1);
    // Rounds up: 7 notes at 3 a row need (7 + 2) / 3 = 3 rows.
    const std::size_t rows = (n + perRow - 1) / perRow;
    for (std::size_t k = 0; k < n; ++k) {
        SceneObject& note = tray.Child(tray.ChildCount() - n + k);
        const std::size_t row = k / perRow, inRow = std::min(perRow, n - row * perRow);
        // Offsets are centred on the notes' common spot. With 7 notes at 3 a row, a full row gets
        // -1, 0 and 1; the last row holds one note, so its offset is 0, and the rows themselves
        // lie at -1, 0 and 1.
        const float at = static_cast<float>(k % perRow) - static_cast<float>(inRow - 1) / 2;
        const float down = static_cast<float>(row) - static_cast<float>(rows - 1) / 2;
        note.SetLocalPosition(note.LocalPosition() + fanStep * at + fanRowStep * down);
    }
    EM::arrowhandAnim(FS_NEED(hand), FS_NEED(parentObj), FS_NEED(machine), kHintPass);
}

void Billing::MakeNote(std::size_t kind) {
    SceneObject& tray = FS_NEED(parentObj);
    const SceneObject& original = FS_NEED(DuplicateItem).Owner();
    // This subtraction is what ends the loop in OnComplete.
    totalValue -= moneyVal[kind];
    const Vec3 at = tray.Position();
    SceneObject& note = EngineOf(*this).Instantiate(original, &tray);
    note.SetRotation(Quat::Identity());
    // Every note gets the same local position; later ones are drawn above the earlier.
    note.SetLocalPosition({at.x, at.y, 0});
    note.SetLocalScale({1, 1, 1});
    Image& image = Need(note.GetComponent<Image>(), "image of the note");
    image.sprite = MoneySpr[kind];
    // Must follow the sprite, whose size it takes.
    image.SetNativeSize();
    note.SetActive(true);
    coinCount += 1;
    // Told apart in logs and scripts by the order they were laid out in.
    note.SetName(original.Name() + " " + std::to_string(coinCount));
}

void Billing::cashBeginDrag(Ref<SceneObject> obj) {
    SceneObject& note = Need(obj, "dragged note");
    EM::HideHand(FS_NEED(hand));
    curObj = obj;
    Pos = note.Position();
}

void Billing::CashOnDrag() {
    SceneObject* note = curObj.Get();
    if (!note) return;
    EM::getMousePosition(*note);
    // The last sibling is drawn on top, so the dragged note passes over the others.
    if (SceneObject* parent = note->Parent()) note->SetSiblingIndex(static_cast<int>(parent->ChildCount()) - 1);
}

void Billing::DropCash() {
    SceneObject* note = curObj.Get();
    if (!note) return;
    // Cleared before anything else, so a second drop without a new drag does nothing.
    curObj = nullptr;
    // A note let go exactly at the radius counts as missed.
    if (EM::getDistance(*note, FS_NEED(machine)) >= MachineRadius) {
        note->SetPosition(Pos);
        Missed();
        return;
    }
    if (SettingsManager* cues = Cues()) cues->DropSnd();
    Burst(FS_NEED(StarPart), note->Position());
    // Hidden, not destroyed: it stays a child of the tray, which is why NextStep looks for active
    // children.
    note->SetActive(false);
    coinCount -= 1;
    if (coinCount != 0) return;
    FS_NEED(printer).SetActive(true);
    EM::arrowhandAnim(FS_NEED(hand), FS_NEED(HandMove), FS_NEED(Bag1).Owner(), kHintPass);
}

void Billing::beginDragSticker() {
    Animator& anim = FS_NEED(sticker2);
    SceneObject& box = FS_NEED(printer);
    EM::HideHand(FS_NEED(hand));
    // The animator is switched off so that it cannot move the sticker against the drag.
    anim.enabled = false;
    anim.Owner().SetParent(&box, true);
    Pos = anim.Owner().Position();
}

void Billing::onDragSticker() { EM::getMousePosition(FS_NEED(sticker2).Owner()); }

void Billing::endDragSticker() {
    SceneObject& sticker = FS_NEED(sticker2).Owner();
    SceneObject& bag = FS_NEED(Bag1).Owner();
    if (EM::getDistance(sticker, bag) >= BagRadius) {
        SceneObject& box = FS_NEED(printer);
        if (box.ChildCount() == 0) throw SceneDataError("printer '" + box.Path() + "' has no first child");
        // Goes back under the printer's first child, where CheckSceneData wants it to start; the
        // drag had moved it to the printer itself.
        sticker.SetParent(&box.Child(0), true);
        sticker.SetPosition(Pos);
        Missed();
        return;
    }
    if (SettingsManager* cues = Cues()) cues->BtnClickSnd();
    sticker.SetActive(false);
    FS_NEED(sticker1).SetActive(true);
    // Until the sticker is on, the bag must not be draggable, or the player could skip a stage.
    EM::EnableDrag(bag, true);
    EM::arrowhandAnim(FS_NEED(hand), bag, FS_NEED(CharObj), kHintPass);
}

void Billing::beginDragBag() {
    SceneObject& bag = FS_NEED(Bag1).Owner();
    SceneObject& box = FS_NEED(printer);
    EM::HideHand(FS_NEED(hand));
    bag.SetParent(&box, true);
    // Read after the change of parent. A miss restores only this position; the bag stays under the
    // printer.
    Pos = bag.Position();
}

void Billing::onDragBag() { EM::getMousePosition(FS_NEED(Bag1).Owner()); }

void Billing::endDragBag() {
    SceneObject& bag = FS_NEED(Bag1).Owner();
    SceneObject& customer = FS_NEED(CharObj);
    // She takes the bag let go anywhere on her picture (a whole person, larger than a radius).
    if (!EM::IsInside(customer, bag.Position())) {
        bag.SetPosition(Pos);
        Missed();
        return;
    }
    if (SettingsManager* cues = Cues()) cues->LevelFinishSnd();
    SendMessage(customer, "Smile");
    FS_NEED(FinalPart).SetActive(true);
    Burst(FS_NEED(StarPart), bag.Position());
    bag.SetActive(false);
    // No completion message is passed, so the next button does not wait for her to leave.
    EM::moveTo(customer, FS_NEED(CharStopPos), FS_NEED(CharEndPos), 2);
    PrefKeys::LevelDone(LevelName).SetDurable(1);  // earned: a power cut must not take it back
    FS_NEED(NextBtn).SetActive(true);
}

// Gives the target each draggable item would be dropped on, or nothing for other items and for a
// target that is not set.
std::optional<TapRoute> Billing::TapRouteFor(SceneObject& item) {
    SceneObject* to = nullptr;
    if (item.Parent() == parentObj.Get())
        to = machine.Get();
    else if (sticker2 && &item == &sticker2->Owner() && Bag1)
        to = &Bag1->Owner();
    else if (Bag1 && &item == &Bag1->Owner())
        to = CharObj.Get();
    if (!to) return std::nullopt;
    return TapRoute{{to->Position()}};
}

SceneObject* Billing::NextStep() {
    if (SceneObject* h = hand.Get(); h && h->ActiveInHierarchy()) return nullptr;  // its own hint shows the way
    // Searches from the end because later children are drawn above earlier ones; the test before
    // the decrement lets the unsigned index stop at 0.
    if (SceneObject* tray = parentObj.Get(); tray && coinCount > 0)
        for (std::size_t i = tray->ChildCount(); i-- > 0;)
            if (tray->Child(i).ActiveSelf()) return &tray->Child(i);  // the top note
    if (sticker2 && sticker2->Owner().ActiveInHierarchy()) return &sticker2->Owner();
    // The bag can be in view before its turn, so being active is not enough.
    if (Bag1 && Bag1->Owner().ActiveInHierarchy() && Bag1->interactable) return &Bag1->Owner();
    return nullptr;
}

void Billing::Missed() const {
    // A negative MissSnd means a miss makes no sound.
    if (SettingsManager* cues = Cues(); cues && MissSnd >= 0) cues->PlayAtOnce1(MissSnd);
}

// Collects the faults it finds instead of throwing at the first, so one pass lists them together.
void Billing::CheckSceneData(std::vector<std::string>& problems) const {
    if (LevelName.empty()) problems.push_back("LevelName is empty");
    if (!(MachineRadius > 0)) problems.push_back("MachineRadius is not above 0");
    if (!(BagRadius > 0)) problems.push_back("BagRadius is not above 0");
    // OnComplete takes coinCount as the number of notes it has just made, and DropCash waits for
    // it to reach 0; another start would upset both.
    if (coinCount != 0) problems.push_back("coinCount must start at 0");
    if (fanPerRow < 0) problems.push_back("fanPerRow is below 0");
    if (moneyVal.size() != MoneySpr.size())
        problems.push_back("moneyVal has " + std::to_string(moneyVal.size()) + " entries and MoneySpr " +
                           std::to_string(MoneySpr.size()));
    for (std::size_t i = 0; i < moneyVal.size(); ++i) {
        if (moneyVal[i] < 1) problems.push_back("moneyVal entry " + std::to_string(i) + " is below 1");
        if (i > 0 && moneyVal[i] < moneyVal[i - 1]) problems.push_back("moneyVal is not in ascending order");
    }
    for (std::size_t i = 0; i < MoneySpr.size(); ++i)
        if (!MoneySpr[i]) problems.push_back("MoneySpr entry " + std::to_string(i) + " is not set");
    // Showing the panel is what runs OnEnable, so it has to start hidden.
    if (Owner().ActiveInHierarchy()) problems.push_back("the billing panel must start hidden");
    if (printer) {
        if (printer->ActiveSelf()) problems.push_back("the printer must start hidden");
        if (printer->ChildCount() == 0)
            problems.push_back("printer has no first child to hold the sticker");
        else if (sticker2 && sticker2->Owner().Parent() != &printer->Child(0))
            problems.push_back("sticker2 must start under the printer's first child");
    }
    if (Bag1 && Bag1->blocksRaycasts) problems.push_back("Bag1 must start not draggable (blocksRaycasts false)");
}

}  // namespace fs::game
