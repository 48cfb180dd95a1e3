#include "registration.h"

#include "demo.h"
#include "platform/core/components.h"

namespace fs {

void RegisterGameTypes() {
    RegisterEngineTypes();
    demo::RegisterDemoTypes();
    // Each game folder adds one line here for its own registration function.
}

}  // namespace fs
