#include "platform/scene/world.h"

#include <stdexcept>

#include "platform/scene/scene_object.h"

namespace fs {
namespace {
World* current = nullptr;
thread_local bool buildingOffThread = false;
}  // namespace

OffThreadBuild::OffThreadBuild() { buildingOffThread = true; }
OffThreadBuild::~OffThreadBuild() { buildingOffThread = false; }
bool OffThreadBuild::Active() { return buildingOffThread; }

World::World() : previous_(current) { current = this; }

World::~World() { current = previous_; }

World& World::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool World::HasCurrent() { return current != nullptr; }

void Component::StepEveryFrame() {
    if (stepping_) return;
    if (buildingOffThread) {
        framesDeferred_ = true;
        return;
    }
    if (!World::HasCurrent()) return;
    stepping_ = true;
    World::Current().StepEveryFrame(*this);
}

}  // namespace fs
