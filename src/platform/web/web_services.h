#pragma once
// The browser back end's platform services: sounds through WebAudio (each source's own clip
// restarted on it, one-shots mixed over it, volume and mute followed every frame), web
// addresses opened in a new tab, pictures of the canvas, kept files copied to the browser's
// storage. Synthesised clips are made once at the audio context's rate, and clips of files (the
// cues and the music) decoded once by the page; the page keeps them.

#include <map>
#include <string>

#include "platform/base/object.h"
#include "platform/render/draw_list.h"
#include "platform/services/platform_services.h"

namespace fs {
class Engine;
}

namespace fs::web {

class Canvas;

class WebServices final : public PlatformServices {
public:
    void OpenURL(const std::string& url) override;
    void OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot) override;
    void OnStop(const AudioSource& source) override;
    void OnPause(const AudioSource& source, bool paused) override;
    bool CapturePicture(const PixelRect& rect, const std::string& file, std::string& error) override;
    void KeptFilesChanged() override;
    bool OfferDownload(const std::string& name, const std::string& text) override;
    bool ChooseFile() override;
    std::optional<std::string> TakeChosenFile() override;
    bool CanVibrate() const override;
    void Vibrate(int milliseconds) override;

    /// The canvas the page draws `engine`'s frames with, into `viewport` (all three the page's;
    /// they outlive the services).
    void Show(Engine& engine, Canvas& canvas, const PixelRect& viewport) {
        engine_ = &engine;
        canvas_ = &canvas;
        viewport_ = &viewport;
    }

    /// Applies volume and mute changes and silences sources that were destroyed. Once a frame.
    void Update();

private:
    struct Voice {
        Ref<const AudioSource> source;  // none once the source is destroyed
        int id = 0;
        float volume = -1;
    };
    Voice& VoiceOf(const AudioSource& source);
    int ClipId(const AudioClip& clip);
    static float VolumeOf(const AudioSource& source);

    Engine* engine_ = nullptr;
    Canvas* canvas_ = nullptr;
    const PixelRect* viewport_ = nullptr;
    std::map<const AudioSource*, Voice> voices_;
    std::map<std::string, int> clips_;
    int nextVoice_ = 1;
};

}  // namespace fs::web
