// The frame workload's scene grown to 10k, 100k and 1M objects: one root holding every object,
// a tenth of them moving and a tenth tweened, as bench/workload_scene.py writes it.
//
// BM_LoadWorkloadScene/N reads and builds the scene from its text and puts it in place (the
// time per object stays the same while loading is linear: items_per_second is objects a
// second). BM_ProgramPlaysWorkloadScene/N/F runs the headless program on such a scene file,
// start to quit: it reads, builds and plays F frames, with the scene limits raised by option
// where the scene is over the defaults.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweener.h"
#include "scene_build.h"

extern char** environ;

namespace fs {
namespace {

// The text bench/workload_scene.py writes for `objects` objects (one line per child).
std::string workloadSceneOf(int objects) {
    std::string s = R"({"name":"Big","objects":[{"name":"Crowd","children":[)";
    s.reserve(static_cast<std::size_t>(objects) * 70);
    char buf[64];
    for (int i = 1; i < objects; ++i) {
        if (i > 1) s += ",\n";
        s += R"({"name":"Item)" + std::to_string(i) + R"(","position":[)";
        std::snprintf(buf, sizeof buf, "%g,%g", (i % 40) * 0.5 - 10, (i / 40) * 0.5 - 6);
        s += buf;
        s += "]";
        if (i % 10 == 1)
            s += R"(,"components":[{"type":"Mover","speed":0.1,"min":-10,"max":10}])";
        else if (i % 10 == 6)
            s +=
                R"(,"components":[{"type":"Tweener","kind":"Move","to":[5,0,0],"relative":true,"duration":2,"loop":"Loop"}])";
        s += "}";
    }
    return s + "]}]}\n";
}

void roomFor(Engine& engine, std::size_t objects, std::size_t bytes) {
    engine.Loader().limits.maxObjects = objects + 10;
    engine.Loader().limits.maxFileBytes = bytes + 1;
}

void BM_LoadWorkloadScene(benchmark::State& state) {
    DebugLog::SetEcho(false);
    RegisterTweenTypes();
    const int objects = static_cast<int>(state.range(0));
    const std::string text = workloadSceneOf(objects);
    Engine engine;
    roomFor(engine, static_cast<std::size_t>(objects), text.size());
    BuildEachIteration(state, engine, text);
    state.SetItemsProcessed(state.iterations() * objects);
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(objects) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadWorkloadScene)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

/// An assets folder with the scene Big of `objects` objects, made once a process and size.
const std::filesystem::path& assetsWith(int objects, std::size_t& bytes) {
    static std::filesystem::path folder;
    static int made = 0;
    static std::size_t size = 0;
    if (made != objects) {
        folder = std::filesystem::temp_directory_path() / ("fs-scale-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "scenes");
        const std::string text = workloadSceneOf(objects);
        std::ofstream(folder / "scenes" / "Big.json", std::ios::binary) << text;
        size = text.size();
        made = objects;
        static const struct Cleanup {
            ~Cleanup() {
                std::error_code ec;
                std::filesystem::remove_all(folder, ec);
            }
        } cleanup;
    }
    bytes = size;
    return folder;
}

void BM_ProgramPlaysWorkloadScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    const std::string assets = assetsWith(objects, bytes).string();
    std::vector<std::string> args{FS_PROGRAM, "--headless", "--prefs", ":memory:", "--assets",
                                  assets,     "--scene",    "Big",     "--frames", std::to_string(state.range(1))};
    if (static_cast<std::size_t>(objects) > 200000) {
        args.insert(args.end(), {"--max-scene-objects", std::to_string(objects)});
    }
    if (bytes > (16u << 20)) args.insert(args.end(), {"--max-scene-bytes", std::to_string(bytes)});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    double cpu = 0;
    for (auto _ : state) {
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        rusage r{};
        if (spawned != 0 || wait4(pid, &status, 0, &r) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not play the scene");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpu = seconds(r.ru_utime) + seconds(r.ru_stime);
    }
    state.counters["cpu_ms"] = cpu * 1000;
}
BENCHMARK(BM_ProgramPlaysWorkloadScene)
    ->Args({100000, 1})
    ->Args({1000000, 60})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fs
