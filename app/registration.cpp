#include "registration.h"

#include "demo.h"
#include "platform/core/components.h"
#include "scenes/registration.h"

namespace fs {

void RegisterGameTypes() {
    RegisterEngineTypes();
    demo::RegisterDemoTypes();
    game::RegisterSceneTypes();
    // Each game folder adds one line here for its own registration function.
}

}  // namespace fs
