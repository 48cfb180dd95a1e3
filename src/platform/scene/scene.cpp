/*
 * Owns the root objects of a scene in an ordered list. Adding a root takes ownership, clears its
 * parent link and points it at this scene; removing one clears the scene link and hands ownership
 * back to the caller.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <iterator>

namespace fs {

Scene::~Scene() = default;

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->Name() == name) return r.get();
    return nullptr;
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object, int index) {
    object->SetParentLink(nullptr);
    object->scene_ = this;
    SceneObject& ref = *object;
    // An index equal to the size also appends, through insert; a negative or larger one would be
    // out of range there.
    if (index < 0 || index > static_cast<int>(roots_.size()))
        roots_.push_back(std::move(object));
    else
        roots_.insert(roots_.begin() + index, std::move(object));
    return ref;
}

void Scene::AddRoots(std::vector<std::unique_ptr<SceneObject>> objects) {
    // Links are set first, because the moves below leave these pointers empty.
    for (auto& o : objects) {
        o->SetParentLink(nullptr);
        o->scene_ = this;
    }
    if (roots_.empty())
        roots_ = std::move(objects);
    else
        roots_.insert(roots_.end(), std::make_move_iterator(objects.begin()), std::make_move_iterator(objects.end()));
}

std::unique_ptr<SceneObject> Scene::RemoveRoot(SceneObject& object) {
    // From the back: a scene is torn down from its last root, which is then found at once.
    auto rit = std::find_if(roots_.rbegin(), roots_.rend(), [&](auto& r) { return r.get() == &object; });
    if (rit == roots_.rend()) return nullptr;
    // A reverse iterator's base lies one past its element, so stepping back gives the forward
    // position that erase needs.
    auto it = std::prev(rit.base());
    auto owned = std::move(*it);
    roots_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

int Scene::RootIndex(const SceneObject& object) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == &object) return static_cast<int>(i);
    return -1;
}

}  // namespace fs
