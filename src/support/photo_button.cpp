/*
 * Takes one photo of the model and disables the camera button once it is kept. Update shows the
 * button alongside ShowWith. TakePhoto captures at once or, when it had to hide controls, sets
 * hiddenAt_ so that Update captures in a later frame and shows them again. Capture measures the
 * frame in pixels, lets KeepPhoto write and name the file, and sets taken_ only when that worked.
 */
#include "support/photo_button.h"

#include <algorithm>
#include <chrono>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/render/draw_list.h"
#include "platform/scene/checked.h"
#include "platform/scene/run_context.h"
#include "platform/services/platform_services.h"
#include "support/photos.h"
#include "support/settings_manager.h"

namespace fs::game {
namespace {

constexpr float kFlashSeconds = 0.15f;

}  // namespace

PixelRect ScreenRectOf(const SceneObject& frame) {
    Engine& engine = EngineOf(frame);
    const auto* rect = frame.GetComponent<RectTransform>();
    const Vec2 size = rect ? rect->sizeDelta : Vec2{100, 100};
    const Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
    // Edges relative to the pivot: a width of 200 with pivot.x 0.25 runs from -50 to 150.
    const float l = -pivot.x * size.x, r = (1 - pivot.x) * size.x;
    const float b = -pivot.y * size.y, t = (1 - pivot.y) * size.y;
    const Camera* camera = MainCamera(engine);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // All four corners are measured, since a turned frame can have its extremes at any of them.
    for (Vec3 corner : {Vec3{l, b, 0}, Vec3{r, b, 0}, Vec3{r, t, 0}, Vec3{l, t, 0}}) {
        const Vec3 world = frame.TransformPoint(corner);
        const Vec3 screen = camera ? camera->WorldToScreenPoint(world) : world;
        x0 = std::min(x0, screen.x);
        x1 = std::max(x1, screen.x);
        y0 = std::min(y0, screen.y);
        y1 = std::max(y1, screen.y);
    }
    // The camera counts pixels up from the bottom; pictures count down from the top.
    return {x0, engine.ScreenSize().y - y1, x1 - x0, y1 - y0};
}

void PhotoButton::Update() {
    const bool show = ShowWith && ShowWith->ActiveInHierarchy();
    if (SceneObject* camera = CameraBtn.Get(); camera && camera->ActiveSelf() != show) camera->SetActive(show);
    // A frame has been drawn since the controls in the way were hidden: the photo is of that one.
    if (hiddenAt_ >= 0 && EngineOf(*this).FrameCount() > hiddenAt_) {
        hiddenAt_ = -1;
        Capture();
        // Shown again here and not in Capture, which returns early when no photo could be kept.
        for (const Ref<SceneObject>& o : hidden_)
            if (o) o->SetActive(true);
        hidden_.clear();
    }
}

void PhotoButton::TakePhoto() {
    // A tap during the wait is ignored; after a failed capture neither condition holds, so another
    // try is possible.
    if (taken_ || hiddenAt_ >= 0) return;
    if (SettingsManager* cues = SettingsManager::Instance.Get()) cues->BtnClickSnd();
    // Only what is active now is listed, so a control that was already hidden is not switched on
    // afterwards.
    for (const Ref<SceneObject>& r : HiddenInPhoto)
        if (SceneObject* o = r.Get(); o && o->ActiveSelf()) {
            o->SetActive(false);
            hidden_.emplace_back(o);
        }
    if (!hidden_.empty()) {
        hiddenAt_ = EngineOf(*this).FrameCount();
        return;
    }
    Capture();
}

void PhotoButton::Capture() {
    Engine& engine = EngineOf(*this);
    const PixelRect area = ScreenRectOf(FS_NEED(Frame));
    const auto folder = PhotoFolder();
    if (!folder) {
        if (RunContext::Current().FirstTime("no photo folder"))
            DebugLog::Log("Photo not taken: there is no pictures folder and the preferences are kept in memory only");
        return;
    }
    // KeepPhoto hands the lambda a temporary name and gives the file its photo name only after
    // checking that the PNG is whole.
    const KeptPhoto kept =
        KeepPhoto(*folder, std::chrono::system_clock::now(), [&](const std::string& file, std::string& error) {
            return engine.Services().CapturePicture(area, file, error);
        });
    if (kept.file.empty()) {
        DebugLog::Log("Photo not taken: " + kept.error);
        return;
    }
    taken_ = true;
    engine.Services().KeptFilesChanged();
    DebugLog::Log("Photo kept: " + kept.file.filename().string());
    if (Image* icon = Icon.Get(); icon && TakenSprite) icon->sprite = TakenSprite;
    if (Button* b = CameraBtn ? CameraBtn->GetComponent<Button>() : nullptr) b->interactable = false;
    if (SceneObject* flash = Flash.Get()) {
        flash->SetActive(true);
        // The method is named by a string, so renaming HideFlash means changing it here too.
        Invoke("HideFlash", kFlashSeconds);
    }
}

void PhotoButton::HideFlash() {
    if (SceneObject* flash = Flash.Get()) flash->SetActive(false);
}

void PhotoButton::CheckSceneData(std::vector<std::string>& problems) const {
    // Icon, TakenSprite and Flash may stay unset; Capture needs Frame, and without ShowWith the
    // camera button would stay hidden.
    if (!Frame) problems.emplace_back("Frame is not set");
    if (!ShowWith) problems.emplace_back("ShowWith is not set");
    if (!CameraBtn) problems.emplace_back("CameraBtn is not set");
}

}  // namespace fs::game
