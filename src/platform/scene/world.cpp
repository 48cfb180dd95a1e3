/*
 * Finds the world a scene object or component belongs to, falling back to the newest one
 * constructed, and hooks components onto its frame steps.
 */
#include "platform/scene/world.h"

#include <stdexcept>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace fs {
namespace {
World* current = nullptr;
thread_local bool buildingOffThread = false;
}  // namespace

OffThreadBuild::OffThreadBuild() { buildingOffThread = true; }
OffThreadBuild::~OffThreadBuild() { buildingOffThread = false; }
bool OffThreadBuild::Active() { return buildingOffThread; }

// Worlds nest like a stack: each remembers the one before it and the destructor puts that back, so
// they must be destroyed in reverse order of construction.
World::World() : previous_(current) { current = this; }

World::~World() { current = previous_; }

World& World::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool World::HasCurrent() { return current != nullptr; }

World* WorldOf(const SceneObject& object) {
    if (Scene* scene = object.OwnerScene())
        if (World* world = scene->GetWorld()) return world;
    return current;
}

World* WorldOf(const Component& component) { return component.HasOwner() ? WorldOf(component.Owner()) : current; }

World& TheWorld(const Component& component) {
    if (World* world = WorldOf(component)) return *world;
    return World::Current();
}

void Component::StepEveryFrame() {
    if (stepping_) return;
    // While this thread builds a detached scene only the wish is recorded; stepping_ stays false,
    // so a later call can still register the component.
    if (buildingOffThread) {
        framesDeferred_ = true;
        return;
    }
    World* world = WorldOf(*this);
    if (!world) return;
    stepping_ = true;
    world->StepEveryFrame(*this);
}

}  // namespace fs
