#pragma once
// The headless frame driver: steps the engine with a fixed frame time, no window, no clock.
// Runs stop once the game asks to quit or a frame limit is reached.

#include <functional>
#include <string>
#include <vector>

namespace fs {

class Engine;

/// What a renderer would draw this frame, counted without drawing.
struct DrawSummary {
    long long frame = 0;
    int images = 0;     // images on active objects that are not fully transparent
    int texts = 0;      // non-empty text labels on active objects, not fully transparent
    int particles = 0;  // live particles of active particle effects
    friend bool operator==(const DrawSummary&, const DrawSummary&) = default;
};

/// Counts what the engine's current scenes would draw.
DrawSummary SummarizeDrawList(Engine& engine);

class HeadlessRunner {
public:
    static constexpr float kDefaultDt = 1.0f / 60.0f;

    /// `dt`: seconds of real time per frame (the game clock advances by dt · time scale).
    /// Asynchronous scene loads then finish in the frame that asked for them.
    explicit HeadlessRunner(Engine& engine, float dt = kDefaultDt);

    Engine& GetEngine() const { return engine_; }

    /// Limits the frames this runner will run in total; negative: no limit.
    void SetFrameLimit(long long frames) { limit_ = frames; }
    long long FrameLimit() const { return limit_; }
    long long FramesRun() const { return framesRun_; }
    bool LimitReached() const { return limit_ >= 0 && framesRun_ >= limit_; }
    bool QuitRequested() const;
    /// True while frames may run: no quit asked, limit not reached.
    bool CanStep() const { return !QuitRequested() && !LimitReached(); }

    /// Runs one frame; false (and nothing run) when CanStep() is false.
    bool Step();
    /// Runs up to `frames` frames; returns how many ran.
    long long RunFrames(long long frames);

    /// Called after every frame this runner runs (a window shows the frame there).
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }

    /// Writes a picture of the current frame to `file`; a back end that can draw installs it.
    using ScreenshotHook = std::function<bool(const std::string& file, std::string& error)>;
    void SetScreenshotHook(ScreenshotHook hook) { screenshot_ = std::move(hook); }
    /// False with `error` set when the picture could not be written or nothing can draw.
    bool Screenshot(const std::string& file, std::string& error) const;

    /// Records a DrawSummary after every frame (off by default: counting costs a walk of
    /// every object).
    void RecordDraws(bool on) { recordDraws_ = on; }
    const std::vector<DrawSummary>& Draws() const { return draws_; }

private:
    Engine& engine_;
    float dt_;
    long long limit_ = -1;
    long long framesRun_ = 0;
    bool recordDraws_ = false;
    std::function<void()> afterFrame_;
    ScreenshotHook screenshot_;
    std::vector<DrawSummary> draws_;
};

}  // namespace fs
