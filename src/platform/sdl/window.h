#pragma once
// The game's window: resizable, the 16:9 picture letterboxed in it, drawn with the
// accelerated renderer when there is one and the software one otherwise.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/ad_screen.h"

#include "platform/engine/engine.h"
#include "platform/render/draw_list.h"
#include "platform/sdl/input_bridge.h"
#include "platform/sdl/scene_renderer.h"

namespace fs {
class Engine;
}

namespace fs::sdl {

struct WindowOptions {
    int width = 1280, height = 720;  // window size at start, window coordinates
    std::string title = "Fashion Street";
    bool vsync = true;
    bool software = false;  // force the software renderer
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Starts SDL's video part and opens the window; false with the reason when there is no
    /// display or no renderer.
    bool Open(const WindowOptions& options, std::string* error = nullptr);
    bool IsOpen() const { return renderer_ != nullptr; }

    /// Handles the window's events: input to the bridge (or dropped when `takeInput` is
    /// false), size changes to the engine. False once the window was closed.
    bool Pump(Engine& engine, bool takeInput = true);
    /// Hands this frame's share of the input to the engine.
    void FeedInput(Engine& engine) { input_.Feed(engine.Input()); }
    /// Draws what the engine shows and puts it on screen, unless the screen already shows
    /// that picture (an idle scene costs no drawing).
    void Present(Engine& engine);
    /// Draws what the engine shows and writes `part` of the game's picture (its pixels, origin
    /// top left, clipped to it) as a PNG. Leaves the drawing unpresented: the next frame
    /// draws again.
    bool Capture(Engine& engine, const PixelRect& part, const std::string& file, std::string* error = nullptr);

    /// The game's picture inside the window, in output pixels.
    PixelRect Viewport() const { return viewport_; }
    const char* RendererName() const { return rendererName_.c_str(); }
    /// The display's frames a second; 0 when it does not say.
    int RefreshRate() const;
    /// Pictures put on screen so far (frames that showed the same picture again are not).
    long long Presented() const { return presented_; }
    InputBridge& Input() { return input_; }

private:
    void Layout(Engine& engine);
    void Render(Engine& engine);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    InputBridge input_;
    DrawList list_, shown_;
    std::vector<adsdk::AdItem> ads_, shownAds_;
    long long presented_ = 0;
    bool dirty_ = true;  // the screen may not show shown_ (a new or exposed window)
    PixelRect viewport_{};
    std::string rendererName_;
    bool startedVideo_ = false;
    bool laidOut_ = false;
};

/// True when a window can be opened here (an X11 or Wayland display answers); otherwise false
/// with the reason in `why`. A display that is named but does not answer makes SDL fall back
/// to a driver that shows nothing (offscreen, dummy): that counts as none.
bool DisplayAvailable(std::string* why = nullptr);

}  // namespace fs::sdl
