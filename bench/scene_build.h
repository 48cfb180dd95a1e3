#pragma once
// The timed part of a scene-load benchmark: each iteration builds the scene text and makes it the
// engine's scene; dropping the last one (an empty scene in its place) is not timed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/scene.h"

namespace fs {

inline void BuildEachIteration(benchmark::State& state, Engine& engine, const std::string& text) {
    for (auto _ : state) {
        auto built = engine.Loader().Build(text, "scenes/Big.json", "Big");
        if (!built) {
            state.SkipWithError(built.errors.empty() ? "scene did not build" : built.errors.front().c_str());
            break;
        }
        engine.AddScene(std::move(built.scene), false);
        state.PauseTiming();
        engine.AddScene(std::make_unique<Scene>("Empty", -1), false);
        state.ResumeTiming();
    }
}

}  // namespace fs
