// Loading and unloading a scene file of 1k to 1M objects: the time per object stays the same
// when both are linear in the file (items_per_second is objects per second).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/scene.h"
#include "scene_build.h"

namespace fs {
namespace {

// `count` objects: empty roots, and every tenth a parent of one child, as a flat list.
std::string flatSceneOf(int count) {
    std::string s = R"({"name": "Big", "objects": [)";
    s.reserve(static_cast<std::size_t>(count) * 40);
    for (int i = 0; i < count; ++i) {
        if (i) s += ",";
        if (i % 10 == 9) {
            s += R"({"name": "p)" + std::to_string(i) + R"(", "children": [{"name": "c"}]})";
            ++i;
        } else {
            s += R"({"name": "o)" + std::to_string(i) + R"("})";
        }
    }
    return s + "]}";
}

void roomFor(Engine& engine, int count) {
    engine.Loader().limits.maxObjects = static_cast<std::size_t>(count) + 10;
    engine.Loader().limits.maxFileBytes = 256u << 20;
}

void BM_LoadSceneFile(benchmark::State& state) {
    DebugLog::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    roomFor(engine, count);
    const std::string text = flatSceneOf(count);
    BuildEachIteration(state, engine, text);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadSceneFile)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

void BM_UnloadScene(benchmark::State& state) {
    DebugLog::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    roomFor(engine, count);
    const std::string text = flatSceneOf(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto built = engine.Loader().Build(text, "scenes/Big.json", "Big");
        if (!built) {
            state.SkipWithError("scene did not build");
            break;
        }
        engine.AddScene(std::move(built.scene), false);
        state.ResumeTiming();
        engine.AddScene(std::make_unique<Scene>("Empty", -1), false);  // a scene change tears it down
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UnloadScene)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fs
