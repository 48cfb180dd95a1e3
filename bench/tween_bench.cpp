// Tween figures: one frame of 100 running tweens (against the same frame with none), and
// starting and stopping the tweens of one object.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/log.h"
#include "platform/data/registration.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

namespace fs {
namespace {

/// Receives the update messages of the value tweens, as a price counter or a progress bar would.
class TweenSink : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    float last = 0;
    int done = 0;
    void OnValue(float v) { last = v; }
    void OnDone() { ++done; }
    BOOST_DESCRIBE_CLASS(TweenSink, (Behaviour), (OnValue, OnDone), (), ())
};

// 100 objects and `tweens` tweens of the mix the scenes use: moves and scales, linear and
// spring, looping and ping-pong so that they keep running, every fourth a value tween sending
// its value to a behaviour each frame.
void BM_TweenFrame(benchmark::State& state) {
    RegisterType<TweenSink>("TweenSink");
    DebugLog::SetEcho(false);
    Engine engine;
    auto& sink = engine.CreateObject("Sink").AddComponent<TweenSink>();
    const int tweens = static_cast<int>(state.range(0));
    for (int i = 0; i < 100; ++i) {
        auto& o = engine.CreateObject("Item" + std::to_string(i));
        if (i >= tweens) continue;
        TweenRequest r{.owner = &o,
                       .to = {1, 2, 0},
                       .duration = 1.5f,
                       .ease = i % 3 ? Ease::Linear : Ease::Spring,
                       .loop = i % 2 ? LoopMode::Loop : LoopMode::PingPong};
        switch (i % 4) {
            case 0: r.kind = TweenKind::Move; break;
            case 1: r.kind = TweenKind::Scale; break;
            case 2:
                r.kind = TweenKind::Move;
                r.onComplete = {&sink.Owner(), "OnDone"};
                break;
            case 3:
                r.kind = TweenKind::Value;
                r.to = {100};
                r.onUpdate = {&sink.Owner(), "OnValue"};
                break;
        }
        Tweens::Start(r);
    }
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    benchmark::DoNotOptimize(sink.last);
    state.counters["tweens"] = Tweens::Count(engine);
}
BENCHMARK(BM_TweenFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

// What a hint hand costs to set going and to stop (HideHand): four tweens on one object among
// 100 running ones.
void BM_TweenStartFourAndStopAll(benchmark::State& state) {
    DebugLog::SetEcho(false);
    Engine engine;
    for (int i = 0; i < 100; ++i)
        Tweens::Start({.owner = &engine.CreateObject("Busy"), .to = {1, 1, 1}, .duration = 2, .loop = LoopMode::Loop});
    auto& hand = engine.CreateObject("Hand");
    unsigned n = 0;
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k)
            Tweens::Start(
                {.owner = &hand, .kind = TweenKind::Move, .to = {3, 0, 0}, .duration = 1, .loop = LoopMode::Loop});
        Tweens::StopAll(hand);
        // Stopped entries leave at the next frame; a frame every 256 rounds keeps the list as
        // short as a game's (its cost, about 1/256 of a frame, is in the figure).
        if (++n % 256 == 0) engine.Step(1.0f / 60);
    }
}
BENCHMARK(BM_TweenStartFourAndStopAll)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace fs
