#include "registration.h"

#include "demo.h"
#include "platform/core/components.h"
#include "platform/tween/tweener.h"
#include "scenes/registration.h"

namespace fs {

void RegisterGameTypes() {
    RegisterEngineTypes();
    RegisterTweenTypes();
    demo::RegisterDemoTypes();
    game::RegisterSceneTypes();
    // Each game folder adds one line here for its own registration function.
}

}  // namespace fs
