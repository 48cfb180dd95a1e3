#pragma once
// Copying objects with their components and children, and pointing the references that lead
// into a copied hierarchy at the copies.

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

class ObjectCopy {
public:
    /// A detached deep copy of `original` (children, components, behaviours), recorded in map.
    static std::unique_ptr<SceneObject> Clone(const SceneObject& original, RefMap& map);
    /// Points every reference of the components under `root` that map knows at its copy.
    static void Remap(SceneObject& root, const RefMap& map);
};

}  // namespace fs
