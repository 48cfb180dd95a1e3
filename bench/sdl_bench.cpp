// The desktop front end: a drawn frame of a store with the software renderer at 1280×720, the
// dress-up's model drawn from her SVG at 2520×1080 (and what her pictures hold), and the time from opening the window to the first frame on screen (under a display, e.g.
// Xvfb; skipped without one). Peak memory of the window playing a visit: bench/sdl_memory.sh.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "loading/switch_scene_old.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/render/draw_list.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/window.h"
#include "platform/storage/preferences.h"
#include "scenes/registration.h"
#include "support/preference_keys.h"

namespace {

void registerTypes() {
    fs::DebugLog::SetEcho(false);
    fs::game::RegisterSceneTypes();
}

/// Peak resident memory of this process so far, MiB.
double peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kib = 0;
    while (status >> key)
        if (key == "VmHWM:") {
            status >> kib;
            break;
        }
    return static_cast<double>(kib) / 1024;
}

/// A store two and a half seconds into a visit (the customer at the counter, an item on its
/// way), stepped and drawn every iteration with the software renderer.
void BM_StoreFrameSoftware1280x720(benchmark::State& state) {
    registerTypes();
    fs::Engine engine(std::make_unique<fs::sdl::DesktopServices>(false));
    engine.SetScreenSize({1280, 720});
    if (!engine.Loader().LoadSceneNow("Beach")) {
        state.SkipWithError("the Beach scene did not load");
        return;
    }
    for (int i = 0; i < 150; ++i) engine.Step(1.0f / 60);
    fs::sdl::Offscreen target(1280, 720);
    target.Draw(engine);  // sprites and texts become textures once
    for (auto _ : state) {
        engine.Step(1.0f / 60);
        target.Draw(engine);
        benchmark::ClobberMemory();
    }
    const auto& counts = target.Renderer().LastCounts();
    state.counters["images"] = counts.images;
    state.counters["texts"] = counts.texts;
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_StoreFrameSoftware1280x720)->Unit(benchmark::kMillisecond);

/// The dress-up at 21:9, her pictures drawn from SVG at the size they show: the first frame
/// draws them (librsvg), each later one copies them; vector_MiB is what they hold.
void BM_DressUpFrameSoftware2520x1080(benchmark::State& state) {
    registerTypes();
    fs::Engine engine(std::make_unique<fs::sdl::DesktopServices>(false));
    engine.SetScreenSize({2520, 1080});
    fs::game::PrefKeys::ModelSkinTone.Set(2);  // her look chosen: no chooser over her
    if (!engine.Loader().LoadSceneNow("DressUp")) {
        state.SkipWithError("the DressUp scene did not load");
        return;
    }
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);
    fs::sdl::Offscreen target(2520, 1080);
    const auto first = std::chrono::steady_clock::now();
    target.Draw(engine);
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    for (auto _ : state) {
        engine.Step(1.0f / 60);
        target.Draw(engine);
        benchmark::ClobberMemory();
    }
    const auto& counts = target.Renderer().LastCounts();
    state.counters["first_frame_ms"] = firstMs;
    state.counters["vector_MiB"] = static_cast<double>(counts.vectorPixels) * 4 / (1024 * 1024);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_DressUpFrameSoftware2520x1080)->Unit(benchmark::kMillisecond);

/// Building the draw list alone, for the same frame.
void BM_StoreDrawList(benchmark::State& state) {
    registerTypes();
    fs::Engine engine;
    if (!engine.Loader().LoadSceneNow("Beach")) {
        state.SkipWithError("the Beach scene did not load");
        return;
    }
    for (int i = 0; i < 150; ++i) engine.Step(1.0f / 60);
    fs::DrawList list;
    for (auto _ : state) {
        fs::BuildDrawList(engine, {1280, 720}, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_StoreDrawList)->Unit(benchmark::kMicrosecond);

/// Starting SDL's video part, opening the window, loading Home and putting its first frame on
/// screen. The first run also opens the fonts and the graphics driver, as the program's start
/// does; later runs find them loaded.
void BM_WindowToFirstFrameOfHome(benchmark::State& state) {
    registerTypes();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            fs::sdl::Window window;
            std::string why;
            if (!window.Open({}, &why)) {
                state.SkipWithError(why.c_str());
                return;
            }
            fs::Engine engine(std::make_unique<fs::sdl::DesktopServices>(false));
            window.Pump(engine, false);
            engine.Loader().LoadSceneNow("Home");
            window.Present(engine);
            const auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        }
    }
}
BENCHMARK(BM_WindowToFirstFrameOfHome)
    ->Name("BM_WindowToFirstFrameOfHome/cold")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowToFirstFrameOfHome)
    ->Name("BM_WindowToFirstFrameOfHome/warm")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
