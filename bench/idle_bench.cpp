// What a game left sitting on Home costs in a window: the share of one core that the program
// `fashion-street-desktop` uses while its frames run (under a display, e.g. Xvfb; skipped
// without one). Two runs, of 60 and of 960 frames, are taken apart so that starting the program
// (SDL, the fonts, the first scene) is left out: CPU time over wall time of the 900 frames
// between them (15 s at 60 a second), everything the process used, its driver's threads included.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Used {
    double cpu = 0, wall = 0;  // seconds
    bool ok = false;
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

/// Runs the desktop program on Home for `frames` frames in a window.
Used runHome(int frames) {
    std::vector<std::string> args{FS_DESKTOP_PROGRAM,    "--scene", "Home", "--prefs", ":memory:", "--frames",
                                  std::to_string(frames)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Used u;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return u;
    int status = 0;
    rusage r{};
    if (wait4(pid, &status, 0, &r) != pid) return u;
    u.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    u.cpu = seconds(r.ru_utime) + seconds(r.ru_stime);
    u.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return u;
}

void BM_IdleHomeInAWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    double share = 0, frameMs = 0;
    for (auto _ : state) {
        const Used shortRun = runHome(60), longRun = runHome(960);
        if (!shortRun.ok || !longRun.ok) {
            state.SkipWithError("the program did not run Home in a window");
            return;
        }
        const double wall = longRun.wall - shortRun.wall;
        share = wall > 0 ? (longRun.cpu - shortRun.cpu) / wall : 0;
        frameMs = wall / 900 * 1000;
        state.SetIterationTime(wall);
    }
    state.counters["core_percent"] = share * 100;
    state.counters["frame_ms"] = frameMs;
}
BENCHMARK(BM_IdleHomeInAWindow)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
