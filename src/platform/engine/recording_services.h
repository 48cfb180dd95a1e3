#pragma once
// The stand-in platform services of headless runs and tests: nothing is shown or heard, and
// every sound started and address opened is recorded for scripts and tests to check. It can
// also sit in front of a real back end (a script played in a window), passing each call on.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/services/platform_services.h"

namespace fs {

class Engine;

class RecordingServices final : public PlatformServices {
public:
    /// One start of a clip: the frame it happened in (Engine::FrameCount), its name, and
    /// whether it was a one-shot on top of the source's own clip.
    struct PlayRecord {
        long long frame = 0;
        std::string clip;
        bool oneShot = false;
    };

    /// `inner`: the back end that really plays and opens (none: nothing happens).
    explicit RecordingServices(std::unique_ptr<PlatformServices> inner = nullptr) : inner_(std::move(inner)) {}

    void OpenURL(const std::string& url) override;
    void Quit() override;
    void OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot) override;
    void OnStop(const AudioSource& source) override;
    void OnPause(const AudioSource& source, bool paused) override;
    /// Recorded, then passed on; with no back end behind, no picture can be taken.
    bool CapturePicture(const PixelRect& rect, const std::string& file, std::string& error) override;

    /// The back end calls are passed to; null when there is none.
    PlatformServices* Inner() const { return inner_.get(); }

    /// Every clip started, oldest first.
    const std::vector<PlayRecord>& Plays() const { return plays_; }
    /// Names of the clips started in `frame`.
    std::vector<std::string> ClipsPlayedIn(long long frame) const;
    /// Number of Stop calls on audio sources that were playing.
    long long Stops() const { return stops_; }

    std::vector<std::string> openedUrls;  // oldest first
    std::vector<std::string> played;      // clip names, oldest first
    std::vector<PixelRect> captures;      // every picture asked for, oldest first

    /// A device that vibrates (tests and `--vibrates`); each vibration asked for is kept.
    bool canVibrate = false;
    std::vector<int> vibrations;
    bool CanVibrate() const override { return canVibrate || (inner_ && inner_->CanVibrate()); }
    void Vibrate(int milliseconds) override;
    /// A platform of downloads and a file picker (the browser's), for tests: each download is
    /// kept, and `chosen` is what the picker gives.
    bool downloads = false;
    std::vector<std::pair<std::string, std::string>> offered;
    std::optional<std::string> chosen;
    int picks = 0;
    bool OfferDownload(const std::string& name, const std::string& text) override;
    bool ChooseFile() override;
    std::optional<std::string> TakeChosenFile() override;

private:
    std::unique_ptr<PlatformServices> inner_;
    std::vector<PlayRecord> plays_;
    long long stops_ = 0;
};

/// The engine's services as the recording stand-in they are in headless runs and tests.
RecordingServices& Recorded(Engine& engine);

}  // namespace fs
