/*
 * Carries one run of the game from its options to its exit code. RunOn loads the script and lets
 * the caller choose a back end; RunProgram then starts a ProgramRun, moves it along and finishes
 * it. Frames come either from Step, on the fixed-step runner, or from Frame, called by a back end
 * that keeps its own time. What the run needs lives in ProgramRun::State, and Finish saves,
 * reports and settles the exit code.
 */
#include "platform/run/program.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/recording_services.h"
#include "platform/render/draw_list.h"
#include "platform/run/scene_names.h"
#include "platform/run/script.h"
#include "platform/run/script_play.h"
#include "platform/scene/assets.h"
#include "platform/scene/run_context.h"
#include "platform/storage/held_writes.h"
#include "platform/storage/preferences.h"
#include "platform/storage/sqlite_preferences.h"

namespace fs {
namespace {

std::string plural(std::size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

// On Linux /proc/self/exe is a link to the running executable; where it cannot be read, the
// current directory stands in.
std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : self.parent_path();
}

// A program in /usr/bin looks in /usr/share/fashion-street/assets. The folder counts only if it
// has a scenes folder inside; otherwise the answer is empty.
std::string InstalledAssetsFolder() {
    std::error_code ec;
    const auto installed = ProgramDirectory().parent_path() / "share" / "fashion-street" / "assets";
    return std::filesystem::is_directory(installed / "scenes", ec) ? installed.string() : std::string();
}

void SayLine(const std::string& line) { std::cerr << "fashion-street: " << line << '\n'; }

bool Backend::Picture(Engine& engine, const PixelRect& part, const std::string& file, std::string& error) {
    (void)engine;
    (void)part;
    (void)file;
    error = "this build has no renderer to take pictures";
    return false;
}

// Goes through the virtual Picture, so a back end that overrides Picture gets whole-screen
// pictures with it.
bool Backend::Screenshot(Engine& engine, const std::string& file, std::string& error) {
    const Vec2 size = engine.ScreenSize();
    return Picture(engine, {0, 0, size.x, size.y}, file, error);
}

// `script` may be null, for a run without one.
bool WantsPictures(const ProgramOptions& options, const Script* script) {
    return !options.screenshot.empty() || (script && script->TakesScreenshots());
}

// The script is loaded before the back end is chosen, because the chooser is given both. With no
// chooser, or when it returns null, the run is headless.
int RunOn(const ProgramOptions& options, BackendChooser choose) {
    std::optional<ScriptFile> file;
    if (!options.script.empty()) {
        file = LoadScriptFile(options.script);
        if (!file->error.empty()) {
            SayLine(file->error);
            // A file that cannot be read counts as bad usage, exit code 2; any other error in it
            // gives 1.
            return file->unreadable ? kExitUsage : 1;
        }
    }
    // Points into `file`, which therefore has to stay in place until the run returns.
    const Script* script = file ? &file->script : nullptr;
    const std::unique_ptr<Backend> backend = choose ? choose(options, script) : nullptr;
    return backend ? RunProgram(options, script, *backend) : RunProgram(options, script);
}

int RunHeadless(const ProgramOptions& options) { return RunOn(options, nullptr); }

struct ProgramRun::State {
    // First in, last out: the engine goes before what the run installed (tests run the program
    // in-process) is given back.
    RunContext run;
    ProgramOptions options;
    // Borrowed: the caller keeps the back end alive for as long as the run, whose frame callbacks
    // and Finish use it.
    Backend* backend = nullptr;
    // The run's own copy, which `play` is built on, so the caller's script need not outlive Start.
    std::optional<Script> script;
    std::unique_ptr<Engine> engine;
    // Declared after the engine it drives, and `play` after the runner, so that each is destroyed
    // before what it was built on.
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<ScriptPlay> play;
    // Counts the frames run through ProgramRun::Frame; the fixed-step runner is given its limit
    // separately.
    long long freeFrames = 0;
};

ProgramRun::ProgramRun(std::unique_ptr<State> state) : s_(std::move(state)) {}
// Defined here because destroying the unique_ptr needs the complete State.
ProgramRun::~ProgramRun() = default;

Engine& ProgramRun::GetEngine() { return *s_->engine; }
const ProgramOptions& ProgramRun::Options() const { return s_->options; }
bool ProgramRun::Scripted() const { return s_->play != nullptr; }

// Beside the preferences file; empty when preferences are kept in memory, as there is then no
// folder to put a log in.
std::string WindowLogPath(const ProgramOptions& options) {
    const std::string prefs = options.prefs.empty() ? DefaultPreferencesPath() : options.prefs;
    if (prefs == ":memory:") return {};
    return (std::filesystem::path(prefs).parent_path() / "debug.log").string();
}

// Returns null with `exitCode` set when the run cannot begin. The order matters: the assets root
// and the preferences are in place before the engine exists, and the seed, the limits and the back
// end's Open come before the first scene is loaded.
std::unique_ptr<ProgramRun> ProgramRun::Start(const ProgramOptions& options, const Script* script, Backend& backend,
                                              int& exitCode) {
    auto s = std::make_unique<State>();
    s->options = options;
    s->backend = &backend;
    exitCode = 0;
    const auto fail = [&](int code) {
        exitCode = code;
        return std::unique_ptr<ProgramRun>();
    };
    if (!options.assets.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.assets, ec)) {
            SayLine("assets folder '" + options.assets + "' does not exist");
            return fail(kExitUsage);
        }
        Assets::SetRoot(std::filesystem::absolute(options.assets, ec));
    }
    // RunOn has already turned such scripts away, but RunProgram can be handed one directly.
    if (script && !*script) {
        SayLine(script->error);
        return fail(1);
    }
    if (script) s->script = *script;

    const std::string prefsPath = options.prefs.empty() ? DefaultPreferencesPath() : options.prefs;
    s->run.SetPreferencesPath(prefsPath);
    s->run.UsePreferences(backend.KeepPreferences(OpenPreferencesFile(prefsPath)));

    std::unique_ptr<PlatformServices> services = backend.MakeServices();
    // A free run whose back end offers no services gets the recording ones too, so the engine is
    // not built on null.
    if (script || !services) services = std::make_unique<RecordingServices>(std::move(services));
    s->engine = std::make_unique<Engine>(std::move(services));
    Engine& engine = *s->engine;
    if (options.seed) engine.Seed(*options.seed);
    engine.Loader().limits.maxFileBytes = static_cast<std::size_t>(options.maxSceneBytes);
    engine.Loader().limits.maxObjects = static_cast<std::size_t>(options.maxSceneObjects);
    backend.Open(engine);

    // Stays empty when --scene is not given and the script has a load of its own; no scene is
    // loaded here then, and the script brings in the first.
    std::string first = options.scene;
    if (first.empty() && (!script || script->FirstLoad().empty())) {
        const auto& build = engine.Loader().BuildList();
        if (build.empty()) {
            SayLine("no scenes in " + (Assets::Root() / "scenes").string());
            return fail(1);
        }
        first = build.front();
    }
    // Tested before anything is loaded, so that a mistyped name gets its own message.
    if (!options.scene.empty() && !engine.Loader().Exists(options.scene)) {
        SayLine(NoSuchSceneLine(options.scene, engine.Loader().BuildList()));
        return fail(1);
    }
    // What lives for the whole run comes from the first scene of the build list: it is loaded
    // first, then replaced by the scene asked for.
    if (const auto& build = engine.Loader().BuildList(); !first.empty() && !build.empty() && first != build.front())
        engine.Loader().LoadSceneNow(build.front());
    if (!first.empty() && !engine.Loader().LoadSceneNow(first)) {
        SayLine("the first scene '" + first + "' could not be loaded");
        return fail(1);
    }

    // A back end that paces free play runs its frames itself (ProgramRun::Frame); the rest runs
    // on the fixed-step driver, the back end showing each frame.
    if (script || !backend.PacesFreePlay()) {
        // The runner holds to one step length for the run: --dt if given, else its default.
        s->runner = std::make_unique<HeadlessRunner>(engine, options.dt.value_or(HeadlessRunner::kDefaultDt));
        HeadlessRunner& runner = *s->runner;
        // --frames wins; a free run without it stops after 600 frames; a script without it gets no
        // limit from here.
        if (options.frames)
            runner.SetFrameLimit(*options.frames);
        else if (!script)
            runner.SetFrameLimit(kDefaultHeadlessFrames);
        // The references stay good after the state moves into the ProgramRun, since the engine
        // itself sits on the heap. Input is dropped on this path, and a closed window becomes a
        // request to quit.
        runner.SetAfterFrame([&engine, &backend] {
            if (!backend.Pump(engine, false)) engine.Services().Quit();
            backend.Present(engine);
        });
        runner.SetScreenshotHook([&engine, &backend](const std::string& file, std::string& error) {
            return backend.Screenshot(engine, file, error);
        });
        if (script) s->play = std::make_unique<ScriptPlay>(runner, *s->script);
    }
    return std::unique_ptr<ProgramRun>(new ProgramRun(std::move(s)));
}

// A script sets the pace when there is one. In free play paced by the back end there is neither
// play nor runner, so this returns false at once.
bool ProgramRun::Step() {
    if (s_->play) return s_->play->Next();
    return s_->runner && s_->runner->Step();
}

// Both stop conditions are tested before the step: with --frames 3 three calls run a frame and the
// fourth returns false, and with --frames 0 none runs. A given --dt replaces the real time.
bool ProgramRun::Frame(float realSeconds) {
    const ProgramOptions& o = s_->options;
    Engine& engine = *s_->engine;
    if (engine.Services().QuitRequested() || (o.frames && s_->freeFrames >= *o.frames)) return false;
    engine.Step(o.dt.value_or(realSeconds));
    ++s_->freeFrames;
    return true;
}

// A failed script returns early, with its own exit code and no final screenshot. `playCode` counts
// only for free play: a script that passed resets it to 0.
int ProgramRun::Finish(int playCode) {
    const ProgramOptions& options = s_->options;
    Engine& engine = *s_->engine;
    // The run is over, though the engine may live on (a browser's page keeps it until its tab
    // goes, which may be any moment now): what the game holds back goes to the store first.
    engine.Local<HeldWrites>().WriteAll();
    if (s_->play) {
        const ScriptResult result = s_->play->Result();
        if (!result.passed) {
            SayLine(result.message);
            if (options.stateHash) SayLine("state hash " + StateHash(engine));
            return result.ExitCode();
        }
        SayLine(s_->script->file + ": passed (" + plural(s_->script->commands.size(), "command") + ", " +
                plural(static_cast<std::size_t>(result.frames), "frame") + ")");
        playCode = 0;
    }
    if (options.stateHash) SayLine("state hash " + StateHash(engine));
    // The last picture is taken only after a good run, and failing to write it turns the exit code
    // into 1.
    if (playCode != 0 || options.screenshot.empty()) return playCode;
    std::string error;
    if (s_->backend->Screenshot(engine, options.screenshot, error)) return 0;
    SayLine("screenshot: " + error);
    return 1;
}

int RunProgram(const ProgramOptions& options, const Script* script, Backend& backend) {
    int code = 0;
    const auto run = ProgramRun::Start(options, script, backend, code);
    if (!run) return code;
    // Play covers the whole free run here; every other run goes through Step until it returns
    // false.
    if (!script && backend.PacesFreePlay()) return run->Finish(backend.Play(*run));
    while (run->Step()) {
    }
    return run->Finish();
}

int RunProgram(const ProgramOptions& options, const Script* script) {
    // The plain base class is the headless back end; it outlives the run, which is finished and
    // destroyed inside the call below.
    Backend headless;
    return RunProgram(options, script, headless);
}

}  // namespace fs
