// libFuzzer target: any bytes as a scene file must give a scene or errors, never a crash.
// Build and run: tests/fuzz/run.sh [seconds]

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (fs::DebugLog::SetEcho(false), true);
    (void)quiet;
    fs::Engine engine;
    engine.Loader().limits.maxFileBytes = 1 << 16;
    auto built = engine.Loader().Build(std::string_view(reinterpret_cast<const char*>(data), size), "scenes/Fuzz.json", "Fuzz");
    if (built) {
        engine.AddScene(std::move(built.scene), false);
        engine.Step(1.0f / 60);
    }
    fs::DebugLog::Clear();
    return 0;
}
