// libFuzzer target: any bytes as a scene file must give a scene or errors, never a crash;
// a scene that loads runs a few frames of the game's own behaviours.
// Build and run: tests/fuzz/run.sh [seconds]

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "scenes/registration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (fs::DebugLog::SetEcho(false), fs::game::RegisterSceneTypes(), true);
    (void)ready;
    fs::Engine engine;
    engine.Loader().limits.maxFileBytes = 1 << 16;
    auto built =
        engine.Loader().Build(std::string_view(reinterpret_cast<const char*>(data), size), "scenes/Fuzz.json", "Fuzz");
    if (built) {
        engine.AddScene(std::move(built.scene), false);
        for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
    }
    fs::DebugLog::Clear();
    return 0;
}
