#pragma once
// A loaded scene: a name, its index in the build list, and its root objects in order.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene_object.h"

namespace fs {

class World;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    std::size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(std::size_t i) const { return *roots_[i]; }
    SceneObject* FindRoot(std::string_view name) const;

    /// Takes ownership of `object` as the last root (or at `index`).
    SceneObject& AddRoot(std::unique_ptr<SceneObject> object, int index = -1);
    std::unique_ptr<SceneObject> RemoveRoot(SceneObject& object);
    /// Takes ownership of `objects` as the last roots, in order (a built scene's, in one move).
    void AddRoots(std::vector<std::unique_ptr<SceneObject>> objects);
    int RootIndex(const SceneObject& object) const;

    /// The world the scene is loaded in; null while it is being built, before it is added.
    World* GetWorld() const { return world_; }

private:
    friend class Engine;
    World* world_ = nullptr;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace fs
