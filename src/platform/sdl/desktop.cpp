#include "platform/sdl/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/headless/script.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/window.h"

namespace fs::sdl {
namespace {

void say(const std::string& line) { std::cerr << "fashion-street: " << line << '\n'; }

/// Frames run without a display pace themselves to this when the renderer cannot wait for
/// the screen.
constexpr double kFrameSeconds = 1.0 / 60;

/// Plays the window until it is closed, the game quits or --frames runs out.
int playWindow(Window& window, Engine& engine, DesktopServices& services, const ProgramOptions& o) {
    long long frames = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    while (window.Pump(engine) && !services.quitRequested) {
        if (o.frames && frames >= *o.frames) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double real = static_cast<double>(now - last) * tick;
        last = now;
        window.FeedInput(engine);
        // A stall (a dragged window, a breakpoint) must not leap the game ahead.
        engine.Step(o.dt.value_or(static_cast<float>(std::clamp(real, 0.0, 0.1))));
        ++frames;
        services.GetMixer().Update();
        window.Present(engine);
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) * tick;
        if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
    }
    return 0;
}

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
    bool scriptShots = false;
    if (!options.script.empty()) {
        std::ifstream in(options.script, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        scriptShots = ParseScript(text.str(), options.script).TakesScreenshots();
    }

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

    // The renderer draws into the window, or into a picture in memory when there is none.
    DesktopServices* services = nullptr;
    RunHooks hooks;
    hooks.makeServices = [&]() -> std::unique_ptr<PlatformServices> {
        auto owned = std::make_unique<DesktopServices>(windowed);
        services = owned.get();
        return owned;
    };
    hooks.screenshot = [&](Engine& engine, const std::string& file, std::string& error) {
        return windowed ? window.Screenshot(engine, file, &error) : SaveScreenshot(engine, file, &error);
    };
    hooks.finalScreenshot = desktop.screenshot;
    if (windowed) {
        hooks.started = [&](Engine& engine) { window.Pump(engine, false); };  // the screen size is known
        hooks.afterFrame = [&](Engine& engine) {
            services->GetMixer().Update();
            if (!window.Pump(engine, false)) services->Quit();
            window.Present(engine);
        };
        hooks.play = [&](Engine& engine) { return playWindow(window, engine, *services, options); };
    }
    return RunProgram(options, hooks);
}

}  // namespace fs::sdl
