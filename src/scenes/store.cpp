/*
 * Runs a shop where items are dragged from a sliding shelf into a bag. Update moves the shelf each
 * frame from one of several sources: a swipe, the coast after it, a held arrow, or the glide after
 * a short arrow tap; starting a swipe or pressing an arrow cancels the glide and coast. A drag
 * lifts an item to the drag layer, and its release near the bag leads to Buy, which adds the
 * price, saves the totals and puts copies in both bags. The customer walks in at the start and out
 * to billing at the end, and each walk names the method to call on arrival.
 */
#include "scenes/store.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/checked.h"
#include "platform/scene/message.h"
#include "scenes/billing.h"
#include "support/extension_methods.h"
#include "support/preference_keys.h"
#include "support/settings_manager.h"

namespace fs::game {
namespace {

using EM = ExtensionMethods;

// The step is per frame and not scaled by time, so the pace follows the frame rate: 60 frames a
// second give 6 units a second.
constexpr float kScrollStep = 0.1f;  // world units per frame
// A swipe let go while moving: the shelf coasts on at its last frame's pace (at most kMostCoast
// units a frame), keeping kCoastKept of it each frame, until it is slower than kLeastCoast.
constexpr float kMostCoast = 0.6f;
// From the 0.6 cap a coast lasts 33 frames and covers about 4.9 units, unless the end of the shelf
// stops it sooner.
constexpr float kCoastKept = 0.88f;
constexpr float kLeastCoast = 0.01f;
constexpr int kStarBurst = 30;

SceneObject& ChildOf(SceneObject& o, std::size_t i, const char* what) {
    if (i >= o.ChildCount())
        throw SceneDataError(std::string(what) + " '" + o.Path() + "' has no child " + std::to_string(i));
    return o.Child(i);
}

/// True when `binding` sends `operation` to `target`.
bool Binds(const EventList& list, const SceneObject& target, std::string_view operation) {
    // Target and operation must both match; the same operation bound to another object does not
    // count.
    for (const auto& b : list.bindings)
        if (b.target.Get() == &target && b.operation == operation) return true;
    return false;
}

}  // namespace

void Store::Awake() {
    SetInstance();
    // Runs over the prices, not the labels, so each price needs a label at the same index while
    // surplus labels keep their text.
    for (std::size_t i = 0; i < PriceVal.size(); ++i)
        Need(FS_AT(PriceTxt, static_cast<long long>(i)), "PriceTxt entry").text = "$" + std::to_string(PriceVal[i]);
}

void Store::Start() {
    // "OnComplete" is looked up by name on this object when the walk ends, so renaming the method
    // means changing this string too.
    EM::moveTo(FS_NEED(CharObj), FS_NEED(CharStartPos), FS_NEED(CharStopPos), 2, Owner(), "OnComplete");
}

void Store::OnComplete() {
    // The order is shuffled once, on arrival. Its first entry picks the dress the customer asks
    // for, and ShowPopup later reads the same order by DressCount.
    EM::ShuffleArray(TheWorld(*this), DressArr);
    FS_NEED(OptionImg).sprite = FS_AT(DressSpr, FS_AT(DressArr, 0));
}

void Store::Update() {
    if (swiping_) {
        // The speed is how far the shelf itself moved since the last frame, not the finger, so a
        // shelf pressed against its end has speed 0 and does not coast.
        const float x = FS_NEED(ScrollBg).Position().x;
        swipeSpeed_ = x - swipeLastX_;
        swipeLastX_ = x;
    } else if (coast_ != 0) {
        // Moves first and slows down afterwards, so the first coasting frame keeps the full
        // release speed. Reaching an end stops the coast at once.
        const bool end = PlaceShelf(FS_NEED(ScrollBg).Position().x + coast_);
        coast_ *= kCoastKept;
        if (end || std::abs(coast_) < kLeastCoast) coast_ = 0;
    }
    // Counted here, once a frame, so that MoveArrowClickUpFun can tell a tap from a hold.
    if (MoveRight || MoveLeft) ++heldFrames_;
    if (MoveRight) Scroll(-1);
    if (MoveLeft) Scroll(+1);
    if (glide_ == 0 || MoveRight || MoveLeft) return;
    // A short tap carries on, at the held pace, to the next item's place.
    const bool end = Scroll(glide_);
    SceneObject& shelf = FS_NEED(ScrollBg);
    const float x = shelf.Position().x;
    // A step may pass the target, so the shelf is then set exactly on it. Gliding from 2.0 to 1.75
    // goes 1.9, 1.8, 1.7 and then back to 1.75. At an end Scroll has already placed the shelf.
    if (end || (glide_ < 0 ? x <= glideTo_ : x >= glideTo_)) {
        if (!end) shelf.SetPosition({glideTo_, shelf.Position().y, shelf.Position().z});
        glide_ = 0;
    }
}

// Moves the shelf one step, with -1 lowering its x and +1 raising it, and returns true once it has
// run past an end and been set back there. RightEndPos is the low x limit and LeftEndPos the high
// one.
bool Store::Scroll(int dir) {
    SceneObject& shelf = FS_NEED(ScrollBg);
    if (dir < 0) {
        // Moving away from one end means there is something to go back to, so the opposite arrow
        // is shown before the step.
        FS_NEED(LeftArrow).SetActive(true);
        BgPos = shelf.Position();
        BgPos.x -= kScrollStep;
        shelf.SetPosition(BgPos);
        const SceneObject& end = FS_NEED(RightEndPos);
        if (BgPos.x < end.Position().x) {
            // The whole position of the mark is taken, so y and z of the end marks matter here,
            // unlike in PlaceShelf.
            shelf.SetPosition(end.Position());
            FS_NEED(RightArrow).SetActive(false);
            return true;
        }
        return false;
    }
    FS_NEED(RightArrow).SetActive(true);
    BgPos = shelf.Position();
    BgPos.x += kScrollStep;
    shelf.SetPosition(BgPos);
    const SceneObject& end = FS_NEED(LeftEndPos);
    if (BgPos.x > end.Position().x) {
        shelf.SetPosition(end.Position());
        FS_NEED(LeftArrow).SetActive(false);
        return true;
    }
    return false;
}

// Finds the nearest item place in the given direction, or that end of the shelf when no place lies
// between.
float Store::NextStop(int dir) const {
    // The shelf's places: where each item stands where the first stands at the left end.
    const SceneObject& shelf = FS_NEED(ScrollBg);
    const float left = FS_NEED(LeftEndPos).Position().x;
    const float right = FS_NEED(RightEndPos).Position().x;
    const float x = shelf.Position().x;
    float first = 0;
    bool any = false;
    for (std::size_t i = 0; i < shelf.ChildCount(); ++i) {
        const float d = shelf.Child(i).Position().x - x;
        // The smallest offset marks the first item, so the children need not be in order from left
        // to right.
        if (!any || d < first) first = d;
        any = true;
    }
    float best = dir < 0 ? right : left;
    for (std::size_t i = 0; i < shelf.ChildCount(); ++i) {
        // With the left end at 5 and items at offsets 0, 3 and 6, the stops are 5, 2 and -1. If
        // the right end is 0, the stop at -1 is skipped and the end itself serves as the last one.
        const float stop = left - (shelf.Child(i).Position().x - x - first);
        if (stop < right || stop > left) continue;
        // The half step of 0.05 keeps the place where the shelf already stands from being chosen
        // again through rounding. Among the others, the closest one wins.
        if (dir < 0 && stop < x - kScrollStep / 2 && stop > best) best = stop;
        if (dir > 0 && stop > x + kScrollStep / 2 && stop < best) best = stop;
    }
    return best;
}

// Press of an arrow: 0 moves towards the right end and 1 towards the left. Other numbers leave the
// state untouched, including a running glide or coast.
void Store::MoveArrowClickFun(int n) {
    if (n == 0) {
        MoveRight = true;
        MoveLeft = false;
    } else if (n == 1) {
        MoveRight = false;
        MoveLeft = true;
    } else {
        return;
    }
    heldFrames_ = 0;
    glide_ = 0;
    coast_ = 0;
}

void Store::MoveArrowClickUpFun() {
    // Zero when a swipe has taken over since the press, because OnSwipeBegin clears both flags;
    // the release then starts no glide.
    const int dir = MoveRight ? -1 : MoveLeft ? 1 : 0;
    if (dir != 0 && heldFrames_ < kTapFrames) {
        glide_ = dir;
        glideTo_ = NextStop(dir);
    }
    MoveRight = false;
    MoveLeft = false;
}

namespace {
/// The finger's world x, through the "Main Camera".
float PointerX(Engine& engine) {
    SceneObject* cameraObj = engine.Find("Main Camera");
    if (!cameraObj) throw SceneDataError("there is no \"Main Camera\"");
    const Vec2 pointer = engine.Input().PointerPosition();
    // The pointer is turned into world units so that it can be added directly to the shelf's x.
    return Need(cameraObj->GetComponent<Camera>(), "camera").ScreenToWorldPoint({pointer.x, pointer.y, 100}).x;
}
}  // namespace

// From where the finger began to drag (past the few pixels a press may wander) the shelf keeps
// its place under it.
void Store::OnSwipeBegin() {
    // The swipe takes over from every other movement, or the shelf would be pulled by two at once.
    MoveRight = false;
    MoveLeft = false;
    glide_ = 0;
    coast_ = 0;
    swipeFrom_ = PointerX(EngineOf(*this));
    swipeShelf_ = FS_NEED(ScrollBg).Position().x;
    swipeLastX_ = swipeShelf_;
    swipeSpeed_ = 0;
    swiping_ = true;
}

void Store::OnSwipe() {
    // Measured from the start of the swipe and not from the last event, so no error builds up. A
    // shelf begun at 1 with the finger going from 3 to 2.5 stands at 0.5. A finger that ran past
    // an end must come back as far before the shelf follows.
    if (swiping_) PlaceShelf(swipeShelf_ + PointerX(EngineOf(*this)) - swipeFrom_);
}

void Store::OnSwipeEnd() {
    // Takes in the last finger position first. The release speed is the one Update measured in its
    // latest frame.
    OnSwipe();
    swiping_ = false;
    // Let go while moving, the shelf coasts on a little; let go still, it stays.
    coast_ = std::clamp(swipeSpeed_, -kMostCoast, kMostCoast);
}

// Sets the shelf's x within its ends and returns true when it had to be held back, which Update
// uses to stop a coast. The right end must not lie above the left one, as std::clamp requires.
bool Store::PlaceShelf(float x) {
    SceneObject& shelf = FS_NEED(ScrollBg);
    const float left = FS_NEED(LeftEndPos).Position().x;
    const float right = FS_NEED(RightEndPos).Position().x;
    const float at = std::clamp(x, right, left);
    shelf.SetPosition({at, shelf.Position().y, shelf.Position().z});
    // An arrow shows where the shelf can still go.
    FS_NEED(LeftArrow).SetActive(at < left);
    // Exact comparison works because std::clamp returns the limit itself when it is reached.
    FS_NEED(RightArrow).SetActive(at > right);
    return at != x;
}

void Store::OnBeginDrag(Ref<SceneObject> Obj) {
    // Everything is checked before anything changes: an item whose name is no price's number
    // stays where it is and its drag goes nowhere.
    CurrObj = nullptr;
    SceneObject& item = Need(Obj, "dragged item");
    const int id = ParseNumber(item.Name(), "item name");
    // Called only for its range check: Buy reads the price by this number later, after the item
    // has already changed.
    FS_AT(PriceVal, id);
    SceneObject& layer = FS_NEED(ParentObj);
    CurrObj = Obj;
    CurrId = id;
    // Saved before SetParent, since afterwards the item's parent and index are those of the drag
    // layer.
    pos = item.Position();
    TempIndex = item.SiblingIndex();
    TempParent = item.Parent();
    item.SetParent(&layer, true);
}

void Store::OnDrag() {
    if (SceneObject* item = CurrObj.Get()) EM::getMousePosition(*item);
}

void Store::OnEndDrag() {
    SceneObject* item = CurrObj.Get();
    if (!item) return;
    // Cleared before the purchase, so an error on the way does not leave an item still following
    // the finger.
    CurrObj = nullptr;
    try {
        const Vec3 at = item->Position(), bag = FS_NEED(BagHit).Position();
        // Only x and y count, and a distance equal to DropRadius is a miss. A negative MissSnd
        // means that a miss makes no sound.
        if (std::hypot(at.x - bag.x, at.y - bag.y) < DropRadius)
            Buy(*item);
        else if (SettingsManager* cues = SettingsManager::Instance.Get(); cues && MissSnd >= 0)
            cues->PlayAtOnce1(MissSnd);
    } catch (...) {
        PutBack(*item);  // bought or not, the item goes back to its place in the shelf
        throw;
    }
    PutBack(*item);
}

std::optional<TapRoute> Store::TapRouteFor(SceneObject& item) {
    // Only items still under the shelf get a route; other objects are left to their own handling.
    if (!item.IsDescendantOf(FS_NEED(ScrollBg))) return std::nullopt;
    return TapRoute{{FS_NEED(BagHit).Position()}};
}

SceneObject* Store::NextStep() {
    // Once the billing counter is on screen it decides the next step, and the shelf arrows behind
    // it are not offered. Before that the right arrow is preferred, and null means that neither
    // arrow is visible.
    if (SceneObject* counter = BillingObj.Get(); counter && counter->ActiveInHierarchy()) {
        auto* billing = counter->GetComponent<Billing>();
        return billing ? billing->NextStep() : nullptr;
    }
    for (SceneObject* arrow : {RightArrow.Get(), LeftArrow.Get()})
        if (arrow && arrow->ActiveInHierarchy()) return arrow;
    return nullptr;
}

void Store::Buy(SceneObject& item) {
    SceneObject& bag = FS_NEED(BagHit);
    FS_NEED(BillingBtn).SetActive(true);
    if (SettingsManager* cues = SettingsManager::Instance.Get()) cues->DropSnd();
    ParticleSystem& stars = FS_NEED(StarPart);
    stars.Owner().SetPosition(bag.Position());
    stars.Emit(kStarBurst);
    // Hides the bought item. OnEndDrag still returns it to its shelf place, so it waits there
    // unseen.
    item.SetActive(false);

    TotalPrice += FS_AT(PriceVal, CurrId);
    // Saved at each purchase and not at the end, so the stored total always follows the bag.
    PrefKeys::TotalPrice.Set(TotalPrice);
    // The picture of the dragged item is what identifies it from here on: it is compared with the
    // wish and copied into both bags.
    const SpriteRef sprite = Need(item.GetComponent<Image>(), "image of the dragged item").sprite;
    if (SamePicture(sprite, FS_NEED(OptionImg).sprite)) SendMessage(FS_NEED(CharObj), "Smile");
    PlaceCopy(FS_NEED(DuplicateObj), ChildOf(bag, 0, "BagHit"), sprite);
    DressCount += 1;
    PrefKeys::TotalBuyDress.Set(DressCount);
    // The count has already grown, so the third purchase fills child 2. Purchases beyond the
    // number of pictures still count but show no picture here.
    if (SceneObject* count = CountPics.Get(); count && static_cast<std::size_t>(DressCount) <= count->ChildCount()) {
        SceneObject& pic = count->Child(static_cast<std::size_t>(DressCount - 1));
        if (auto* img = pic.GetComponent<Image>()) img->sprite = sprite;
        pic.SetActive(true);
        EM::popUp(pic, 0, 1, 0.4f);
    }
    PlaceCopy(FS_NEED(BillingDuplicate), FS_NEED(BillingBag), sprite);
}

// Puts a small copy of the template into the holder at a random x between its two marks. The marks
// must be children 0 and 1 of the holder, and the copies join them under the same parent.
void Store::PlaceCopy(const Image& templ, SceneObject& holder, const SpriteRef& sprite) {
    const float left = ChildOf(holder, 0, "bag").Position().x;
    const float right = ChildOf(holder, 1, "bag").Position().x;
    const SceneObject& original = templ.Owner();
    SceneObject& copy = EngineOf(*this).Instantiate(original, &holder);
    // The copy is switched on explicitly, so the template itself may stay hidden in the scene.
    copy.SetActive(true);
    Need(copy.GetComponent<Image>(), "image of the copy").sprite = sprite;
    const Vec3 t = original.Position();
    copy.SetPosition({EngineOf(*this).RandomRange(left, right), t.y, t.z});
    copy.SetLocalScale({0.4f, 0.4f, 0.4f});
}

void Store::PutBack(SceneObject& item) {
    // The parent has to be back before the index is set, because the index counts among its
    // children.
    item.SetParent(TempParent.Get(), true);
    item.SetPosition(pos);
    item.SetSiblingIndex(TempIndex);
}

void Store::ShowPopup() {
    // The wish moves on with each purchase: after two of them DressArr entry 2 picks the picture
    // that Buy compares next.
    FS_NEED(OptionImg).sprite = FS_AT(DressSpr, FS_AT(DressArr, DressCount));
    EM::popUp(FS_NEED(popup), 0, 1, 1);
}

void Store::BillingBtnFun() {
    // The counter opens only when the customer has walked off, through the method named here.
    EM::moveTo(FS_NEED(CharObj), FS_NEED(CharStopPos), FS_NEED(CharEndPos), 2, Owner(), "GoToBilling");
}

void Store::GoToBilling() {
    FS_NEED(BillingObj).SetActive(true);
    DebugLog::Log("-----------------------Finish--------------------");
}

bool SamePicture(const SpriteRef& a, const SpriteRef& b) {
    // Compares kind and source, not the reference, so two separately loaded copies of one picture
    // match. An unset picture matches nothing, not even another unset one.
    return a && b && a->kind == b->kind && a->source == b->source;
}

void CustomerMood::Smile() {
    Image& img = FS_NEED(face);
    // The picture is changed before the pop, so the happy face is what grows. Nothing here changes
    // it back.
    img.sprite = happy;
    EM::popUp(img.Owner(), 0.5f, 1, 0.5f);
}

// Shown only for a stored value of exactly 1; any other value hides the mark.
void LevelDoneMark::Start() { FS_NEED(mark).SetActive(PrefKeys::LevelDone(LevelName).Get() == 1); }

void Store::CheckSceneData(std::vector<std::string>& problems) const {
    if (PriceTxt.size() < PriceVal.size())
        problems.push_back("PriceTxt has " + std::to_string(PriceTxt.size()) + " entries, fewer than the " +
                           std::to_string(PriceVal.size()) + " of PriceVal");
    for (std::size_t i = 0; i < PriceTxt.size(); ++i)
        if (!PriceTxt[i]) problems.push_back("PriceTxt entry " + std::to_string(i) + " is not set");
    if (!(DropRadius > 0)) problems.push_back("DropRadius is not above 0");
    if (DressArr.empty()) problems.push_back("DressArr is empty");
    for (int d : DressArr)
        if (d < 0 || static_cast<std::size_t>(d) >= DressSpr.size())
            problems.push_back("DressArr entry " + std::to_string(d) + " is outside DressSpr (" +
                               std::to_string(DressSpr.size()) + " entries)");
    for (std::size_t i = 0; i < DressSpr.size(); ++i)
        if (!DressSpr[i]) problems.push_back("DressSpr entry " + std::to_string(i) + " is not set");
    // The marks sit one level deeper here than in BillingBag, because Buy passes the first child
    // of BagHit to PlaceCopy.
    if (BagHit && (BagHit->ChildCount() == 0 || BagHit->Child(0).ChildCount() < 2))
        problems.push_back("BagHit's first child must have two children (the left and right marks)");
    if (BillingBag && BillingBag->ChildCount() < 2)
        problems.push_back("BillingBag must have two children (the left and right marks)");

    // The items are the objects on the shelf whose drags start here; each is named by its number.
    if (!ScrollBg) return;
    // Walks the whole tree below the shelf with its own stack, so items nested inside other
    // objects are found too.
    std::vector<const SceneObject*> stack{ScrollBg.Get()};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(&o->Child(i));
        const auto* trigger = o->GetComponent<EventTrigger>();
        if (!trigger || !Binds(trigger->beginDrag, Owner(), "OnBeginDrag")) continue;
        // Stays -1 when the name is not a number, so that case falls into the same report as a
        // number out of range. With 10 prices, names 0 to 9 pass and "10" is reported.
        int id = -1;
        try {
            id = ParseNumber(o->Name(), "item name");
        } catch (const SceneDataError&) {
        }
        if (id < 0 || static_cast<std::size_t>(id) >= PriceVal.size())
            problems.push_back("shelf item '" + o->Path() + "' is not named by an item number below " +
                               std::to_string(PriceVal.size()));
    }
}

}  // namespace fs::game
