// Scene-loading figures, headless on the game's own scenes: the frames of a store on screen
// while another store loads asynchronously, a scene change through the loading screen counted
// in frames of game time, and the service bootstrap.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "analytics/analytics_handler.h"
#include "analytics/registration.h"
#include "framework/zintaro_game_manager.h"
#include "loading/loading_screen.h"
#include "loading/registration.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/storage/preferences.h"
#include "scenes/registration.h"

namespace fs {
namespace {

constexpr float kDt = 1.0f / 60;

void Setup() {
    game::RegisterSceneTypes();
    Tormeli::LoadingScreen::RegisterLoadingTypes();
    Tormeli::Analytics::Api::RegisterAnalyticsTypes();
    DebugLog::SetEcho(false);
    InstallPreferences(MakeMemoryPreferences());
}

double StepMicros(Engine& engine) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Step(kDt);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// The slowest frame of the Beach store on screen while Candy loads asynchronously, against the
// slowest of as many frames without a load; every frame of the load counts, the one that puts
// the new scene in place included.
void BM_FrameDuringAsyncStoreLoad(benchmark::State& state) {
    Setup();
    Engine engine;
    double worstWith = 0, worstWithout = 0, frames = 0, loads = 0, addFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Loader().LoadSceneNow("Beach");
        for (int i = 0; i < 30; ++i) engine.Step(kDt);
        int n = 0;
        state.ResumeTiming();
        auto handle = engine.Loader().LoadSceneAsync("Candy");
        double last = 0;
        while (!handle->IsDone()) {
            last = StepMicros(engine);
            worstWith = std::max(worstWith, last);
            ++n;
            std::this_thread::yield();
        }
        addFrames += last;  // the frame that put the new scene in place
        state.PauseTiming();
        if (handle->Failed() || engine.ActiveScene().Name() != "Candy") {
            state.SkipWithError("Candy did not load");
            return;
        }
        engine.Loader().LoadSceneNow("Beach");
        for (int i = 0; i < 30; ++i) engine.Step(kDt);
        for (int i = 0; i < std::max(n, 30); ++i) worstWithout = std::max(worstWithout, StepMicros(engine));
        frames += n;
        ++loads;
        state.ResumeTiming();
    }
    state.counters["worst_frame_with_load_us"] = worstWith;
    state.counters["worst_frame_without_us"] = worstWithout;
    state.counters["extra_ms"] = (worstWith - worstWithout) / 1000;
    state.counters["frames_per_load"] = frames / std::max(1.0, loads);
    state.counters["scene_in_place_frame_us"] = addFrames / std::max(1.0, loads);
}
BENCHMARK(BM_FrameDuringAsyncStoreLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

// Home to Beach through the loading screen with an interstitial asked for, headless with a fixed
// frame time: the frames it takes, against 1.0 s + the load's frames + 0.5 s + 0.5 s.
void BM_SceneChangeThroughLoadingScreen(benchmark::State& state) {
    Setup();
    Engine engine;
    engine.Loader().waitForParsing = true;  // the load takes the frame it is asked in, as headless runs do
    engine.Loader().LoadSceneNow("Splash");
    engine.Loader().LoadSceneNow("Home");
    engine.Step(kDt);
    auto* screen = Tormeli::LoadingScreen::Impl::LoadingScreen::Instance();
    if (!screen) {
        state.SkipWithError("no loading screen");
        return;
    }
    double frames = 0;
    for (auto _ : state) {
        screen->LoadSceneAndShowLoadingScreen("Beach", true);
        int n = 0;
        while (screen->IsLoading() && n < 10000) {
            engine.Step(kDt);
            ++n;
        }
        frames = n;
    }
    // 60 frames of wait (the load asked and done in the last), one to see it done, 30 + 30.
    state.counters["frames"] = frames;
    state.counters["expected_frames"] = 60 + 1 + 30 + 30;
    state.counters["game_seconds"] = frames * kDt;
}
BENCHMARK(BM_SceneChangeThroughLoadingScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first read of a service in a fresh engine builds all four.
void BM_Bootstrap(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            state.ResumeTiming();
            benchmark::DoNotOptimize(Tormeli::ZintaroGameManager::LoadingScreenHandler(engine));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Bootstrap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fs
