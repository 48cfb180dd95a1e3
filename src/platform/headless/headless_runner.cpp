/*
 * Advances the engine by a fixed time per frame and can tally what is visible after each one.
 * RunFrames repeats Step, which checks CanStep first, so a quit request or the frame limit ends
 * both. The optional draw records and hooks work on the state the frame left behind.
 */
#include "platform/headless/headless_runner.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/components.h"

namespace fs {
namespace {

// Multiplies the alpha of each CanvasGroup from the object up to its root: 0.5 inside 0.5 gives
// 0.25, and no group gives 1.
float groupAlpha(const SceneObject& o) {
    float a = 1;
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (auto* g = p->GetComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}

}  // namespace

DrawSummary SummarizeDrawList(Engine& engine) {
    DrawSummary s;
    s.frame = engine.FrameCount();
    engine.ForEachObject(
        [&](SceneObject& o) {
            if (!o.ActiveInHierarchy()) return;
            const Image* img = o.GetComponent<Image>();
            const Text* text = o.GetComponent<Text>();
            const ParticleSystem* ps = o.GetComponent<ParticleSystem>();
            if (!img && !text && !ps) return;
            const float alpha = groupAlpha(o);
            // One zero factor makes the product zero and leaves the image out.
            if (img && alpha * img->color.a * img->renderedAlpha > 0) ++s.images;
            if (text && !text->text.empty() && alpha * text->color.a > 0) ++s.texts;
            if (ps) s.particles += static_cast<int>(ps->Particles().size());
        },
        false);
    return s;
}

// A zero, negative or NaN dt fails the comparison and becomes kDefaultDt.
HeadlessRunner::HeadlessRunner(Engine& engine, float dt) : engine_(engine), dt_(dt > 0 ? dt : kDefaultDt) {
    // Frames here take no real time: a worker's parse must not decide in which frame a scene
    // arrives, or runs would not repeat.
    engine_.Loader().waitForParsing = true;
}

bool HeadlessRunner::QuitRequested() const { return engine_.Services().QuitRequested(); }

bool HeadlessRunner::Step() {
    if (!CanStep()) return false;
    engine_.Step(dt_);
    ++framesRun_;
    // Recorded before the hook runs, so changes made there are not counted in this frame.
    if (recordDraws_) draws_.push_back(SummarizeDrawList(engine_));
    if (afterFrame_) afterFrame_();
    return true;
}

long long HeadlessRunner::RunFrames(long long frames) {
    long long ran = 0;
    while (ran < frames && Step()) ++ran;
    return ran;
}

bool HeadlessRunner::Screenshot(const std::string& file, std::string& error) const {
    if (!screenshot_) {
        error = "this build has no renderer to take pictures";
        return false;
    }
    return screenshot_(file, error);
}

}  // namespace fs
