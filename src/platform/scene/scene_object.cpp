/*
 * Keeps the scene graph consistent while objects are created, moved, switched on or off and
 * destroyed. A moved transform is only marked stale, down through its descendants, and the next
 * read of a world value recomputes it from the parent. The part of a transform that moves touch
 * sits in a chunked table indexed by object slot, shared by all threads that make objects.
 * Reparenting passes ownership from the old holder to the new one, then restores the world values
 * if asked and reports a change of activity.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace fs {

namespace {
// The placements, by object slot, with the objects that hold them. Objects are made on loader
// threads too, so the table grows in chunks that never move; a chunk is made under a lock, and
// each entry belongs to the one object that holds its slot (the slot's hand-over orders two
// owners). Slots of other engine objects (components) leave their entries unused.
constexpr std::uint32_t kPlaceChunkBits = 12;
constexpr std::uint32_t kPlaceChunkSize = 1u << kPlaceChunkBits;
// Together the chunks cover 2^14 * 2^12 = 67,108,864 slots.
constexpr std::uint32_t kPlaceMaxChunks = 1u << 14;
struct PlaceChunk {
    Placement places[kPlaceChunkSize];
    SceneObject* objects[kPlaceChunkSize] = {};
};
constinit std::atomic<PlaceChunk*> placeChunks[kPlaceMaxChunks] = {};
std::mutex placeMutex;

// Slot 5000 falls in chunk 5000 >> 12 = 1, at entry 5000 & 4095 = 904. The common case takes no
// lock: the acquire load pairs with the release store below, so a thread that sees the pointer
// also sees the constructed chunk.
PlaceChunk& ChunkOf(std::uint32_t slot) {
    if (slot >> kPlaceChunkBits >= kPlaceMaxChunks) throw std::length_error("too many scene objects alive at once");
    auto& chunk = placeChunks[slot >> kPlaceChunkBits];
    PlaceChunk* found = chunk.load(std::memory_order_acquire);
    if (found) return *found;
    std::lock_guard lock(placeMutex);
    // Looked up again under the lock, as another thread may have made the chunk since the first
    // load.
    found = chunk.load(std::memory_order_relaxed);
    if (!found) {
        found = new PlaceChunk;
        chunk.store(found, std::memory_order_release);
    }
    return *found;
}

Placement& TakePlacement(SceneObject& o) {
    PlaceChunk& chunk = ChunkOf(o.Slot());
    chunk.objects[o.Slot() & (kPlaceChunkSize - 1)] = &o;
    return chunk.places[o.Slot() & (kPlaceChunkSize - 1)];
}
}  // namespace

SceneObject& Placement::Owner() const {
    return *placeChunks[slot_ >> kPlaceChunkBits]
                .load(std::memory_order_acquire)
                ->objects[slot_ & (kPlaceChunkSize - 1)];
}

// The table entry may still hold the values of an earlier object with this slot, so every field is
// set again. The flags must agree with the default unit scale and identity rotation of the new
// object.
SceneObject::SceneObject(std::string name) : place_(&TakePlacement(*this)), name_(std::move(name)) {
    Placement& p = *place_;
    p.parent_ = nullptr;
    p.localPosition_ = {};
    p.unitScale_ = p.identityRotation_ = p.plain_ = p.worldStale_ = true;
    p.slot_ = Slot();
    p.life_.store(Generation(), std::memory_order_relaxed);
}

SceneObject::~SceneObject() {
    // Cleared before anything is torn down, so HeldBy already fails while children and components
    // are being destroyed.
    place_->life_.store(0, std::memory_order_relaxed);
    // Children first, then components in reverse order of attachment.
    children_.clear();
    // These are plain pointers into components_, so they go before the components they point to.
    behaviours_.clear();
    while (!components_.empty()) components_.pop_back();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// Activity is compared before and after, since the own flag alone does not decide it: under an
// inactive parent the flag changes but nothing is notified.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool before = ActiveInHierarchy();
    activeSelf_ = active;
    const bool after = ActiveInHierarchy();
    if (before != after) NotifyActivation(after);
}

void SceneObject::NotifyActivation(bool nowActive) {
    if (!OwnerScene()) return;  // not yet in a scene: nothing runs
    // Copy: a behaviour's OnEnable may add components or children.
    if (nowActive)
        for (auto& c : components_)
            if (!dynamic_cast<Behaviour*>(c.get())) c->OnActivated();
    auto behaviours = behaviours_;
    // Refs, because a callback may destroy a behaviour later in the list; its Ref then tests false
    // and it is skipped.
    std::vector<Ref<Behaviour>> refs(behaviours.begin(), behaviours.end());
    for (auto& b : refs)
        if (b) b->Refresh();
    std::vector<Ref<SceneObject>> kids;
    for (auto& c : children_) kids.emplace_back(c.get());
    // A child whose own flag is off was inactive before and stays so, hence its whole subtree is
    // skipped. Activity is asked again for each child because an earlier callback may have changed
    // it.
    for (auto& k : kids)
        if (k && k->activeSelf_) k->NotifyActivation(nowActive && k->ActiveInHierarchy());
}

Scene* SceneObject::OwnerScene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// From an object A, "../B/C" goes to A's parent, then to its child B, then to C. An empty path
// gives this object; a missing name or a step above the root ends the walk with null.
SceneObject* SceneObject::FindPath(std::string_view path) {
    SceneObject* o = this;
    while (o && !path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        if (part == ".") {
        } else if (part == "..") {
            o = o->parent_;
        } else {
            o = o->FindChild(part);
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return o;
}

int SceneObject::SiblingIndex() const {
    if (parent_) {
        auto& v = parent_->children_;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    return scene_ ? scene_->RootIndex(*this) : 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (parent_) {
        auto& v = parent_->children_;
        auto it = std::find_if(v.begin(), v.end(), [&](auto& c) { return c.get() == this; });
        auto owned = std::move(*it);
        v.erase(it);
        // The index counts positions after the removal: moving A to 2 in [A, B, C] leaves [B, C]
        // and inserts at the end, giving [B, C, A].
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, std::move(owned));
    } else if (scene_) {
        Scene* s = scene_;
        auto owned = s->RemoveRoot(*this);
        s->AddRoot(std::move(owned), index);
    }
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ && (parent || scene_)) return;
    if (parent && parent->IsDescendantOf(*this)) return;  // would make a cycle
    // World values are read before the links change, because afterwards they would be computed
    // from the new parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    const bool wasActive = ActiveInHierarchy();

    std::unique_ptr<SceneObject> owned;
    Scene* oldScene = OwnerScene();
    fs::World* world = oldScene ? nullptr : WorldOf(*this);
    if (parent_) {
        owned = parent_->DetachChild(*this);
    } else if (scene_) {
        owned = scene_->RemoveRoot(*this);
    } else {
        return;  // a detached object is owned elsewhere; cannot be moved
    }
    SceneObject* self = owned.get();
    if (parent) {
        parent->AddChild(std::move(owned));
    } else {
        // A root of a detached hierarchy goes to the active scene of the world it belongs to.
        if (!oldScene && !world) throw std::logic_error("no engine is running");
        Scene* target = oldScene ? oldScene : &world->ActiveScene();
        target->AddRoot(std::move(owned));
    }
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's scale
        // is 0 no local value can restore it, so the world scale is used as it is.
        const auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        SetLocalScale(
            {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y), div(worldScale.z, parentScale.z)});
    }
    const bool nowActive = self->ActiveInHierarchy();
    if (wasActive != nowActive) self->NotifyActivation(nowActive);
}

std::string SceneObject::Path() const {
    std::string path = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
    return path;
}

void SceneObject::AddChild(std::unique_ptr<SceneObject> child, int index) {
    child->SetParentLink(this);
    // Only roots carry a scene; a child finds its own through OwnerScene.
    child->scene_ = nullptr;
    child->Moved();
    // A negative index, the default, or one past the end appends.
    if (index < 0 || index > static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
}

// `child` must be a direct child of this object. The caller receives ownership, and dropping the
// result destroys the child.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    auto owned = std::move(*it);
    children_.erase(it);
    owned->SetParentLink(nullptr);
    owned->Moved();
    return owned;
}

// World rotation is parent * local, so the parent's inverse on the left yields the local one.
void SceneObject::SetRotation(Quat world) { SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * world : world); }

// The rotations on their own, out of line: inlined, their shuffles of a point's halves through
// memory were hoisted above the test of whether there is a rotation, and stalled the scaled-only
// step (a canvas's) on every call.
[[gnu::noinline]] static Vec3 Rotated(Quat q, Vec3 p) { return q.Rotate(p); }

// The order is scale, rotate, translate; ToLocalScaledOrRotated undoes it backwards. With position
// x 10 and scale 2, a local x of 3 becomes 16, and 16 goes back to (16 - 10) / 2 = 3.
Vec3 SceneObject::FromLocalScaledOrRotated(Vec3 p) const {
    if (!place_->unitScale_) p = Vec3::Scale(p, localScale_);
    if (!place_->identityRotation_) p = Rotated(localRotation_, p);
    return p + place_->localPosition_;
}

Vec3 SceneObject::ToLocalScaledOrRotated(Vec3 p) const {
    p = p - place_->localPosition_;
    if (!place_->identityRotation_) p = Rotated(localRotation_.Inverse(), p);
    if (place_->unitScale_) return p;
    // An axis scaled to 0 has no inverse; its coordinate becomes 0 instead of infinity or NaN.
    const auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vec3 SceneObject::DeepInverseTransformPoint(Vec3 world) const {
    // Root first, without recursion for the depths scenes have.
    constexpr int kChain = 16;
    const SceneObject* chain[kChain];
    int n = 0;
    const SceneObject* o = this;
    for (; o && n < kChain; o = o->parent_) chain[n++] = o;
    // Ancestors beyond the 16 collected are handled by a further call: of 20 levels, the top 4 are
    // applied there first, then the 16 from the top down.
    Vec3 p = o ? o->InverseTransformPoint(world) : world;
    while (n > 0) p = chain[--n]->ToLocal(p);
    return p;
}

// Reading the parent's rotation and scale refreshes the parent first if it is stale. So an object
// with fresh values has fresh ancestors, which is what lets Moved stop at a stale object.
void SceneObject::UpdateWorld() const {
    if (parent_) {
        world_.position = parent_->TransformPoint(place_->localPosition_);
        world_.rotation = parent_->Rotation() * localRotation_;
        world_.scale = Vec3::Scale(parent_->LossyScale(), localScale_);
    } else {
        world_ = {place_->localPosition_, localRotation_, localScale_};
    }
    place_->worldStale_ = false;
}

void SceneObject::MarkStale() {
    place_->worldStale_ = true;
    for (auto& c : children_) c->Moved();
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = Place(std::move(component));
    FinishAttach(c);
    return c;
}

// behaviours_ gets its entry here too, keeping it in component order. `c` stays valid after the
// move, as only the ownership changes hands.
Component& SceneObject::Place(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    c.ownerPlacement_ = place_;
    components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(&c)) behaviours_.push_back(b);
    return c;
}

void SceneObject::FinishAttach(Component& c) {
    c.OnAttached();
    // On a detached object Refresh is left out, so attaching there does not start the behaviour.
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && OwnerScene()) b->Refresh();
}

}  // namespace fs
