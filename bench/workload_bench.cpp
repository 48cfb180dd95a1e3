// The frame workload: 1,000 objects, 100 moving 0.1 units a frame and turning at x = ±10,
// 100 running 2 s linear moves to x + 5 that start again when done. Built in code, loaded
// from bench/assets/scenes/Workload.json (bench/workload_scene.py writes it), and a bare
// loop doing the same work on plain arrays, in one run so their ratio can be read.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/mover.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweener.h"
#include "workload.h"

namespace fs {
namespace {

std::string workloadFile() {
    std::ifstream in(FS_BENCH_ASSETS "/scenes/Workload.json");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void BM_WorkloadFrameBuiltInCode(benchmark::State& state) {
    DebugLog::SetEcho(false);
    Engine engine;
    buildInCode(engine);
    engine.Step(kDt);
    for (auto _ : state) engine.Step(kDt);
    state.counters["tweens"] = Tweens::Count(engine);
}
BENCHMARK(BM_WorkloadFrameBuiltInCode)->Unit(benchmark::kMicrosecond);

void BM_WorkloadFrameFromSceneFile(benchmark::State& state) {
    DebugLog::SetEcho(false);
    RegisterTweenTypes();
    Engine engine;
    auto built = engine.Loader().Build(workloadFile(), "scenes/Workload.json", "Workload");
    if (!built) {
        state.SkipWithError("the workload scene did not build (run bench/workload_scene.py)");
        return;
    }
    engine.AddScene(std::move(built.scene), false);
    engine.Step(kDt);  // the tweeners start theirs
    engine.Step(kDt);
    for (auto _ : state) engine.Step(kDt);
    state.counters["tweens"] = Tweens::Count(engine);
}
BENCHMARK(BM_WorkloadFrameFromSceneFile)->Unit(benchmark::kMicrosecond);

void BM_WorkloadLoadSceneFile(benchmark::State& state) {
    DebugLog::SetEcho(false);
    RegisterTweenTypes();
    Engine engine;
    const std::string text = workloadFile();
    for (auto _ : state) {
        auto built = engine.Loader().Build(text, "scenes/Workload.json", "Workload");
        if (!built) state.SkipWithError("the workload scene did not build");
        benchmark::DoNotOptimize(built.scene);
    }
}
BENCHMARK(BM_WorkloadLoadSceneFile)->Unit(benchmark::kMillisecond);

// The same work without an engine: positions in an array, movers and tweens as plain records.
void BM_WorkloadFrameBareLoop(benchmark::State& state) {
    std::vector<Vec3> positions(kObjects);
    struct Moving {
        int index;
        float speed;
    };
    struct Tweening {
        int index;
        float from, to;
        double elapsed;
    };
    std::vector<Moving> movers;
    std::vector<Tweening> tweening;
    for (int i = 1; i < kObjects; ++i) {
        positions[i] = placeOf(i);
        if (moves(i)) movers.push_back({i, 0.1f});
        if (tweens(i)) tweening.push_back({i, positions[i].x, positions[i].x + 5, 0});
    }
    for (auto _ : state) {
        for (auto& m : movers) {
            float& x = positions[m.index].x;
            x += m.speed;
            if (x > 10) m.speed = -std::abs(m.speed);
            if (x < -10) m.speed = std::abs(m.speed);
        }
        for (auto& t : tweening) {
            t.elapsed += kDt;
            if (t.elapsed >= 2) t.elapsed = std::fmod(t.elapsed, 2.0);
            const float f = static_cast<float>(t.elapsed / 2);
            positions[t.index].x = t.from + (t.to - t.from) * f;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(positions.data());
}
BENCHMARK(BM_WorkloadFrameBareLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fs
