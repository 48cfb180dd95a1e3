// Work handed to the main thread: posting a piece of work with its owner and running it.

#include <benchmark/benchmark.h>

#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace fs {
namespace {

// Post one owned piece of work (a lambda of 32 bytes) and run the queue, as a frame does.
void BM_PostAndRunOwnedWork(benchmark::State& state) {
    DebugLog::SetEcho(false);
    Engine engine;
    SceneObject& owner = engine.CreateObject("Owner");
    const WorkOwner who(owner);
    PostQueue queue;
    long sum = 0;
    long a = 1, b = 2, c = 3;
    queue.Post(who, [] {});  // the queue's storage, once
    queue.Run();
    for (auto _ : state) {
        queue.Post(who, [&sum, a, b, c] { sum += a + b + c; });
        queue.Run();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PostAndRunOwnedWork);

// The same through a PostTarget, as another thread posts (here from the benchmark's thread).
void BM_PostThroughTargetAndRun(benchmark::State& state) {
    DebugLog::SetEcho(false);
    Engine engine;
    const PostTarget target = engine.Target();
    long sum = 0;
    target.Post({}, [] {});
    engine.Step(0);
    for (auto _ : state) {
        target.Post({}, [&sum] { ++sum; });
        engine.Step(0);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PostThroughTargetAndRun);

}  // namespace
}  // namespace fs
