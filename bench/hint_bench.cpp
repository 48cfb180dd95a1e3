// What a looping hint costs in a window: the Beach store's billing counter with its hand
// showing the way from the notes to the cash machine, over and over, played at 60 frames a
// second in a real window (under a display, e.g. Xvfb with a screen of at least 2520×1080;
// skipped without one). The figure is the share of one core the whole process uses (its GL
// driver's threads included) over 5 s of frames, at three window sizes, with SDL's
// accelerated renderer (on Xvfb: Mesa's software GL) and with --software's renderer.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "loading/switch_scene_old.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/run/script.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/window.h"
#include "scenes/registration.h"

namespace {

// From the start of a Beach visit to the billing counter with its hand hint going.
constexpr const char* kToTheHint = R"(load Splash
frames 1
load Beach
frames 1
wait 2.1
drag Shop/Shelf/1 to Shop/Bag
drag Shop/Shelf/0 to Shop/Bag
click Shop/BillingBtn
wait 2.1
expect-active Shop/Billing true
wait 2.1
expect-active Shop/Billing/Hand true
)";

double cpuSeconds() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return s(r.ru_utime) + s(r.ru_stime);
}

void BM_LoopingHintInAWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    fs::DebugLog::SetEcho(false);
    fs::game::RegisterSceneTypes();
    fs::sdl::Window window;
    std::string why;
    if (!window.Open({.width = static_cast<int>(state.range(0)),
                      .height = static_cast<int>(state.range(1)),
                      .vsync = false,
                      .software = state.range(2) != 0},
                     &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    auto owned = std::make_unique<fs::sdl::DesktopServices>(false);
    auto& services = *owned;
    fs::Engine engine(std::move(owned));
    services.SetPictures(engine, &window);
    window.Pump(engine, false);
    fs::HeadlessRunner runner(engine);
    if (const auto played = fs::RunScript(runner, kToTheHint, "hint"); !played.passed) {
        state.SkipWithError(played.message.c_str());
        return;
    }
    constexpr int kFrames = 300;
    constexpr auto kFrame = std::chrono::microseconds(16667);
    double share = 0, drawnMs = 0;
    for (auto _ : state) {
        const double cpu0 = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        auto due = start;
        for (int i = 0; i < kFrames; ++i) {
            engine.Step(1.0f / 60);
            window.Pump(engine, false);
            window.Present(engine);
            due += kFrame;
            std::this_thread::sleep_until(due);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = cpuSeconds() - cpu0;
        share = cpu / wall;
        drawnMs = cpu / kFrames * 1000;
        state.SetIterationTime(wall);
    }
    state.counters["core_percent"] = share * 100;
    state.counters["cpu_per_frame_ms"] = drawnMs;
    state.SetLabel(window.RendererName());
}
BENCHMARK(BM_LoopingHintInAWindow)
    ->ArgNames({"w", "h", "software"})
    ->Args({1024, 768, 0})
    ->Args({1280, 720, 0})
    ->Args({2520, 1080, 0})
    ->Args({1024, 768, 1})
    ->Args({1280, 720, 1})
    ->Args({2520, 1080, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
