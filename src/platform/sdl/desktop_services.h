#pragma once
// The desktop back end's platform services: sounds through the mixer, web addresses through
// the system's opener (SDL_OpenURL: no shell), pictures from the window's renderer or drawn
// off screen. Nothing is recorded: a scripted run puts the recording stand-in in front of these.

#include "platform/sdl/mixer.h"
#include "platform/services/platform_services.h"

namespace fs {
class Engine;
}

namespace fs::sdl {

class Window;

class DesktopServices final : public PlatformServices {
public:
    /// With `withSound` false the mixer is never opened (off-screen runs).
    explicit DesktopServices(bool withSound);

    void OpenURL(const std::string& url) override;
    void OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot) override;
    void OnStop(const AudioSource& source) override;
    void OnPause(const AudioSource& source, bool paused) override;
    /// Of the engine given to SetPictures: read from its window, else drawn off screen at the
    /// engine's screen size. None before SetPictures.
    bool CapturePicture(const PixelRect& rect, const std::string& file, std::string& error) override;

    /// Pictures are of `engine`'s frame, read from `window` (null: none, drawn off screen);
    /// both must outlive this or be given again.
    void SetPictures(Engine& engine, Window* window = nullptr) {
        engine_ = &engine;
        window_ = window;
    }

    Mixer& GetMixer() { return mixer_; }
    /// Whether OpenURL hands addresses to the system (tests turn it off).
    bool openForReal = true;

private:
    Mixer mixer_;
    Engine* engine_ = nullptr;
    Window* window_ = nullptr;
};

}  // namespace fs::sdl
