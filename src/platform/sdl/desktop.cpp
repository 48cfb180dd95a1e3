#include "platform/sdl/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <optional>

#include "platform/core/engine.h"
#include "platform/run/program.h"
#include "platform/run/script.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/window.h"

namespace fs::sdl {
namespace {

/// Frames run without a display pace themselves to this when the renderer cannot wait for
/// the screen.
constexpr double kFrameSeconds = 1.0 / 60;

/// Plays the window until it is closed, the game quits or --frames runs out.
int playWindow(Window& window, ProgramRun& run, DesktopServices& services) {
    Engine& engine = run.GetEngine();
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
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) * tick;
        if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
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
        if (DisplayAvailable())
            windowed =
                window.Open({.width = desktop.width, .height = desktop.height, .software = desktop.software}, &why);
        if (!windowed) SayLine(why + "; running headless");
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
    if (windowed) {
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
