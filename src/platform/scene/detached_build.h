#pragma once
// Putting together objects that are in no scene yet (what the scene-file reader builds):
// children, components whose fields are set before they attach, active flags. Nothing runs.

#include <memory>

#include "platform/scene/scene_object.h"

namespace fs {

class DetachedBuild {
public:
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
