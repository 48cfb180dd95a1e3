#include "platform/sdl/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/preferences.h"
#include "platform/core/scene_manager.h"
#include "platform/core/sqlite_preferences.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/script.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/window.h"

namespace fs::sdl {
namespace {

void say(const std::string& line) { std::cerr << "fashion-street: " << line << '\n'; }

/// Restores what a run changed in process-wide state (tests run the program in-process).
struct RunScope {
    std::filesystem::path assets = Assets::Root();
    std::unique_ptr<PreferencesStore> previousPrefs;
    ~RunScope() {
        if (previousPrefs) InstallPreferences(std::move(previousPrefs));
        Assets::SetRoot(assets);
    }
};

/// Frames run without a display pace themselves to this when the renderer cannot wait for
/// the screen.
constexpr double kFrameSeconds = 1.0 / 60;

class Session {
public:
    Session(const ProgramOptions& o, const DesktopOptions& d, Window* window) : o_(o), d_(d), window_(window) {}

    int Run(const std::string& scriptText) {
        RunScope scope;
        if (!o_.assets.empty()) {
            std::error_code ec;
            if (!std::filesystem::is_directory(o_.assets, ec)) {
                say("assets folder '" + o_.assets + "' does not exist");
                return kExitUsage;
            }
            Assets::SetRoot(std::filesystem::absolute(o_.assets, ec));
        }
        const bool scripted = !o_.script.empty();
        Script script;
        if (scripted) {
            script = ParseScript(scriptText, o_.script);
            if (!script) {
                say(script.error);
                return 1;
            }
        }

        const std::string prefsPath = o_.prefs.empty() ? DefaultPreferencesPath() : o_.prefs;
        scope.previousPrefs = InstallPreferences(OpenPreferencesFile(prefsPath));

        auto owned = std::make_unique<DesktopServices>(window_ != nullptr);
        DesktopServices& services = *owned;
        Engine engine(std::move(owned));
        engine_ = &engine;
        services_ = &services;
        if (o_.seed) engine.Seed(*o_.seed);
        if (window_) window_->Pump(engine, false);  // lays the picture out: the screen size is known

        std::string first = o_.scene;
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
        if (window_) window_->Present(engine);

        int code = 0;
        if (scripted) code = RunScriptInWindow(script);
        else if (window_) code = RunWindowed();
        else {
            HeadlessRunner runner(engine, o_.dt.value_or(HeadlessRunner::kDefaultDt));
            runner.RunFrames(o_.frames.value_or(kDefaultHeadlessFrames));
        }
        if (code == 0 && !d_.screenshot.empty() && !Shoot(d_.screenshot)) code = 1;
        return code;
    }

private:
    bool Shoot(const std::string& file) {
        std::string error;
        const bool ok = window_ ? window_->Screenshot(*engine_, file, &error) : SaveScreenshot(*engine_, file, &error);
        if (!ok) say("screenshot: " + error);
        return ok;
    }

    /// Plays the window until it is closed, the game quits or --frames runs out.
    int RunWindowed() {
        Engine& engine = *engine_;
        long long frames = 0;
        Uint64 last = SDL_GetPerformanceCounter();
        const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        while (window_->Pump(engine) && !services_->quitRequested) {
            if (o_.frames && frames >= *o_.frames) break;
            const Uint64 now = SDL_GetPerformanceCounter();
            const double real = static_cast<double>(now - last) * tick;
            last = now;
            window_->FeedInput(engine);
            // A stall (a dragged window, a breakpoint) must not leap the game ahead.
            engine.Step(o_.dt.value_or(static_cast<float>(std::clamp(real, 0.0, 0.1))));
            ++frames;
            services_->GetMixer().Update();
            window_->Present(engine);
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) * tick;
            if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
        }
        return 0;
    }

    /// Runs the script; the window shows every frame of it, and its `screenshot` lines
    /// picture the frame they follow.
    int RunScriptInWindow(const Script& script) {
        HeadlessRunner runner(*engine_, o_.dt.value_or(HeadlessRunner::kDefaultDt));
        if (o_.frames) runner.SetFrameLimit(*o_.frames);
        if (window_)
            runner.SetAfterFrame([this] {
                services_->GetMixer().Update();
                if (!window_->Pump(*engine_, false)) services_->Quit();
                window_->Present(*engine_);
            });
        runner.SetScreenshotHook([this](const std::string& file, std::string& error) {
            return window_ ? window_->Screenshot(*engine_, file, &error) : SaveScreenshot(*engine_, file, &error);
        });
        const ScriptResult r = RunScript(runner, script);
        if (!r.passed) {
            say(r.message);
            return r.ExitCode();
        }
        const auto plural = [](std::size_t n, const char* word) {
            return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
        };
        say(o_.script + ": passed (" + plural(script.commands.size(), "command") + ", " +
            plural(static_cast<std::size_t>(r.frames), "frame") + ")");
        return 0;
    }

    const ProgramOptions& o_;
    const DesktopOptions& d_;
    Window* window_;
    Engine* engine_ = nullptr;
    DesktopServices* services_ = nullptr;
};

std::optional<int> positive(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v <= 0) return std::nullopt;
    return v;
}

}  // namespace

std::string TakeDesktopOptions(std::vector<std::string_view>& args, DesktopOptions& out) {
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i], name = arg, value;
        bool hasValue = false;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        if (name == "--software") {
            if (hasValue) return "option --software takes no value";
            out.software = true;
            continue;
        }
        if (name != "--screenshot" && name != "--window") {
            rest.push_back(arg);
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) return "option " + std::string(name) + " needs a value";
            value = args[++i];
        }
        if (name == "--screenshot") {
            if (value.empty()) return "option --screenshot needs a file name";
            out.screenshot = std::string(value);
            continue;
        }
        const auto x = value.find('x');
        const auto w = x == std::string_view::npos ? std::nullopt : positive(value.substr(0, x));
        const auto h = x == std::string_view::npos ? std::nullopt : positive(value.substr(x + 1));
        if (!w || !h || *w > 16384 || *h > 16384)
            return "option --window needs a size WIDTHxHEIGHT, such as 1280x720, not '" + std::string(value) + "'";
        out.width = *w;
        out.height = *h;
    }
    args = std::move(rest);
    return {};
}

std::string DesktopUsage() {
    return R"(
Desktop options:
  --screenshot FILE write a PNG of the last frame (also headless, drawn off screen);
                    a script's 'screenshot FILE' lines write one where they stand
  --window WxH      window size at start (default 1280x720)
  --software        draw the window with the software renderer
Without --headless the game opens a window; with no display it runs headless and says so.
)";
}

int Run(const ProgramOptions& options, const DesktopOptions& desktop) {
    std::string scriptText;
    if (!options.script.empty()) {
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            say("cannot read script '" + options.script + "'");
            return kExitUsage;
        }
        std::ostringstream text;
        text << in.rdbuf();
        scriptText = text.str();
    }
    const bool scriptShots = !options.script.empty() && ParseScript(scriptText, options.script).TakesScreenshots();

    // SDL is shut down whole at the end (its D-Bus connection too) once the window part ran.
    struct SdlScope {
        bool used = false;
        ~SdlScope() {
            if (used) SDL_Quit();
        }
    } sdl;
    Window window;
    bool windowed = false;
    if (!options.headless) {
        std::string why = "no display";
        sdl.used = true;
        if (DisplayAvailable())
            windowed = window.Open({.width = desktop.width, .height = desktop.height, .software = desktop.software}, &why);
        if (!windowed) say(why + "; running headless");
    }
    if (!windowed && desktop.screenshot.empty() && !scriptShots) return RunHeadless(options);
    return Session(options, desktop, windowed ? &window : nullptr).Run(scriptText);
}

}  // namespace fs::sdl
