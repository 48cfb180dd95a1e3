#include "registration.h"

#include "demo.h"
#include "platform/core/components.h"
#include "scenes/dress_up.h"
#include "scenes/make_over.h"
#include "scenes/registration.h"
#include "scenes/spa.h"

namespace fs {

void RegisterGameTypes() {
    RegisterEngineTypes();
    demo::RegisterDemoTypes();
    game::RegisterSceneTypes();
    game::RegisterDressUpTypes();
    game::RegisterMakeOverTypes();
    game::RegisterSpaTypes();
    // Each game folder adds one line here for its own registration function.
}

}  // namespace fs
