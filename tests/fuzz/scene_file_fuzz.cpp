// libFuzzer target: any bytes as a scene file must give a scene or errors, never a crash;
// a scene that loads runs a few frames of the game's own behaviours.
// Build and run: tests/fuzz/run.sh [seconds]

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "scenes/registration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (fs::DebugLog::SetEcho(false), fs::game::RegisterSceneTypes(), true);
    (void)ready;
    fs::Engine engine;
    engine.Loader().limits.maxFileBytes = 1 << 17;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The scene is named as the file names itself, so that the game's own scenes (the seeds)
    // load and run rather than stop at their name.
    std::string name = "Fuzz";
    if (const auto doc = nlohmann::json::parse(text, nullptr, false); doc.is_object())
        if (auto n = doc.find("name"); n != doc.end() && n->is_string()) name = n->get<std::string>();
    auto built = engine.Loader().Build(text, "scenes/" + name + ".json", name);
    if (built) {
        engine.AddScene(std::move(built.scene), false);
        for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
    }
    fs::DebugLog::Clear();
    return 0;
}
