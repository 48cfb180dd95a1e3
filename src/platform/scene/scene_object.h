#pragma once
// The scene graph: scene objects with a transform, children in sibling order and components.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/object.h"

namespace fs {

class SceneObject;
class Placement;
class Scene;
class Engine;
struct TypeInfo;
struct UpdateSlot;
/// Runs the Update of each behaviour in [first, last), all of one class; counts the gone in `dead`.
using UpdateRunFn = void (*)(UpdateSlot* first, UpdateSlot* last, std::size_t& dead);

/// Something attached to a scene object: an engine component (image, button, …) or a
/// behaviour. Owned by its object; destroyed with it.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    SceneObject& Owner() const { return *owner_; }
    bool HasOwner() const { return owner_ != nullptr; }
    /// The owner's position entry (see Placement): what a behaviour moving its object every
    /// frame reads and writes, without loading the object.
    Placement& OwnerPlacement() const { return *ownerPlacement_; }
    /// The registered type of this component (name, fields, operations).
    virtual const TypeInfo& Type() const = 0;
    /// Which per-frame moments (FrameHook bits) a behaviour has code for; FS_COMPONENT_TYPE
    /// answers from the class.
    virtual unsigned FrameHooks() const { return ~0u; }
    /// What runs the Updates of a row of behaviours of this final class without a virtual call
    /// each; null: each is called through its class's table. FS_COMPONENT_TYPE answers.
    virtual UpdateRunFn UpdateRunner() const { return nullptr; }

protected:
    friend class SceneObject;
    /// Called once the component sits on its object (also after a copy).
    virtual void OnAttached() {}
    /// Called when its object becomes active in a loaded scene.
    virtual void OnActivated() {}
    /// Per-frame work of an engine component (fades, animation, particles, sound); returns
    /// whether it needs further frames. Runs only after StepEveryFrame() asked for it.
    virtual bool StepFrame(float /*gameDt*/, float /*realDt*/) { return false; }
    /// Seconds of real time until StepFrame has something to do that one longer step in place
    /// of many would miss (a sound's end); 0: it needs every frame.
    virtual double StepDue() const { return 0; }
    /// Asks the engine to run StepFrame from the next frame on until it returns false.
    void StepEveryFrame();

private:
    friend class Engine;
    SceneObject* owner_ = nullptr;
    Placement* ownerPlacement_ = nullptr;
    bool stepping_ : 1 = false;
    bool framesDeferred_ : 1 = false;  // asked for frames while built off the main thread
};

class Behaviour;

/// The part of an object's transform that a frame's moves read and write: its local position,
/// its parent and whether its world values are cached. Each object's sits in one table by
/// object slot, so that objects made together are neighbours there and a loop moving many of
/// them reads and writes a few dense lines instead of one line of each object.
class alignas(32) Placement {
public:
    /// The object's, while it lives.
    SceneObject& Owner() const;
    /// Whether the object with this generation (Object::Generation) still holds this
    /// placement: the same answer as a Ref to it gives, from the placement's own line.
    bool HeldBy(std::uint32_t generation) const { return life_.load(std::memory_order_relaxed) == generation; }
    Vec3 LocalPosition() const { return localPosition_; }
    SceneObject* Parent() const { return parent_; }
    /// The parent's placement when the parent is a root without scale or rotation, whose local
    /// position is then all there is between world and local positions here; else null.
    const Placement* PlainRootParent() const;
    /// The same as the object's SetLocalPosition and SetPosition.
    void SetLocalPosition(Vec3 p);
    /// SetLocalPosition with y and z as they are: what a move along x alone writes.
    void SetLocalX(float x);
    void SetPosition(Vec3 world);

private:
    friend class SceneObject;
    SceneObject* parent_ = nullptr;
    Vec3 localPosition_{};
    bool unitScale_ = true;
    bool identityRotation_ = true;
    bool plain_ = true;  // both of the above
    bool worldStale_ = true;
    // The generation of the object holding it, 0 (no object's) once it is gone. Atomic: a slot
    // given back may be taken by an object made on another thread while a tween still tests it.
    std::atomic<std::uint32_t> life_{0};
    std::uint32_t slot_ = 0;
};

/// A named node of the scene graph. Owned by its parent, or by its scene when it is a root.
/// Positions are in world units; rotation is a unit quaternion; scale is local.
class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "GameObject");
    SceneObject(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }

    // Activity. An object is active in the hierarchy when it and every ancestor are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    /// Sets the own flag; behaviours that become (in)active run their enable (disable) step
    /// at once, before this call returns.
    void SetActive(bool active);

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    /// The scene that holds this object (through its root), or null while it is detached.
    Scene* OwnerScene() const;
    SceneObject& Root();
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(std::size_t index) const { return *children_[index]; }
    /// The direct child with this name, or null.
    SceneObject* FindChild(std::string_view name) const;
    /// Follows names joined by '/' down from this object.
    SceneObject* FindPath(std::string_view path);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsDescendantOf(const SceneObject& ancestor) const;
    /// Moves this object under `parent` (null: a root of its scene), appended as last child.
    /// With keepWorld the world position, rotation and (as far as possible) scale are kept.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    /// The path of names from the scene root, joined by '/'.
    std::string Path() const;

    // Transform. World values are kept until this object or one above it changes.
    Vec3 LocalPosition() const { return place_->localPosition_; }
    void SetLocalPosition(Vec3 p) { place_->SetLocalPosition(p); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        place_->unitScale_ = s == Vec3{1, 1, 1};
        place_->plain_ = place_->unitScale_ && place_->identityRotation_;
        Moved();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat r) {
        localRotation_ = r;
        place_->identityRotation_ = r.IsIdentity();
        place_->plain_ = place_->unitScale_ && place_->identityRotation_;
        Moved();
    }
    Vec3 Position() const { return World().position; }
    void SetPosition(Vec3 world) { place_->SetPosition(world); }
    Quat Rotation() const { return World().rotation; }
    void SetRotation(Quat world);
    /// Product of the local scales up the chain (ignores rotation, as engines do).
    Vec3 LossyScale() const { return World().scale; }
    Vec3 TransformPoint(Vec3 local) const {
        for (const SceneObject* o = this; o; o = o->parent_) local = o->FromLocal(local);
        return local;
    }
    Vec3 InverseTransformPoint(Vec3 world) const {
        // Inline for the usual shallow chains: a result passed back through memory stalls.
        if (!parent_) return ToLocal(world);
        if (!parent_->parent_) return ToLocal(parent_->ToLocal(world));
        return ToLocal(parent_->DeepInverseTransformPoint(world));
    }
    /// This object's entry in the table of positions.
    Placement& Placed() const { return *place_; }

    // Components.
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t i) const { return *components_[i]; }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->template GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    /// Attaches a new component; a behaviour on an active object runs its creation and
    /// enable steps before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    Component& Attach(std::unique_ptr<Component> component);
    /// Behaviours in component order (cached; used by message dispatch).
    const std::vector<Behaviour*>& Behaviours() const { return behaviours_; }

    // Survival across scene loads (applies to the root).
    bool KeptAcrossLoads() const { return keep_; }

private:
    friend class Scene;
    friend class Engine;
    friend class ObjectCopy;
    friend class DetachedBuild;
    friend class Behaviour;
    friend class Placement;

    void SetParentLink(SceneObject* parent) {
        parent_ = parent;
        place_->parent_ = parent;
    }
    void AddChild(std::unique_ptr<SceneObject> child, int index = -1);
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
    void NotifyActivation(bool nowActive);

    Vec3 DeepInverseTransformPoint(Vec3 world) const;
    // One level of the transform. The usual unit scale and no rotation stay inline; the rest
    // is out of line, where its vector shuffles cannot slow the plain case.
    Vec3 FromLocal(Vec3 p) const {
        const Placement& at = *place_;
        if (at.plain_) return {p.x + at.localPosition_.x, p.y + at.localPosition_.y, p.z + at.localPosition_.z};
        return FromLocalScaledOrRotated(p);
    }
    Vec3 ToLocal(Vec3 p) const {
        const Placement& at = *place_;
        if (at.plain_) return {p.x - at.localPosition_.x, p.y - at.localPosition_.y, p.z - at.localPosition_.z};
        return ToLocalScaledOrRotated(p);
    }
    Vec3 FromLocalScaledOrRotated(Vec3 p) const;
    Vec3 ToLocalScaledOrRotated(Vec3 p) const;

    struct WorldTransform {
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    };
    const WorldTransform& World() const {
        if (place_->worldStale_) UpdateWorld();
        return world_;
    }
    void UpdateWorld() const;
    // A stale object has stale descendants too, so marking stops where it finds one.
    void Moved() {
        if (!place_->worldStale_) MarkStale();
    }
    void MarkStale();
    /// The two halves of Attach: the component sits on this object, then its attach step
    /// runs (the loader sets its fields in between).
    Component& Place(std::unique_ptr<Component> component);
    void FinishAttach(Component& component);

    Placement* place_;  // never null; its parent is kept equal to parent_ (SetParentLink)
    SceneObject* parent_ = nullptr;
    Vec3 localScale_{1, 1, 1};
    Quat localRotation_{};
    mutable WorldTransform world_;
    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool keep_ = false;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Behaviour*> behaviours_;
};

inline void Placement::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    if (!worldStale_) Owner().MarkStale();
}

inline void Placement::SetLocalX(float x) {
    localPosition_.x = x;
    if (!worldStale_) Owner().MarkStale();
}

inline const Placement* Placement::PlainRootParent() const {
    if (!parent_) return nullptr;
    const Placement& p = *parent_->place_;
    return p.plain_ && !p.parent_ ? &p : nullptr;
}

inline void Placement::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

}  // namespace fs
