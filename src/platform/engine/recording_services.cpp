/*
 * Notes what game code asks of the platform in lists and counters that can be checked afterwards,
 * and forwards the calls to the inner back end when there is one. URLs, vibrations, sounds and
 * pictures are noted whether or not a back end takes them; downloads and file picks go to the
 * inner one first and are noted only when it declines.
 */
#include "platform/engine/recording_services.h"

#include "platform/engine/engine.h"
#include "platform/scene/assets.h"

namespace fs {

void RecordingServices::OpenURL(const std::string& url) {
    openedUrls.push_back(url);
    if (inner_) inner_->OpenURL(url);
}

void RecordingServices::Vibrate(int milliseconds) {
    vibrations.push_back(milliseconds);
    if (inner_) inner_->Vibrate(milliseconds);
}

// `offered` holds only downloads the inner back end did not take. With `downloads` false those are
// refused and not kept.
bool RecordingServices::OfferDownload(const std::string& name, const std::string& text) {
    if (inner_ && inner_->OfferDownload(name, text)) return true;
    if (!downloads) return false;
    offered.emplace_back(name, text);
    return true;
}

bool RecordingServices::ChooseFile() {
    if (inner_ && inner_->ChooseFile()) return true;
    if (!downloads) return false;
    ++picks;
    return true;
}

std::optional<std::string> RecordingServices::TakeChosenFile() {
    if (inner_)
        if (auto text = inner_->TakeChosenFile()) return text;
    auto text = std::move(chosen);
    // Moving out of an optional leaves it engaged with a moved-from string; without the reset the
    // next call would return a text again instead of nothing.
    chosen.reset();
    return text;
}

void RecordingServices::Quit() {
    PlatformServices::Quit();
    if (inner_) inner_->Quit();
}

void RecordingServices::OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot) {
    // Engine::Current() is asked only when an engine is current; a sound started without one is
    // filed under frame 0.
    const long long frame = Engine::HasCurrent() ? Engine::Current().FrameCount() : 0;
    plays_.push_back({frame, clip.name, oneShot});
    played.push_back(clip.name);
    if (inner_) inner_->OnPlay(source, clip, oneShot);
}

void RecordingServices::OnStop(const AudioSource& source) {
    ++stops_;
    if (inner_) inner_->OnStop(source);
}

void RecordingServices::OnPause(const AudioSource& source, bool paused) {
    if (inner_) inner_->OnPause(source, paused);
}

bool RecordingServices::CapturePicture(const PixelRect& rect, const std::string& file, std::string& error) {
    captures.push_back(rect);
    if (inner_) return inner_->CapturePicture(rect, file, error);
    return PlatformServices::CapturePicture(rect, file, error);
}

std::vector<std::string> RecordingServices::ClipsPlayedIn(long long frame) const {
    std::vector<std::string> out;
    for (const auto& p : plays_)
        if (p.frame == frame) out.push_back(p.clip);
    return out;
}

RecordingServices& Recorded(Engine& engine) {
    // Only the engine's default services and the scripted runner's are recordings; a test
    // that asks another engine is wrong at once, not later.
    return dynamic_cast<RecordingServices&>(engine.Services());
}

}  // namespace fs
