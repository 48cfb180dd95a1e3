#include "platform/web/web_page.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/adsdk/ad_screen.h"
#include "platform/adsdk/mobile_ads.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/input/event_system.h"
#include "platform/input/touch_areas.h"
#include "platform/run/backend.h"
#include "platform/run/program.h"
#include "platform/run/script.h"
#include "platform/scene/components.h"
#include "platform/scene/scene.h"
#include "platform/storage/held_writes.h"
#include "platform/storage/preferences.h"
#include "platform/web/canvas.h"
#include "platform/web/page.h"
#include "platform/web/web_input.h"
#include "platform/web/web_prefs.h"
#include "platform/web/web_services.h"

namespace fs::web {
namespace {

/// The game on the page's canvas: the pointer and the back gesture from the page, frames drawn
/// on the canvas, sound through WebAudio, the preferences stored by the browser. The browser's
/// animation frames pace free play (frame below).
class WebBackend final : public Backend {
public:
    std::unique_ptr<PlatformServices> MakeServices() override {
        auto owned = std::make_unique<WebServices>();
        services_ = owned.get();
        return owned;
    }
    std::unique_ptr<PreferencesStore> KeepPreferences(std::unique_ptr<PreferencesStore> store) override {
        return SyncedAfterWrites(std::move(store));
    }
    void Open(Engine& engine) override;
    bool Pump(Engine& engine, bool toGame) override;
    void Present(Engine& engine) override {
        services_->Update();
        canvas.Draw(engine, viewport);
    }
    bool Picture(Engine& engine, const PixelRect& part, const std::string& file, std::string& error) override {
        (void)engine;
        return services_->CapturePicture(part, file, error);
    }
    bool PacesFreePlay() const override { return true; }

    Canvas canvas;
    WebInput input;
    PixelRect viewport{0, 0, 1280, 720};

private:
    WebServices* services_ = nullptr;
};

struct Page {
    WebBackend backend;
    std::unique_ptr<ProgramRun> run;
    double last = 0;
    bool ended = false;
    // What the frames cost the program (step and draw, the page's drawing included), ms.
    double spent = 0, most = 0;
    long long timed = 0;
    // Calm: with nothing due and the picture still, the browser's frames stop until the next
    // thing is due or the page has news (input, a resize, a tab shown, a picture arrived).
    std::vector<float> lastPicture;
    int stillFrames = 0;
    double pace = 1.0 / 60;  // the last awake frame's length, s
    bool asleep = false, hidden = false, woke = false;
    unsigned wakeToken = 0;  // a wake-up timer counts only if no other came since
    float leastTouch = 48;   // canvas pixels a control's hit rectangle has at least each way
};

// The one page of the program; it lives until the tab closes.
Page* page = nullptr;

// A finger's width in CSS pixels: no control takes presses in less, however small the screen.
constexpr float kFingerCss = 48;

void layout(Vec2 canvas) {
    const PixelRect v = FitViewport(canvas);
    if (v.w < 1 || v.h < 1) return;  // a hidden tab keeps the last size
    page->backend.viewport = v;
    page->backend.input.SetViewport(v);
    page->leastTouch = kFingerCss * static_cast<float>(EM_ASM_DOUBLE(return window.devicePixelRatio || 1;));
    if (page->run) {
        page->run->GetEngine().SetScreenSize({v.w, v.h});
        page->run->GetEngine().Events().SetMinimumTouch(page->leastTouch);
    }
}

// Frames of one picture before the loop may stop: an Update that moves something shows it.
constexpr int kStillFrames = 2;
// Nothing due this soon is worth stopping for.
constexpr double kSleepAtLeast = 0.05;

void wake() {
    if (!page || !page->asleep || page->hidden || page->ended) return;
    page->asleep = false;
    page->woke = true;
    ++page->wakeToken;
    emscripten_resume_main_loop();
}

void wakeTimer(void* token) {
    if (page && static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(token)) == page->wakeToken) wake();
}

/// Stops the frames when the picture has stood still and nothing is due soon; a timer wakes
/// them a frame before the next thing is due.
void maybeSleep(Engine& engine) {
    const std::vector<float>& picture = page->backend.canvas.Commands();
    page->stillFrames = picture == page->lastPicture ? page->stillFrames + 1 : 0;
    page->lastPicture = picture;
    if (page->stillFrames < kStillFrames) return;
    const double due = engine.NextDue();
    if (due < kSleepAtLeast) return;
    page->asleep = true;
    emscripten_pause_main_loop();
    const unsigned token = ++page->wakeToken;
    if (std::isfinite(due))
        emscripten_async_call(wakeTimer, reinterpret_cast<void*>(static_cast<std::uintptr_t>(token)),
                              static_cast<int>(std::max(0.0, due - page->pace) * 1000));
}

void WebBackend::Open(Engine& engine) {
    const int w = EM_ASM_INT(return Module['canvas'].width;);
    const int h = EM_ASM_INT(return Module['canvas'].height;);
    layout({static_cast<float>(w), static_cast<float>(h)});
    engine.SetScreenSize({viewport.w, viewport.h});
    engine.Events().SetMinimumTouch(page->leastTouch);
    services_->Show(engine, canvas, viewport);
}

bool WebBackend::Pump(Engine& engine, bool toGame) {
    if (toGame) input.Feed(engine.Input());
    return true;
}

void frame(void*) {
    if (!page || page->ended) return;
    const double now = emscripten_get_now();
    double real = (now - page->last) / 1000.0;
    page->last = now;
    Engine& engine = page->run->GetEngine();
    // After a sleep the clocks catch up with the wall as the frames left out would have moved
    // them, up to a frame before what was due, and this frame is an ordinary one that reaches
    // it; a timer that fired late is a stall, not a leap.
    if (std::exchange(page->woke, false)) {
        real -= engine.SkipIdle(std::min(real, engine.NextDue()) - page->pace);
        real = std::min(real, page->pace);
    }
    // A tab in the background gets no frames; coming back must not leap the game ahead.
    real = std::clamp(real, 0.0, 0.1);
    page->pace = std::min(real, 1.0 / 30);
    page->backend.Pump(engine, true);
    if (!page->run->Frame(static_cast<float>(real))) {
        page->ended = true;
        emscripten_cancel_main_loop();
        page->run->Finish();
        EM_ASM(Module['fsPage'].ended(););
        return;
    }
    page->backend.Present(engine);
    const double took = emscripten_get_now() - now;
    page->spent += took;
    page->most = std::max(page->most, took);
    ++page->timed;
    maybeSleep(engine);
}

}  // namespace

int Run(const ProgramOptions& options) {
    page = new Page;
    int code = 0;
    // Free play only: the browser paces the frames.
    ProgramOptions o = options;
    o.script.clear();
    o.screenshot.clear();
    page->run = ProgramRun::Start(o, nullptr, page->backend, code);
    if (!page->run) {
        delete page;
        page = nullptr;
        return code;
    }
    page->last = emscripten_get_now();
    EM_ASM(Module['fsPage'].started(););
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
    return 0;
}

}  // namespace fs::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void fs_web_pointer(int kind, float x, float y) {
    if (!fs::web::page) return;
    using Kind = fs::PointerEvent::Kind;
    fs::web::page->backend.input.Push(kind == 0 ? Kind::Down : kind == 2 ? Kind::Up : Kind::Move, {x, y});
    fs::web::wake();
}

EMSCRIPTEN_KEEPALIVE void fs_web_back() {
    if (!fs::web::page) return;
    fs::web::page->backend.input.Back();
    fs::web::wake();
}

EMSCRIPTEN_KEEPALIVE void fs_web_pause(int paused) {
    using fs::web::page;
    if (!page || page->ended) return;
    page->hidden = paused != 0;
    if (paused) {
        emscripten_pause_main_loop();
        // A hidden tab may be closed or dropped with no other word: the clocks catch up with a
        // sleep it cut short (a still picture is still the child's screen), and what the game
        // holds back is written, before the page makes its copy in the browser's storage.
        if (page->run) {
            fs::Engine& engine = page->run->GetEngine();
            const double now = emscripten_get_now();
            if (page->asleep || page->woke) engine.SkipIdle((now - page->last) / 1000.0);
            page->last = now;
            engine.Local<fs::HeldWrites>().WriteAll();
        }
        return;
    }
    // The hidden stretch is not the game's time; a sleep it cut short starts over.
    page->last = emscripten_get_now();
    page->asleep = page->woke = false;
    page->stillFrames = 0;
    ++page->wakeToken;
    emscripten_resume_main_loop();
}

EMSCRIPTEN_KEEPALIVE void fs_web_resize(float width, float height) {
    if (!fs::web::page) return;
    fs::web::layout({width, height});
    fs::web::wake();
}

EMSCRIPTEN_KEEPALIVE void fs_web_wake() { fs::web::wake(); }

EMSCRIPTEN_KEEPALIVE int fs_web_asleep() { return fs::web::page && fs::web::page->asleep ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE double fs_web_due() {
    using fs::web::page;
    return page && page->run ? page->run->GetEngine().NextDue() : 0;
}

EMSCRIPTEN_KEEPALIVE int fs_web_aim(const char* path, float* out) {
    using namespace fs;
    if (!web::page || !web::page->run) return 0;
    Engine& engine = web::page->run->GetEngine();
    SceneObject* o = FindScriptObject(engine, path);
    if (!o || !o->ActiveInHierarchy()) return 0;
    const Camera* camera = MainCamera(engine);
    if (!camera) return 0;
    const Vec3 s = camera->WorldToScreenPoint(AimPoint(*o));
    const PixelRect& v = web::page->backend.viewport;
    out[0] = v.x + s.x;
    out[1] = v.y + v.h - s.y;
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* fs_web_touch_areas() {
    using namespace fs;
    static std::string text;
    text.clear();
    if (!web::page || !web::page->run) return text.c_str();
    Engine& engine = web::page->run->GetEngine();
    const Camera* camera = MainCamera(engine);
    if (!camera) return text.c_str();
    const PixelRect& v = web::page->backend.viewport;
    // A line each: the path, a tab, then left, top, width and height in canvas pixels.
    for (const TouchArea& a : TouchAreas(engine, *camera, TouchAreaView::Now))
        text += a.path + '\t' + std::to_string(v.x + a.box.l) + ' ' + std::to_string(v.y + v.h - a.box.t) + ' ' +
                std::to_string(a.box.Width()) + ' ' + std::to_string(a.box.Height()) + '\n';
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* fs_web_touch_at(float x, float y) {
    using namespace fs;
    static std::string text;
    text.clear();
    if (!web::page || !web::page->run) return text.c_str();
    Engine& engine = web::page->run->GetEngine();
    const PixelRect& v = web::page->backend.viewport;
    const Vec2 screen{x - v.x, v.y + v.h - y};
    if (std::string layer = engine.Events().LayerCovering(screen); !layer.empty()) return (text = layer).c_str();
    SceneObject* hit = engine.Events().HitTest(screen);
    for (SceneObject* o = hit; o; o = o->Parent()) {
        if (IsControl(*o)) return (text = o->Path()).c_str();
        for (std::size_t i = 0; i < o->ComponentCount(); ++i)
            if (dynamic_cast<const PointerTarget*>(&o->ComponentAt(i)))
                return (text = "the press target of " + o->Path()).c_str();
    }
    if (hit) text = "the picture " + hit->Path();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int fs_web_ad_shown() {
    using namespace fs;
    return web::page && web::page->run && web::page->run->GetEngine().System<adsdk::MobileAds>().FullScreen() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int fs_web_ad_close(float* out) {
    using namespace fs;
    if (!web::page || !web::page->run) return 0;
    const auto& sdk = web::page->run->GetEngine().System<adsdk::MobileAds>();
    if (!sdk.FullScreen() || !sdk.CanClose()) return 0;
    const PixelRect& v = web::page->backend.viewport;
    const gui::Rect r = adsdk::AdLayout::CloseButton({v.w, v.h});
    out[0] = v.x + r.x + r.width / 2;
    out[1] = v.y + r.y + r.height / 2;
    return 1;
}

EMSCRIPTEN_KEEPALIVE void fs_web_frame_cost(double* out) {
    using fs::web::page;
    out[0] = static_cast<double>(page ? page->timed : 0);
    out[1] = page && page->timed ? page->spent / static_cast<double>(page->timed) : 0;
    out[2] = page ? page->most : 0;
    // Reading resets the figures, so each call covers only the frames since the one before.
    if (page) page->spent = page->most = 0, page->timed = 0;
}

EMSCRIPTEN_KEEPALIVE const char* fs_web_pref(const char* key) {
    // Static because the pointer is returned to the page; the text holds only until the next call.
    static std::string text;
    text.clear();
    if (const auto v = fs::Preferences().Find(key)) {
        if (const auto* i = std::get_if<std::int32_t>(&*v))
            text = "int " + std::to_string(*i);
        else if (const auto* f = std::get_if<float>(&*v))
            text = "float " + std::to_string(*f);
        else
            text = "string " + std::get<std::string>(*v);
    }
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* fs_web_text(const char* path) {
    using namespace fs;
    static std::string text;
    text.clear();
    if (!web::page || !web::page->run) return text.c_str();
    if (SceneObject* o = FindScriptObject(web::page->run->GetEngine(), path); o && o->ActiveInHierarchy())
        if (const Text* t = o->GetComponent<Text>()) text = t->text;
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* fs_web_scene() {
    static std::string name;
    name.clear();
    if (fs::web::page && fs::web::page->run) name = fs::web::page->run->GetEngine().ActiveScene().Name();
    return name.c_str();
}
}
