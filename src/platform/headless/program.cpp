/*
 * Turns command-line arguments into options and plays one run of the game from them. ParseOptions
 * stops at the first bad argument and reports it as text, while RunProgram answers with an exit
 * code. A run is set up in a fixed order: assets folder, script, preferences, engine, first scene.
 * It is then played in one of three ways: by the caller's own loop, as a plain count of frames, or
 * by the script. The assets root and the installed preferences are process-wide, so a scope object
 * puts them back at the end.
 */
#include "platform/headless/program.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/preferences.h"
#include "platform/core/scene_manager.h"
#include "platform/core/sqlite_preferences.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/script.h"

namespace fs {
namespace {

// Accepts the text only when all of it is one number: "12x" stops before the x and fails, as do a
// leading space or plus sign, an empty text and a value out of range for T.
template <class T>
std::optional<T> parseNumber(std::string_view s) {
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

void say(const std::string& line) { std::cerr << "fashion-street: " << line << '\n'; }

/// Restores what a run changed in process-wide state (tests run the program in-process).
struct RunScope {
    // Read when the scope is constructed, so the scope must exist before anything calls SetRoot.
    std::filesystem::path assets = Assets::Root();
    std::unique_ptr<PreferencesStore> previousPrefs;
    // `previousPrefs` is still null when the run returns before opening its preferences, and the
    // installed store is then left alone.
    ~RunScope() {
        if (previousPrefs) InstallPreferences(std::move(previousPrefs));
        Assets::SetRoot(assets);
    }
};

}  // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
    ParsedOptions out;
    ProgramOptions& o = out.options;
    // Options read before the bad argument stay filled in, so callers must look at `error` first.
    auto bad = [&](std::string why) {
        out.error = std::move(why);
        return out;
    };
    // An option given twice keeps its last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (!arg.starts_with("--")) return bad("unexpected argument '" + std::string(arg) + "'");
        std::string_view name = arg, value;
        bool hasValue = false;
        // Only the first '=' splits, so "--script=a=b" gives the value "a=b".
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        const bool flag = name == "--headless" || name == "--help";
        const bool known = flag || name == "--scene" || name == "--script" || name == "--frames" || name == "--dt" ||
                           name == "--prefs" || name == "--seed" || name == "--assets";
        if (!known) return bad("unknown option '" + std::string(name) + "'");
        if (flag) {
            if (hasValue) return bad("option " + std::string(name) + " takes no value");
            (name == "--headless" ? o.headless : o.help) = true;
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) return bad("option " + std::string(name) + " needs a value");
            // The next argument is taken as the value whatever it looks like, even with leading
            // dashes, and the loop then skips it.
            value = args[++i];
        }
        const std::string n(name), v(value);
        if (name == "--scene" || name == "--script" || name == "--prefs" || name == "--assets") {
            // RunProgram reads an empty string as "not given", so "--scene=" is refused here
            // instead of quietly choosing the default.
            if (value.empty()) return bad("option " + n + " needs a value");
            (name == "--scene" ? o.scene : name == "--script" ? o.script : name == "--prefs" ? o.prefs : o.assets) = v;
        } else if (name == "--frames") {
            const auto f = parseNumber<long long>(value);
            if (!f || *f < 0) return bad("option --frames needs a whole number of frames, 0 or more, not '" + v + "'");
            o.frames = *f;
        } else if (name == "--dt") {
            const auto d = parseNumber<float>(value);
            // from_chars also reads "nan" and "inf"; NaN would slip through both range
            // comparisons, hence the isfinite test.
            if (!d || !std::isfinite(*d) || *d <= 0 || *d > 1)
                return bad("option --dt needs seconds per frame, more than 0 and at most 1, not '" + v + "'");
            o.dt = *d;
        } else if (name == "--seed") {
            // For an unsigned type from_chars takes no minus sign, so "-1" is refused rather than
            // wrapped round.
            const auto s = parseNumber<std::uint32_t>(value);
            if (!s) return bad("option --seed needs a whole number from 0 to 4294967295, not '" + v + "'");
            o.seed = *s;
        }
    }
    return out;
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseOptions(args);
}

std::string Usage() {
    return R"(Usage: fashion-street [options]

Fashion Street, a fashion game for young children.

Options:
  --headless        run without a window
  --scene NAME      first scene (default: the scene of the script's first 'load',
                    else the first of assets/scenes/build.json)
  --script FILE     play from a script of commands (below)
  --frames N        stop after N frames; a script still running then fails
  --dt SECONDS      fixed frame time (default 1/60 = 0.01667)
  --prefs FILE      preferences file (default $XDG_DATA_HOME/fashion-street/preferences.db);
                    ":memory:" keeps nothing
  --seed N          seed of the game's random numbers
  --assets DIR      assets folder (default: the assets/ folder of the source tree)
  --help            this text

Headless with neither --frames nor --script, the game runs until it asks to quit, at most
600 frames.

Script commands, one per line ('#' starts a comment):
  frames N | wait SECONDS | load SCENE
  press PATH | release PATH | click PATH | key back
  drag PATH to PATH | drag PATH by DX DY     (world units)
  expect-log TEXT | expect-pref KEY VALUE | expect-active PATH true|false
  expect-scene SCENE | expect-played CLIP | expect-url URL | expect-quit true|false
  screenshot FILE                            (a picture of the frame; needs a renderer)
  repeat N COMMAND                           (the command N times)
PATH is object names from a scene root joined by '/'.

Exit codes: 0 the run ended (and the script met every expectation); 1 the script failed,
or the first scene could not be loaded; 2 a bad command line.
)";
}

int RunProgram(const ProgramOptions& options, const RunHooks& hooks) {
    // Declared first so that it is destroyed last: the engine and the runner are gone before the
    // earlier preferences and assets root return.
    RunScope scope;
    if (!options.assets.empty()) {
        // With an error code the check does not throw; a path that cannot be examined counts as
        // not being a folder.
        std::error_code ec;
        if (!std::filesystem::is_directory(options.assets, ec)) {
            say("assets folder '" + options.assets + "' does not exist");
            return kExitUsage;
        }
        // An absolute root still holds if the working directory changes during the run.
        Assets::SetRoot(std::filesystem::absolute(options.assets, ec));
    }

    Script script;
    const bool scripted = !options.script.empty();
    if (scripted) {
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            say("cannot read script '" + options.script + "'");
            return kExitUsage;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // Parsed before the preferences are opened, so a script with a syntax error ends the run
        // without touching them.
        script = ParseScript(text.str(), options.script);
        if (!script) {
            say(script.error);
            return 1;
        }
    }

    const std::string prefsPath = options.prefs.empty() ? DefaultPreferencesPath() : options.prefs;
    // Installed before the engine is constructed, so whatever the engine runs finds this run's
    // store. The one it replaces waits in `scope`.
    scope.previousPrefs = InstallPreferences(OpenPreferencesFile(prefsPath));

    Engine engine(hooks.makeServices ? hooks.makeServices() : std::make_unique<HeadlessServices>());
    // Seeded before the hook and the first scene load, so random numbers drawn during either
    // repeat too.
    if (options.seed) engine.Seed(*options.seed);
    if (hooks.started) hooks.started(engine);

    std::string first = options.scene;
    // `--scene` wins. A script that has a load of its own leaves `first` empty, so nothing is
    // loaded here and its command brings in the scene; otherwise the first of the build list is
    // used.
    if (first.empty() && (!scripted || script.FirstLoad().empty())) {
        const auto& build = engine.Loader().BuildList();
        if (build.empty()) {
            say("no scenes in " + (Assets::Root() / "scenes").string());
            return 1;
        }
        first = build.front();
    }
    if (!first.empty() && !engine.Loader().LoadSceneNow(first)) {
        say("the first scene '" + first + "' could not be loaded");
        return 1;
    }

    // The final screenshot is taken only after a run that ended with 0, and failing to take it
    // turns that 0 into 1.
    const auto finish = [&](int code) {
        if (code != 0 || hooks.finalScreenshot.empty()) return code;
        std::string error;
        if (hooks.screenshot && hooks.screenshot(engine, hooks.finalScreenshot, error)) return 0;
        say("screenshot: " + (hooks.screenshot ? error : std::string("this build has no renderer to take pictures")));
        return 1;
    };
    // The caller's loop replaces the runner altogether, so the frame limit and fixed frame time
    // set below do not apply to it.
    if (!scripted && hooks.play) return finish(hooks.play(engine));

    HeadlessRunner runner(engine, options.dt.value_or(HeadlessRunner::kDefaultDt));
    // `--frames 0` is a real limit and runs nothing. A script without `--frames` keeps the
    // runner's default of no limit.
    if (options.frames) runner.SetFrameLimit(*options.frames);
    else if (!scripted) runner.SetFrameLimit(kDefaultHeadlessFrames);
    // The hooks capture by reference, which holds because `engine` and `hooks` both outlive the
    // runner.
    if (hooks.afterFrame) runner.SetAfterFrame([&] { hooks.afterFrame(engine); });
    if (hooks.screenshot)
        runner.SetScreenshotHook([&](const std::string& file, std::string& error) { return hooks.screenshot(engine, file, error); });

    if (!scripted) {
        // A limit was set above in every unscripted case; the unlimited value of -1 would run no
        // frames here.
        runner.RunFrames(runner.FrameLimit());
        return finish(0);
    }
    const ScriptResult result = RunScript(runner, script);
    if (!result.passed) {
        say(result.message);
        // Returns past `finish`, so a failed script leaves no final screenshot.
        return result.ExitCode();
    }
    // Gives "1 frame" but "0 frames" and "2 frames".
    const auto plural = [](std::size_t n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    say(options.script + ": passed (" + plural(script.commands.size(), "command") + ", " +
        plural(static_cast<std::size_t>(result.frames), "frame") + ")");
    return finish(0);
}

}  // namespace fs
