#include "platform/run/program.h"

#include <filesystem>
#include <iostream>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/preferences.h"
#include "platform/core/recording_services.h"
#include "platform/core/scene_manager.h"
#include "platform/core/sqlite_preferences.h"
#include "platform/headless/headless_runner.h"
#include "platform/run/script.h"

namespace fs {
namespace {

/// Restores what a run changed in process-wide state (tests run the program in-process).
struct RunScope {
    std::filesystem::path assets = Assets::Root();
    std::unique_ptr<PreferencesStore> previousPrefs;
    ~RunScope() {
        if (previousPrefs) InstallPreferences(std::move(previousPrefs));
        Assets::SetRoot(assets);
    }
};

std::string plural(std::size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : self.parent_path();
}

std::string InstalledAssetsFolder() {
    std::error_code ec;
    const auto installed = ProgramDirectory().parent_path() / "share" / "fashion-street" / "assets";
    return std::filesystem::is_directory(installed / "scenes", ec) ? installed.string() : std::string();
}

void SayLine(const std::string& line) { std::cerr << "fashion-street: " << line << '\n'; }

int RunHeadless(const ProgramOptions& options) {
    if (options.script.empty()) return RunProgram(options, nullptr);
    const ScriptFile file = LoadScriptFile(options.script);
    if (!file.error.empty()) {
        SayLine(file.error);
        return file.unreadable ? kExitUsage : 1;
    }
    return RunProgram(options, &file.script);
}

int RunProgram(const ProgramOptions& options, const Script* script, const RunHooks& hooks) {
    RunScope scope;
    if (!options.assets.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.assets, ec)) {
            SayLine("assets folder '" + options.assets + "' does not exist");
            return kExitUsage;
        }
        Assets::SetRoot(std::filesystem::absolute(options.assets, ec));
    }
    if (script && !*script) {
        SayLine(script->error);
        return 1;
    }

    const std::string prefsPath = options.prefs.empty() ? DefaultPreferencesPath() : options.prefs;
    scope.previousPrefs = InstallPreferences(OpenPreferencesFile(prefsPath));

    std::unique_ptr<PlatformServices> services = hooks.makeServices ? hooks.makeServices() : nullptr;
    if (script || !services) services = std::make_unique<RecordingServices>(std::move(services));
    Engine engine(std::move(services));
    if (options.seed) engine.Seed(*options.seed);
    if (hooks.started) hooks.started(engine);

    std::string first = options.scene;
    if (first.empty() && (!script || script->FirstLoad().empty())) {
        const auto& build = engine.Loader().BuildList();
        if (build.empty()) {
            SayLine("no scenes in " + (Assets::Root() / "scenes").string());
            return 1;
        }
        first = build.front();
    }
    // What lives for the whole run comes from the first scene of the build list: it is loaded
    // first, then replaced by the scene asked for.
    if (const auto& build = engine.Loader().BuildList(); !first.empty() && !build.empty() && first != build.front())
        engine.Loader().LoadSceneNow(build.front());
    if (!first.empty() && !engine.Loader().LoadSceneNow(first)) {
        SayLine("the first scene '" + first + "' could not be loaded");
        return 1;
    }

    const auto finish = [&](int code) {
        if (options.stateHash) SayLine("state hash " + StateHash(engine));
        if (code != 0 || hooks.finalScreenshot.empty()) return code;
        std::string error;
        if (hooks.screenshot && hooks.screenshot(engine, hooks.finalScreenshot, error)) return 0;
        SayLine("screenshot: " +
                (hooks.screenshot ? error : std::string("this build has no renderer to take pictures")));
        return 1;
    };
    if (!script && hooks.play) return finish(hooks.play(engine));

    HeadlessRunner runner(engine, options.dt.value_or(HeadlessRunner::kDefaultDt));
    if (options.frames)
        runner.SetFrameLimit(*options.frames);
    else if (!script)
        runner.SetFrameLimit(kDefaultHeadlessFrames);
    if (hooks.afterFrame) runner.SetAfterFrame([&] { hooks.afterFrame(engine); });
    if (hooks.screenshot)
        runner.SetScreenshotHook(
            [&](const std::string& file, std::string& error) { return hooks.screenshot(engine, file, error); });

    if (!script) {
        runner.RunFrames(runner.FrameLimit());
        return finish(0);
    }
    const ScriptResult result = RunScript(runner, *script);
    if (!result.passed) {
        SayLine(result.message);
        if (options.stateHash) SayLine("state hash " + StateHash(engine));
        return result.ExitCode();
    }
    SayLine(script->file + ": passed (" + plural(script->commands.size(), "command") + ", " +
            plural(static_cast<std::size_t>(result.frames), "frame") + ")");
    return finish(0);
}

}  // namespace fs
