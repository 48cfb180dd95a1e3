#include "platform/sdl/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/run/program.h"
#include "platform/run/script.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/frame_pacing.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/window.h"

namespace fs::sdl {
namespace {

/// Plays the window until it is closed, the game quits or --frames runs out, a frame each
/// time the display is ready for one: the game's clock follows the real time (or --dt).
int playWindow(Window& window, ProgramRun& run, DesktopServices& services) {
    Engine& engine = run.GetEngine();
    FramePacer pacer(window.RefreshRate());
    Uint64 last = SDL_GetPerformanceCounter();
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    while (window.Pump(engine)) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double real = static_cast<double>(now - last) * tick;
        last = now;
        window.FeedInput(engine);
        // A stall (a dragged window, a breakpoint) must not leap the game ahead.
        if (!run.Frame(static_cast<float>(std::clamp(real, 0.0, 0.1)))) break;
        services.GetMixer().Update();
        window.Present(engine);
        // With vsync the present above waited for the screen and this finds the frame due;
        // without (Xvfb, some drivers) it sleeps the rest of the frame.
        pacer.Wait();
    }
    return 0;
}

}  // namespace

int Run(const ProgramOptions& options) {
    std::optional<ScriptFile> loaded;
    if (!options.script.empty()) {
        loaded = LoadScriptFile(options.script);
        if (!loaded->error.empty()) {
            SayLine(loaded->error);
            return loaded->unreadable ? kExitUsage : 1;
        }
    }
    const Script* script = loaded ? &loaded->script : nullptr;
    const bool scriptShots = script && script->TakesScreenshots();
    const ProgramOptions& desktop = options;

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
        if (DisplayAvailable(&why))
            windowed =
                window.Open({.width = desktop.width, .height = desktop.height, .software = desktop.software}, &why);
        if (!windowed) SayLine(why + "; running headless");
    }
    // A child's play is a long one: its debug lines go to a file, not over the terminal.
    if (windowed)
        if (const std::string log = WindowLogPath(options); !log.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(log).parent_path(), ec);
            if (DebugLog::SetFile(log)) {
                if (!options.logToTerminal) DebugLog::SetEcho(false);
                SayLine("debug log: " + log);
            }
        }
    if (!windowed && desktop.screenshot.empty() && !scriptShots) return RunProgram(options, script);

    // The renderer draws into the window, or into a picture in memory when there is none.
    DesktopServices* services = nullptr;
    RunHooks hooks;
    hooks.makeServices = [&]() -> std::unique_ptr<PlatformServices> {
        auto owned = std::make_unique<DesktopServices>(windowed);
        if (windowed) owned->SetWindow(&window);
        services = owned.get();
        return owned;
    };
    hooks.screenshot = [&](Engine& engine, const std::string& file, std::string& error) {
        return windowed ? window.Screenshot(engine, file, &error) : SaveScreenshot(engine, file, &error);
    };
    hooks.finalScreenshot = desktop.screenshot;
    if (!windowed) {
        // A picture drawn off screen has the window's size.
        hooks.started = [&](Engine& engine) {
            engine.SetScreenSize({static_cast<float>(desktop.width), static_cast<float>(desktop.height)});
        };
    } else {
        hooks.started = [&](Engine& engine) { window.Pump(engine, false); };  // the screen size is known
        hooks.afterFrame = [&](Engine& engine) {
            services->GetMixer().Update();
            if (!window.Pump(engine, false)) engine.Services().Quit();
            window.Present(engine);
        };
        hooks.play = [&](ProgramRun& run) { return playWindow(window, run, *services); };
    }
    return RunProgram(options, script, hooks);
}

}  // namespace fs::sdl
