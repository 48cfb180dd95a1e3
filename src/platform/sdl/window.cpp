#include "platform/sdl/window.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/adsdk/mobile_ads.h"
#include "platform/engine/engine.h"
#include "platform/sdl/frame_pacing.h"
#include "platform/sdl/offscreen.h"

namespace fs::sdl {

namespace {

/// SDL's drivers that open windows no one sees: what it falls back to when no display answers.
bool showsNothing(const char* driver) {
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

/// Whether an OpenGL renderer draws with one of Mesa's software rasterisers (no GPU: Xvfb, a
/// virtual machine). There SDL's own software renderer, handing its pixels straight to the
/// window system, costs a fraction of what the GL one does for the same frame.
bool onSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    if (!name) return false;
    const char* n = reinterpret_cast<const char*>(name);
    return std::strstr(n, "llvmpipe") || std::strstr(n, "softpipe") || std::strstr(n, "swrast");
}

}  // namespace

bool DisplayAvailable(std::string* why) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const auto say = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!(x11 && *x11) && !(wayland && *wayland)) return say("no display");
    // Starting the video part is what proves the display answers; it stays started for the
    // window that follows.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return say(std::string("no display (") + SDL_GetError() + ")");
    if (const char* driver = SDL_GetCurrentVideoDriver(); showsNothing(driver)) {
        // The X display is named when both variables are set. Otherwise `wayland` is known to be
        // non-null, since the first test returned when both were missing or empty.
        const std::string name =
            x11 && *x11 ? std::string("X display '") + x11 + "'" : std::string("Wayland display '") + wayland + "'";
        const std::string chosen = driver ? driver : "no";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return say("the " + name + " does not answer (SDL chose its " + chosen + " driver, whose window no one sees)");
    }
    return true;
}

Window::~Window() {
    // The scene borrows the renderer and has to go while the renderer still exists.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const WindowOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why + ": " + SDL_GetError();
        return false;
    };
    // A touch is handled as a touch; SDL's mouse copies of it are ignored anyway.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
        startedVideo_ = true;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); showsNothing(driver)) {
        if (error) *error = std::string("no display answers (SDL's ") + (driver ? driver : "no") + " driver)";
        return false;
    }
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail("cannot open a window");
    SDL_SetWindowMinimumSize(window_, 320, 180);
    const Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!o.software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (renderer_ && onSoftwareGl(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        // The software renderer draws into the window's surface; SDL would show that surface
        // through a GL texture of its own, which on a software GL costs several times what
        // handing the pixels to the window system does.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) return fail("no renderer for the window");
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) rendererName_ = info.name;
    scene_ = std::make_unique<SceneRenderer>(renderer_);
    scene_->KeepStillLayer(true);
    return true;
}

void Window::Layout(Engine& engine) {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vec2 output{static_cast<float>(ow), static_cast<float>(oh)};
    viewport_ = FitViewport(output);
    // The second argument is output pixels per window coordinate: a window 1280 wide with an
    // output of 2560 gives 2. A size of 0 gives 1 instead of a division by zero.
    input_.SetLayout(viewport_,
                     {ww > 0 ? output.x / static_cast<float>(ww) : 1, wh > 0 ? output.y / static_cast<float>(wh) : 1});
    input_.SetOutputSize(output);
    // A minimised window has no size; the game keeps the last one meanwhile.
    if (viewport_.w >= 1 && viewport_.h >= 1) engine.SetScreenSize({viewport_.w, viewport_.h});
    laidOut_ = true;
    // Widening a window can move the picture sideways without changing its size, so equal draw
    // lists do not prove that the screen is right.
    dirty_ = true;
}

bool Window::Pump(Engine& engine, bool takeInput) {
    if (!renderer_) return false;
    if (!laidOut_) Layout(engine);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            open = false;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            Layout(engine);
        else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
            dirty_ = true;
            scene_->ForgetStillLayer();
        } else if (e.type == SDL_WINDOWEVENT)
            dirty_ = true;  // shown, exposed, restored: what is on screen may be gone
        else if (takeInput)
            input_.Handle(e);
    }
    if (!takeInput) input_.Clear();
    return open;
}

void Window::Render(Engine& engine) {
    if (!laidOut_) Layout(engine);
    BuildDrawList(engine, {viewport_.w, viewport_.h}, list_);
    scene_->Draw(list_, viewport_);
    scene_->DrawAds(engine, viewport_);
}

void Window::Present(Engine& engine) {
    // Before the first layout viewport_ is all zero, so its size counts only afterwards; otherwise
    // this would return before Layout could run.
    if (!renderer_ || (laidOut_ && (viewport_.w < 1 || viewport_.h < 1))) return;
    if (!laidOut_) Layout(engine);
    BuildDrawList(engine, {viewport_.w, viewport_.h}, list_);
    adsdk::BuildAdScreen(engine.System<adsdk::MobileAds>(), {viewport_.w, viewport_.h}, ads_);
    // Returning here also skips any vsync wait, so the pacing of idle frames has to come from the
    // caller.
    if (!dirty_ && SamePicture(list_, shown_) && SamePicture(ads_, shownAds_)) return;
    scene_->Draw(list_, viewport_);
    scene_->DrawAds(engine, viewport_);
    SDL_RenderPresent(renderer_);
    // Swapping keeps both lists' storage in use; list_ now holds the older picture until the next
    // build.
    std::swap(list_, shown_);
    std::swap(ads_, shownAds_);
    dirty_ = false;
    ++presented_;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
    // `mode` is read only after SDL has filled it; a missing window or display gives 0.
    return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

bool Window::Capture(Engine& engine, const PixelRect& part, const std::string& file, std::string* error) {
    if (!renderer_) {
        if (error) *error = "no window";
        return false;
    }
    Render(engine);
    const auto clipped = ClipToPicture(part, static_cast<int>(viewport_.w), static_cast<int>(viewport_.h));
    if (!clipped) {
        if (error) *error = "the part asked for lies outside the picture";
        return false;
    }
    SDL_Rect r = *clipped;
    // Moves the part from picture to output coordinates: with the viewport at x = 160, a part at x
    // = 10 is read from 170.
    r.x += static_cast<int>(viewport_.x);
    r.y += static_cast<int>(viewport_.y);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s || SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        if (error) *error = std::string("cannot read the window's picture: ") + SDL_GetError();
        if (s) SDL_FreeSurface(s);
        return false;
    }
    const bool ok = SavePng(s, file, error);
    SDL_FreeSurface(s);
    dirty_ = true;  // what the screen shows is not shown_ any more
    return ok;
}

}  // namespace fs::sdl
