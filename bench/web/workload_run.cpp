// The frame workload (bench/workload.h) timed by a plain clock, the same program natively and
// as WebAssembly, so that bench/web/workload.mjs can run both in one run and give the ratio.
// Prints one line: "workload frame: N us (F frames)".

#include <chrono>
#include <cstdio>

#include "platform/base/log.h"
#include "workload.h"

int main() {
    using namespace fs;
    DebugLog::SetEcho(false);
    Engine engine;
    buildInCode(engine);
    for (int i = 0; i < 600; ++i) engine.Step(kDt);  // warmed up: every tween running
    constexpr int kFrames = 20000;
    double best = 1e9;
    // The best of five rounds: a busy machine only ever slows a round down.
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) engine.Step(kDt);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (us / kFrames < best) best = us / kFrames;
    }
    std::printf("workload frame: %.3f us (%d frames, best of 5 rounds)\n", best, kFrames);
    return 0;
}
