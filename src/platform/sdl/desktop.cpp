#include "platform/sdl/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/run/program.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/frame_pacing.h"
#include "platform/sdl/window.h"

namespace fs::sdl {
namespace {

/// The game in its window: input from it, every frame shown in it, sound through the mixer,
/// pictures read back from it. Free play follows the real time (or --dt), a frame each time
/// the display is ready for one.
class WindowBackend final : public Backend {
public:
    explicit WindowBackend(std::unique_ptr<Window> window) : window_(std::move(window)) {}
    ~WindowBackend() override {
        window_.reset();
        // SDL is shut down whole (its D-Bus connection too) once the window is gone.
        SDL_Quit();
    }

    std::unique_ptr<PlatformServices> MakeServices() override {
        auto owned = std::make_unique<DesktopServices>(true);
        services_ = owned.get();
        return owned;
    }
    void Open(Engine& engine) override {
        services_->SetPictures(engine, window_.get());
        window_->Pump(engine, false);  // the screen size is known
    }
    bool Pump(Engine& engine, bool toGame) override {
        if (!window_->Pump(engine, toGame)) return false;
        if (toGame) window_->FeedInput(engine);
        return true;
    }
    void Present(Engine& engine) override {
        services_->GetMixer().Update();
        window_->Present(engine);
    }
    // The game's photos and the run's screenshots are taken one way: the services'.
    bool Picture(Engine&, const PixelRect& part, const std::string& file, std::string& error) override {
        return services_->CapturePicture(part, file, error);
    }
    bool PacesFreePlay() const override { return true; }

    /// Plays until the window is closed, the game quits or --frames runs out.
    int Play(ProgramRun& run) override {
        Engine& engine = run.GetEngine();
        FramePacer pacer(window_->RefreshRate());
        Uint64 last = SDL_GetPerformanceCounter();
        const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        while (Pump(engine, true)) {
            const Uint64 now = SDL_GetPerformanceCounter();
            const double real = static_cast<double>(now - last) * tick;
            last = now;
            // A stall (a dragged window, a breakpoint) must not leap the game ahead.
            if (!run.Frame(static_cast<float>(std::clamp(real, 0.0, 0.1)))) break;
            Present(engine);
            // With vsync the present above waited for the screen and this finds the frame due;
            // without (Xvfb, some drivers) it sleeps the rest of the frame.
            pacer.Wait();
        }
        return 0;
    }

private:
    std::unique_ptr<Window> window_;
    DesktopServices* services_ = nullptr;
};

/// No window, pictures drawn in memory at the window's size; nothing heard.
class OffscreenBackend final : public Backend {
public:
    OffscreenBackend(int width, int height) : width_(width), height_(height) {}

    std::unique_ptr<PlatformServices> MakeServices() override {
        auto owned = std::make_unique<DesktopServices>(false);
        services_ = owned.get();
        return owned;
    }
    void Open(Engine& engine) override {
        engine.SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
        services_->SetPictures(engine, nullptr);
    }
    bool Picture(Engine&, const PixelRect& part, const std::string& file, std::string& error) override {
        return services_->CapturePicture(part, file, error);
    }

private:
    int width_, height_;
    DesktopServices* services_ = nullptr;
};

/// Opens the window the options ask for; null, with the reason said, when there is none.
std::unique_ptr<Window> openWindow(const ProgramOptions& options) {
    std::string why = "no display";
    auto window = std::make_unique<Window>();
    if (DisplayAvailable(&why) &&
        window->Open({.width = options.width, .height = options.height, .software = options.software}, &why))
        return window;
    SayLine(why + "; running headless");
    window.reset();
    SDL_Quit();
    return nullptr;
}

}  // namespace

std::unique_ptr<Backend> ChooseBackend(const ProgramOptions& options, const Script* script) {
    if (!options.headless)
        if (auto window = openWindow(options)) {
            // A child's play is a long one: its debug lines go to a file, not over the terminal.
            if (const std::string log = WindowLogPath(options); !log.empty()) {
                std::error_code ec;
                std::filesystem::create_directories(std::filesystem::path(log).parent_path(), ec);
                if (DebugLog::SetFile(log)) {
                    if (!options.logToTerminal) DebugLog::SetEcho(false);
                    SayLine("debug log: " + log);
                }
            }
            return std::make_unique<WindowBackend>(std::move(window));
        }
    if (WantsPictures(options, script)) return std::make_unique<OffscreenBackend>(options.width, options.height);
    return nullptr;
}

int Run(const ProgramOptions& options) { return RunOn(options, ChooseBackend); }

}  // namespace fs::sdl
