/*
 * Joins both registration lists, so each program makes a single call.
 */
#include "registration.h"

#include "demo.h"
#include "scenes/registration.h"

namespace fs {

void RegisterGameTypes() {
    game::RegisterSceneTypes();
    demo::RegisterDemoTypes();
}

}  // namespace fs
