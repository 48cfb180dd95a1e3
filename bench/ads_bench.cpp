// The ads SDK stand-in: an event handed from the SDK's thread to the main thread and raised
// there (about 167 a frame, 10,000 a second at 60 frames a second), with the allocations per
// event; and a store frame with a banner and the test overlay drawn with the software
// renderer at 1280×720.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ads/mediation_handler.h"
#include "platform/adsdk/mobile_ads.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/offscreen.h"
#include "scenes/registration.h"

namespace {
std::atomic<long long> allocations{0};
}

// The counting operator new below hands out malloc's memory, which its delete frees; GCC
// cannot see that the two are replaced together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr std::uint32_t kPerFrame = 10000 / 60;

void BM_AdEventHandOverAndDelivery(benchmark::State& state) {
    fs::DebugLog::SetEcho(false);
    fs::Engine engine;
    fs::adsdk::MobileAds& sdk = engine.System<fs::adsdk::MobileAds>();
    sdk.SetTiming(fs::adsdk::Timing::Wall);
    auto ad = sdk.CreateInterstitialAd("bench");
    std::uint64_t seen = 0;
    ad->OnAdLoaded.Subscribe([&] { ++seen; });
    const auto frame = [&](std::uint64_t until) {
        sdk.FloodFromSdkThread(*ad, kPerFrame);
        while (seen < until) engine.Step(1.0f / 60);
    };
    for (int i = 0; i < 20; ++i) frame(seen + kPerFrame);  // storage grows to its steady size
    const long long before = allocations.load();
    std::uint64_t events = 0;
    for (auto _ : state) {
        frame(seen + kPerFrame);
        events += kPerFrame;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(events));
    state.counters["allocs_per_event"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(std::max<std::uint64_t>(events, 1));
}
BENCHMARK(BM_AdEventHandOverAndDelivery)->Unit(benchmark::kMicrosecond);

/// A store two and a half seconds into a visit with the bottom banner and the test overlay
/// over it, stepped and drawn every iteration with the software renderer.
void BM_StoreFrameWithBannerAndOverlay1280x720(benchmark::State& state) {
    fs::DebugLog::SetEcho(false);
    fs::game::RegisterSceneTypes();
    fs::Engine engine(std::make_unique<fs::sdl::DesktopServices>(false));
    engine.SetScreenSize({1280, 720});
    if (!engine.Loader().LoadSceneNow("AdsTest") || !engine.Loader().LoadSceneNow("Beach")) {
        state.SkipWithError("the AdsTest or Beach scene did not load");
        return;
    }
    for (int i = 0; i < 150; ++i) engine.Step(1.0f / 60);
    if (engine.System<fs::adsdk::MobileAds>().VisibleBanners().empty()) {
        state.SkipWithError("no banner on the screen");
        return;
    }
    fs::sdl::Offscreen target(1280, 720);
    target.Draw(engine);
    for (auto _ : state) {
        engine.Step(1.0f / 60);
        target.Draw(engine);
        benchmark::ClobberMemory();
    }
    state.counters["gui"] = target.Renderer().LastCounts().gui;
}
BENCHMARK(BM_StoreFrameWithBannerAndOverlay1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
