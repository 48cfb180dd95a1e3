/*
 * Copies an object tree in two passes that share a RefMap. Clone builds the copies and records
 * each original with its copy; Remap then redirects references, and must wait until the whole tree
 * is cloned because a reference may lead to an object copied later.
 */
#include "platform/scene/object_copy.h"

#include "platform/scene/reflect.h"

namespace fs {

std::unique_ptr<SceneObject> ObjectCopy::Clone(const SceneObject& src, RefMap& map) {
    auto copy = std::make_unique<SceneObject>(src.Name());
    copy->SetTag(src.Tag());
    copy->activeSelf_ = src.activeSelf_;
    copy->SetLocalPosition(src.LocalPosition());
    copy->SetLocalRotation(src.LocalRotation());
    copy->SetLocalScale(src.LocalScale());
    map.Add(src, *copy);
    for (std::size_t i = 0; i < src.ComponentCount(); ++i) {
        const Component& c = src.ComponentAt(i);
        auto cc = c.Type().clone(c);
        map.Add(c, *cc);
        // Not yet in a scene: attaching runs nothing.
        copy->Attach(std::move(cc));
    }
    for (std::size_t i = 0; i < src.ChildCount(); ++i) copy->AddChild(Clone(src.Child(i), map));
    return copy;
}

void ObjectCopy::Remap(SceneObject& root, const RefMap& map) {
    for (std::size_t i = 0; i < root.ComponentCount(); ++i) {
        Component& c = root.ComponentAt(i);
        // Fields without a remap function are passed over, and references to objects outside the
        // map keep their target.
        for (auto& f : c.Type().fields)
            if (f.remap) f.remap(c, map);
    }
    for (std::size_t i = 0; i < root.ChildCount(); ++i) Remap(root.Child(i), map);
}

}  // namespace fs
