#pragma once
// Building hierarchies: copying objects with their components, and pointing references that
// lead into a copied hierarchy at the copies.

#include <memory>
#include <unordered_map>

#include "platform/base/object.h"
#include "platform/scene/scene_object.h"

namespace fs {

/// Originals to copies, for objects and components.
struct RefMap {
    std::unordered_map<const Object*, Object*> map;
    void Add(const Object& from, Object& to) { map[&from] = &to; }
    template <class T>
    void Apply(Ref<T>& ref) const {
        if (!ref.Raw()) return;
        auto it = map.find(static_cast<const Object*>(ref.Raw()));
        if (it != map.end()) ref.Reset(static_cast<T*>(it->second));
    }
};

class SceneBuilder {
public:
    /// A detached deep copy of `original` (children, components, behaviours), recorded in map.
    static std::unique_ptr<SceneObject> Clone(const SceneObject& original, RefMap& map);
    /// Points every reference of the components under `root` that map knows at its copy.
    static void Remap(SceneObject& root, const RefMap& map);
    /// Adds `child` under `parent` (both detached or in a scene; nothing runs).
    static void AddChild(SceneObject& parent, std::unique_ptr<SceneObject> child) { parent.AddChild(std::move(child)); }
    /// Puts `component` on `o` without its attach step, so that its fields can be set first.
    static Component& Place(SceneObject& o, std::unique_ptr<Component> component) {
        return o.Place(std::move(component));
    }
    /// The attach step of a component put on its object with Place.
    static void FinishAttach(Component& component) { component.Owner().FinishAttach(component); }
    /// Sets the own active flag of an object that is not in a scene yet (nothing runs).
    static void SetActiveSilently(SceneObject& o, bool active) { o.activeSelf_ = active; }
};

}  // namespace fs
