// Store figures: a frame of a store scene while an item is dragged, and loading a store scene
// from its files. Both headless, on the game's own scene data.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/components.h"
#include "platform/storage/preferences.h"
#include "scenes/registration.h"

namespace fs {
namespace {

constexpr float kDt = 1.0f / 60;

Vec2 ScreenOf(Engine& engine, const SceneObject& o) {
    const Vec3 s = engine.Find("Main Camera")->GetComponent<Camera>()->WorldToScreenPoint(o.Position());
    return {s.x, s.y};
}

void BM_StoreFrameDuringDrag(benchmark::State& state) {
    game::RegisterSceneTypes();
    DebugLog::SetEcho(false);
    InstallPreferences(MakeMemoryPreferences());
    Engine engine;
    if (!engine.Loader().LoadSceneNow("Beach")) {
        state.SkipWithError("the Beach scene did not load");
        return;
    }
    for (int i = 0; i < 150; ++i) engine.Step(kDt);  // the customer is at the counter
    SceneObject* item = engine.Find("Shop/Shelf/3");
    const Vec2 from = ScreenOf(engine, *item);
    engine.Input().PointerDown(from);
    engine.Step(kDt);
    engine.Input().PointerMove(from + Vec2{30, -30});
    engine.Step(kDt);  // the drag has begun
    float t = 0;
    for (auto _ : state) {
        t += 1;
        engine.Input().PointerMove(from + Vec2{30 + std::fmod(t, 200.0f), -30 - std::fmod(t, 120.0f)});
        engine.Step(kDt);
    }
    if (item->Parent()->Name() != "DragLayer") state.SkipWithError("the item was not being dragged");
}
BENCHMARK(BM_StoreFrameDuringDrag);

void BM_LoadStoreScene(benchmark::State& state) {
    game::RegisterSceneTypes();
    DebugLog::SetEcho(false);
    InstallPreferences(MakeMemoryPreferences());
    Engine engine;
    for (auto _ : state) {
        if (!engine.Loader().LoadSceneNow("Beach")) {
            state.SkipWithError("the Beach scene did not load");
            return;
        }
    }
}
BENCHMARK(BM_LoadStoreScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fs
