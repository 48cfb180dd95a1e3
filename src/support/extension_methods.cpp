/*
 * Turns short requests from scene behaviours into component writes, transform writes and tween
 * records. Lookups that must succeed go through Part, which throws before the helper has a
 * component to write to. The list overloads visit their entries through Each, so a bad entry stops
 * them part way. Moves and plain scalings go through StartMove and StartScale, while looping,
 * springing and value tweens build their own records. The tweens are owned by the object passed
 * in, which is how HideHand can stop them later without a handle.
 */
#include "support/extension_methods.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/components.h"
#include "platform/scene/message.h"
#include "platform/tween/tween.h"
#include "support/preference_keys.h"

namespace fs::game {
namespace {

using ObjList = ExtensionMethods::ObjList;

// Takes a const object but returns a component that can be written, so getters and setters share
// one lookup. The text in what is used for the error message alone.
template <class C>
C& Part(const SceneObject& o, const char* what) {
    if (auto* c = o.GetComponent<C>()) return *c;
    throw SceneDataError("'" + o.Path() + "' has no " + what);
}

// The index serves the error message and counts from 0, so "entry 3" is the fourth slot of the
// list.
SceneObject& Entry(const Ref<SceneObject>& r, std::size_t i) {
    if (SceneObject* o = r.Get()) return *o;
    throw SceneDataError("entry " + std::to_string(i) + " of the object list is missing");
}

// Resolves an entry just before f runs on it and does not check the list beforehand. If entry 2 is
// missing, f has already run on entries 0 and 1 when the exception leaves, and those changes stay.
// An empty list does nothing.
template <class F>
void Each(const ObjList& list, F&& f) {
    for (std::size_t i = 0; i < list.size(); ++i) f(Entry(list[i], i));
}

// The name is copied into a string because the tween sends it later, when the characters behind
// the caller's view may be gone. The integer argument is left at its default; callers that need
// one set it on the result.
TweenMessage Message(SceneObject& target, std::string_view name) {
    return {.target = &target, .name = std::string(name)};
}

// The record holds a target but no start, so a caller that wants a certain starting point must
// place the object before calling. The empty default message serves the overloads that report to
// nobody.
void StartMove(SceneObject& obj, Vec3 to, float time, TweenMessage onComplete = {}, LoopMode loop = LoopMode::None) {
    Tweens::Start({.owner = &obj,
                   .kind = TweenKind::Move,
                   .to = to,
                   .duration = time,
                   .loop = loop,
                   .onComplete = std::move(onComplete)});
}

// Ease and loop keep their defaults here. popUp and scaleToLoop need other values and fill in
// their own records.
void StartScale(SceneObject& obj, Vec3 to, float time, TweenMessage onComplete = {}) {
    Tweens::Start(
        {.owner = &obj, .kind = TweenKind::Scale, .to = to, .duration = time, .onComplete = std::move(onComplete)});
}

// Draws cells 0 … n − 1 of ary from pool, without replacement.
void DrawFrom(World& world, std::vector<int>& pool, std::vector<int>& ary, std::size_t n) {
    // Both pool and ary must hold at least n elements. With pool {4, 7, 9} and r = 1, the cell
    // gets 7 and the pool shrinks to {4, 9}, so no element is drawn twice. The upper bound passed
    // to RandomRange has to be exclusive, since r indexes the pool directly. Each erase shifts the
    // tail, so the work grows with the square of the pool size.
    for (std::size_t i = 0; i < n; ++i) {
        const int r = world.RandomRange(0, static_cast<int>(pool.size()));
        ary[i] = pool[static_cast<std::size_t>(r)];
        pool.erase(pool.begin() + r);
    }
}

}  // namespace

// ---- Visibility and input ------------------------------------------------------------------

void ExtensionMethods::VisibleObj(SceneObject& obj, bool mode) {
    // Works through the canvas group and leaves the active flag alone, so an inactive object stays
    // inactive even when mode is true.
    auto& group = Part<CanvasGroup>(obj, "canvas group");
    group.alpha = mode ? 1.0f : 0.0f;
    group.interactable = mode;
    group.blocksRaycasts = mode;
}

void ExtensionMethods::VisibleObj(const ObjList& obj, bool mode) {
    Each(obj, [&](SceneObject& o) { VisibleObj(o, mode); });
}

void ExtensionMethods::EnableDrag(SceneObject& obj, bool mode) {
    // Part would throw here, but a missing canvas group is a normal case for dragging, so the
    // lookup is done by hand. Unlike VisibleObj this leaves alpha as it is: the object can stop
    // taking input without fading.
    auto* group = obj.GetComponent<CanvasGroup>();
    if (!group) group = &obj.AddComponent<CanvasGroup>();
    group->interactable = mode;
    group->blocksRaycasts = mode;
}

void ExtensionMethods::EnableDrag(const ObjList& obj, bool mode) {
    Each(obj, [&](SceneObject& o) { EnableDrag(o, mode); });
}

void ExtensionMethods::Active(const ObjList& obj, bool mode) {
    Each(obj, [&](SceneObject& o) { o.SetActive(mode); });
}

void ExtensionMethods::HideHand(SceneObject& obj) {
    // This is what ends the endless slide that arrowhandAnim starts, since a looping tween does
    // not finish by itself. Scale or value tweens owned by the same object end too.
    Tweens::StopAll(obj);
    obj.SetActive(false);
}

void ExtensionMethods::SetPositionAndVisible(SceneObject& obj, const SceneObject& targetObj, bool visible) {
    // The object is placed before it is shown, so it does not appear at its old spot first.
    obj.SetPosition(targetObj.Position());
    obj.SetActive(visible);
}

void ExtensionMethods::HAdHideAndSetDefaultPos(SceneObject& obj) { HAdHideAndSetPos(obj, {-370, -180}); }

void ExtensionMethods::HAdHideAndSetPos(SceneObject& obj, Vec2 pos) {
    // If the layout rectangle is missing this throws before the next line, and the object stays
    // active.
    Part<RectTransform>(obj, "layout rectangle").SetAnchoredPosition(pos);
    obj.SetActive(false);
}

// ---- Placement -------------------------------------------------------------------------------

void ExtensionMethods::SetPosition(SceneObject& obj, Vec3 Pos) { obj.SetPosition(Pos); }
void ExtensionMethods::SetPosition(SceneObject& obj, float posX, float posY, float posZ) {
    obj.SetPosition({posX, posY, posZ});
}
void ExtensionMethods::SetPosition(SceneObject& obj, const SceneObject& targetObj) {
    obj.SetPosition(targetObj.Position());
}
void ExtensionMethods::SetLocalPosition(SceneObject& obj, Vec3 Pos) { obj.SetLocalPosition(Pos); }
void ExtensionMethods::SetLocalPosition(SceneObject& obj, float posX, float posY, float posZ) {
    obj.SetLocalPosition({posX, posY, posZ});
}
Vec3 ExtensionMethods::GetPosition(const SceneObject& obj) { return obj.Position(); }
Vec3 ExtensionMethods::GetLocalPosition(const SceneObject& obj) { return obj.LocalPosition(); }
void ExtensionMethods::SetScale(SceneObject& obj, float scaleValue) {
    obj.SetLocalScale({scaleValue, scaleValue, scaleValue});
}
void ExtensionMethods::SetScale(SceneObject& obj, float scaleValueX, float scaleValueY, float scaleValueZ) {
    obj.SetLocalScale({scaleValueX, scaleValueY, scaleValueZ});
}
// Copies the local scale, so two objects under parents of different scale can still differ in size
// on screen.
void ExtensionMethods::SetScale(SceneObject& obj, const SceneObject& targetObj) {
    obj.SetLocalScale(targetObj.LocalScale());
}
Vec3 ExtensionMethods::GetScale(const SceneObject& obj) { return obj.LocalScale(); }

Vec3 ExtensionMethods::GetScale(const ObjList& obj) {
    // Two objects at scale (1, 1, 1) give (2, 2, 2); an empty list gives zero. A caller that wants
    // the mean divides by the list size itself.
    Vec3 sum{};
    Each(obj, [&](SceneObject& o) { sum = sum + o.LocalScale(); });
    return sum;
}

void ExtensionMethods::SetRotation(SceneObject& obj, float rotValueX, float rotValueY, float rotValueZ) {
    obj.SetRotation(Quat::Euler(rotValueX, rotValueY, rotValueZ));
}
void ExtensionMethods::SetRotation(SceneObject& obj, const SceneObject& targetObj) {
    obj.SetRotation(targetObj.Rotation());
}
void ExtensionMethods::SetPivot(SceneObject& obj, const SceneObject& targetObj) {
    // Both objects need a layout rectangle. The pivot is the only field copied.
    Part<RectTransform>(obj, "layout rectangle").pivot = Part<RectTransform>(targetObj, "layout rectangle").pivot;
}

// ---- Pointer and geometry --------------------------------------------------------------------

void ExtensionMethods::getMousePosition(SceneObject& obj) {
    Engine& engine = EngineOf(obj);
    // Found by name on each call rather than kept, so no reference to a camera of an earlier scene
    // can linger.
    SceneObject* cameraObj = engine.Find("Main Camera");
    if (!cameraObj) throw SceneDataError("there is no \"Main Camera\"");
    const Camera& camera = Part<Camera>(*cameraObj, "camera");
    const Vec2 pointer = engine.Input().PointerPosition();
    // All three coordinates of obj are replaced, so its previous depth is lost.
    obj.SetPosition(camera.ScreenToWorldPoint({pointer.x, pointer.y, 100}));
}

float ExtensionMethods::getDistance(const SceneObject& obj, const SceneObject& targetObj) {
    return Vec3::Distance(obj.Position(), targetObj.Position());
}

bool ExtensionMethods::CheckHit(const SceneObject& obj, const SceneObject& targetObj, float maxX, float maxY) {
    const Vec3 a = obj.Position(), b = targetObj.Position();
    // Compares centre offsets with the limits; the sizes of the objects and their depth play no
    // part. With maxX = 1 an offset of 0.9 hits and one of exactly 1 does not, so a limit of 0 can
    // never hit.
    return std::abs(b.x - a.x) < maxX && std::abs(b.y - a.y) < maxY;
}

bool ExtensionMethods::IsInside(const SceneObject& obj, Vec3 p, float least) {
    // A missing layout rectangle is not an error here: the size becomes 0 and least alone sets the
    // area.
    const auto* rect = obj.GetComponent<RectTransform>();
    const Vec3 scale = obj.LossyScale(), at = obj.Position();
    const Vec2 size = rect ? rect->sizeDelta : Vec2{0, 0};
    // The absolute value keeps a mirrored object, with negative scale, from getting a negative
    // width. A size of 2 at scale 0.5 is 1 in the world; with least = 1.5 the width becomes 1.5,
    // so points up to 0.75 either side of the position count. The edge itself is inside, unlike in
    // CheckHit. The area is centred on the object's position, and the pivot is not consulted.
    const float w = std::max(std::abs(size.x * scale.x), least), h = std::max(std::abs(size.y * scale.y), least);
    return std::abs(p.x - at.x) <= w / 2 && std::abs(p.y - at.y) <= h / 2;
}

float ExtensionMethods::SetRange(const SceneObject&, float Value, float orgStartLimit, float orgEndLimit) {
    // Gives the place of Value between the limits as a fraction: 15 between 10 and 20 is 0.5.
    // Nothing is clamped, so 25 gives 1.5. The two limits must differ, or the division is by zero.
    return (Value - orgStartLimit) / (orgEndLimit - orgStartLimit);
}

float ExtensionMethods::SetRange(const SceneObject&, float Value, float orgStartLimit, float orgEndLimit,
                                 float newStartLimit, float newEndLimit) {
    // The same mapping onto a second range: 15 from 10 to 20 onto 100 to 200 is 5 * 100 / 10 + 100
    // = 150. The new range may run downwards: 0.25 from 0 to 1 onto 10 to 0 gives 7.5. Results are
    // not clamped, and the original limits must differ.
    return (Value - orgStartLimit) * (newEndLimit - newStartLimit) / (orgEndLimit - orgStartLimit) + newStartLimit;
}

// ---- Images --------------------------------------------------------------------------------

SceneObject& ExtensionMethods::SetSprite(SceneObject& obj, const SpriteRef& spr, float ratio, bool visible) {
    // Both components and the sprite are checked before the first write, so a throw leaves this
    // object as it was.
    auto& image = Part<Image>(obj, "image");
    auto& rect = Part<RectTransform>(obj, "layout rectangle");
    if (!spr) throw SceneDataError("the sprite for '" + obj.Path() + "' is missing");
    // Sprite and layout size change together so the new picture is not stretched to the old one's
    // shape. A 300 by 200 sprite at ratio 2 gets a layout size of 6 by 4.
    image.sprite = spr;
    // Sprite sizes are canvas units, 100 to a world unit.
    rect.sizeDelta = {spr->width / 100 * ratio, spr->height / 100 * ratio};
    obj.SetActive(visible);
    return obj;
}

// The returned reference is the caller's own list, for chaining; it lives no longer than that
// list.
const ObjList& ExtensionMethods::SetSprite(const ObjList& obj, const SpriteRef& spr, float ratio, bool visible) {
    Each(obj, [&](SceneObject& o) { SetSprite(o, spr, ratio, visible); });
    return obj;
}

SpriteRef ExtensionMethods::GetSprite(const SceneObject& obj) { return Part<Image>(obj, "image").sprite; }
void ExtensionMethods::SetColor(SceneObject& obj, Color targetColor) { Part<Image>(obj, "image").color = targetColor; }
void ExtensionMethods::FillValue(SceneObject& obj, float fillValue) {
    Part<Image>(obj, "image").fillAmount = fillValue;
}
float ExtensionMethods::getAlpha(const SceneObject& obj) { return Part<CanvasGroup>(obj, "canvas group").alpha; }

float ExtensionMethods::getAlpha(const ObjList& obj) {
    // For alphas between 0 and 1, the sum is 0 only when no entry shows at all, while three fully
    // visible entries give 3.
    float sum = 0;
    Each(obj, [&](SceneObject& o) { sum += getAlpha(o); });
    return sum;
}

void ExtensionMethods::setAlpha(SceneObject& obj, float alpha) { Part<CanvasGroup>(obj, "canvas group").alpha = alpha; }
void ExtensionMethods::setAlpha(const ObjList& obj, float alpha) {
    Each(obj, [&](SceneObject& o) { setAlpha(o, alpha); });
}

void ExtensionMethods::FadeTo(SceneObject& obj, float startVal, float endVal, float time) {
    auto& image = Part<Image>(obj, "image");
    obj.SetActive(true);
    // The cross-fade is told only its end value, so the start must be set first. Without this line
    // the fade would begin at whatever alpha an earlier one left.
    image.renderedAlpha = startVal;
    image.CrossFadeAlpha(endVal, time, true);
}

void ExtensionMethods::FadeTo(const ObjList& obj, float startVal, float endVal, float time) {
    Each(obj, [&](SceneObject& o) { FadeTo(o, startVal, endVal, time); });
}

// ---- Tweens --------------------------------------------------------------------------------

void ExtensionMethods::moveTo(SceneObject& obj, const SceneObject& startPosObj, const SceneObject& endPosObj,
                              float time) {
    obj.SetActive(true);
    obj.SetPosition(startPosObj.Position());
    StartMove(obj, endPosObj.Position(), time);
}

void ExtensionMethods::moveTo(SceneObject& obj, const SceneObject& startPosObj, const SceneObject& endPosObj,
                              float time, SceneObject& ScriptRef, std::string_view onComplete) {
    obj.SetActive(true);
    obj.SetPosition(startPosObj.Position());
    StartMove(obj, endPosObj.Position(), time, Message(ScriptRef, onComplete));
}

void ExtensionMethods::moveTo(SceneObject& obj, const SceneObject& startPosObj, const SceneObject& endPosObj,
                              float time, SceneObject& ScriptRef, std::string_view onComplete, int paramInt) {
    obj.SetActive(true);
    obj.SetPosition(startPosObj.Position());
    // The message is built first so that the number can be added before the record is moved into
    // the tween.
    TweenMessage done = Message(ScriptRef, onComplete);
    done.intArg = paramInt;
    StartMove(obj, endPosObj.Position(), time, std::move(done));
}

void ExtensionMethods::moveTo(SceneObject& obj, const SceneObject& startPosObj, Vec3 Position, float time) {
    obj.SetPosition(startPosObj.Position());
    StartMove(obj, Position, time);
}

void ExtensionMethods::resetObjPos(SceneObject& obj, Vec3 Position, bool /*HideAfterAnim*/) {
    // The object is not placed first, so it glides from wherever it is now. The time is fixed, so
    // a longer way back is covered faster.
    StartMove(obj, Position, 0.3f);
}

void ExtensionMethods::arrowhandAnim(SceneObject& obj, const SceneObject& startPosObj, const SceneObject& endPosObj,
                                     float time) {
    // The parents' tutorial switch off: the hand stays away, the rest of the hint's step runs.
    obj.SetActive(PrefKeys::MiniTutor.Get() == 1);
    // Position and tween are set even when the hand was left inactive above, so callers need no
    // branch of their own for that setting.
    obj.SetPosition(startPosObj.Position());
    StartMove(obj, endPosObj.Position(), time, {}, LoopMode::Loop);
}

// Starts from the scale the object has at the moment and does not activate it; callers that need
// it visible see to that themselves.
void ExtensionMethods::scaleTo(SceneObject& obj, float x, float y, float z, float time) {
    StartScale(obj, {x, y, z}, time);
}

void ExtensionMethods::scaleTo(SceneObject& obj, float x, float y, float z, float time, SceneObject& ScriptRef,
                               std::string_view onComplete) {
    StartScale(obj, {x, y, z}, time, Message(ScriptRef, onComplete));
}

void ExtensionMethods::scaleTo(SceneObject& obj, float x, float y, float z, float time, SceneObject& ScriptRef,
                               std::string_view onComplete, int paramInt) {
    TweenMessage done = Message(ScriptRef, onComplete);
    done.intArg = paramInt;
    StartScale(obj, {x, y, z}, time, std::move(done));
}

void ExtensionMethods::scaleToLoop(SceneObject& obj, float x, float y, float z, float time) {
    // There is no completion message to pass because a back-and-forth loop has no arrival.
    // Stopping the object's tweens, as HideHand does, ends it.
    Tweens::Start(
        {.owner = &obj, .kind = TweenKind::Scale, .to = {x, y, z}, .duration = time, .loop = LoopMode::PingPong});
}

void ExtensionMethods::popUp(SceneObject& obj, float StartScale, float endScale, float time) {
    // The record below names only the final scale, so the starting one is written to the object
    // beforehand.
    obj.SetLocalScale({StartScale, StartScale, StartScale});
    // The parameter StartScale hides the helper function of that name inside this method, and the
    // helper has no way to set an ease, so the record is filled in directly.
    Tweens::Start({.owner = &obj,
                   .kind = TweenKind::Scale,
                   .to = {endScale, endScale, endScale},
                   .duration = time,
                   .ease = Ease::Spring});
}

void ExtensionMethods::ValueUpdate(SceneObject& obj, float fromValue, float toValue, float time, SceneObject& ScriptRef,
                                   std::string_view onUpdate, std::string_view onComplete) {
    // The number travels in the x component, with y and z at 0. obj merely owns the tween, so
    // stopping its tweens stops the count, while ScriptRef receives both messages. Designated
    // initialisers must follow the order in which the fields are declared, so onComplete has to
    // stay before onUpdate.
    Tweens::Start({.owner = &obj,
                   .kind = TweenKind::Value,
                   .from = {fromValue, 0, 0},
                   .to = {toValue, 0, 0},
                   .duration = time,
                   .onComplete = Message(ScriptRef, onComplete),
                   .onUpdate = Message(ScriptRef, onUpdate)});
}

void ExtensionMethods::ValueUpdate(SceneObject& obj, float fromValue, float toValue, float time, SceneObject& ScriptRef,
                                   std::string_view onUpdate) {
    Tweens::Start({.owner = &obj,
                   .kind = TweenKind::Value,
                   .from = {fromValue, 0, 0},
                   .to = {toValue, 0, 0},
                   .duration = time,
                   .onUpdate = Message(ScriptRef, onUpdate)});
}

// ---- Animation -----------------------------------------------------------------------------

void ExtensionMethods::Play(SceneObject& obj, std::string_view StateName, bool Visible) {
    // Fetched before anything changes, so an object without a controller is not activated by a
    // failed call. The controller is then enabled before the state is requested, which undoes an
    // earlier EnableAnimation with false.
    auto& animator = Part<Animator>(obj, "animation controller");
    obj.SetActive(Visible);
    animator.enabled = true;
    animator.Play(std::string(StateName), 0, 0);
}

void ExtensionMethods::EnableAnimation(SceneObject& obj, bool mode) {
    Part<Animator>(obj, "animation controller").enabled = mode;
}

// ---- Children ------------------------------------------------------------------------------

namespace {
// The list is never resized. Its length is checked before the first write, so a list that is too
// short keeps its old entries. A longer one keeps its tail: with 3 children and 5 entries, entries
// 3 and 4 stay as they were.
void CopyChildren(const SceneObject& group, ObjList& into) {
    if (into.size() < group.ChildCount())
        throw SceneDataError("a list of " + std::to_string(into.size()) + " entries cannot take the " +
                             std::to_string(group.ChildCount()) + " children of '" + group.Path() + "'");
    for (std::size_t i = 0; i < group.ChildCount(); ++i) into[i] = &group.Child(i);
}
}  // namespace

// The two overloads take the list and the group in opposite orders, and the argument types pick
// one; both end in the same copy.
void ExtensionMethods::getObjectsFromGroup(ObjList& obj, const SceneObject& objGroup) { CopyChildren(objGroup, obj); }
void ExtensionMethods::getObjectsFromGroup(const SceneObject& obj, ObjList& objArr) { CopyChildren(obj, objArr); }
// Gives the number of entries a list needs before getObjectsFromGroup can fill it.
int ExtensionMethods::Length(const SceneObject& obj) { return static_cast<int>(obj.ChildCount()); }

// ---- Random arrays -------------------------------------------------------------------------

std::vector<int>& ExtensionMethods::ShuffleArray(World& world, std::vector<int>& ary) {
    // The draw overwrites ary as it goes, so it has to take its values from a copy. Each copied
    // element is used exactly once, so {1, 1, 2} still holds two ones afterwards.
    std::vector<int> pool = ary;
    DrawFrom(world, pool, ary, ary.size());
    return ary;
}

std::vector<int>& ExtensionMethods::GenerateRandArray(World& world, std::vector<int>& ary, int maxN) {
    // The zero case is resolved before the range check, so an empty array with maxN 0 passes and
    // nothing is written.
    if (maxN == 0) maxN = static_cast<int>(ary.size());
    // The sign is tested before the cast, which would turn a negative count into a huge one. The
    // upper test keeps DrawFrom from writing past the end of ary.
    if (maxN < 0 || static_cast<std::size_t>(maxN) > ary.size())
        throw SceneDataError("cannot write " + std::to_string(maxN) + " random numbers into " +
                             std::to_string(ary.size()) + " cells");
    // With 5 cells and maxN = 3 the pool is {0, 1, 2}; cells 0 to 2 get those numbers in random
    // order.
    std::vector<int> pool(static_cast<std::size_t>(maxN));
    for (int i = 0; i < maxN; ++i) pool[static_cast<std::size_t>(i)] = i;
    DrawFrom(world, pool, ary, pool.size());
    return ary;
}

}  // namespace fs::game
