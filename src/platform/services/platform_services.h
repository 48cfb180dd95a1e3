#pragma once
// What the game asks of the platform beyond the scene: opening a web address, quitting,
// where played sounds go, and a picture of part of the frame. Each back end implements it side by side (the desktop's window and
// mixer, the recording stand-in of headless runs and tests); the interface keeps no record.

#include <optional>
#include <string>

namespace fs {

class AudioSource;
struct AudioClip;
class PlatformClock;
struct PixelRect;

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    /// Opens `url` with the platform's opener (never through a shell).
    virtual void OpenURL(const std::string& url) = 0;
    /// Asks the program to end after the current frame.
    virtual void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Sound: the engine tells the back end what the audio sources do.
    virtual void OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot) = 0;
    virtual void OnStop(const AudioSource& source) = 0;
    virtual void OnPause(const AudioSource& source, bool paused) = 0;

    /// The clock of services that stand for the outside world, when the platform has one of
    /// its own (the desktop: wall time); null lets the engine's clock serve (headless).
    virtual PlatformClock* OutsideClock() { return nullptr; }

    /// Draws the frame as it stands and writes `rect` of it (the engine's screen pixels,
    /// origin top left; clipped to the screen) as a PNG file `file`, replacing what is there.
    /// False with the reason in `error` when no picture could be taken (a back end without a
    /// renderer). Main thread.
    virtual bool CapturePicture(const PixelRect& rect, const std::string& file, std::string& error) {
        (void)rect;
        (void)file;
        error = "this back end has no renderer to take pictures";
        return false;
    }

    /// A file the game keeps (a photo) was written or removed: a back end whose files are a
    /// copy of lasting storage stores them again (the browser's). Main thread.
    virtual void KeptFilesChanged() {}

    /// Hands `text` to the user as a file named `name` (a browser's download); false where the
    /// game writes its files itself.
    virtual bool OfferDownload(const std::string& name, const std::string& text) {
        (void)name;
        (void)text;
        return false;
    }
    /// Asks the user to choose a file (a browser's picker); false where the platform has none.
    /// The text of what is chosen comes later, from TakeChosenFile.
    virtual bool ChooseFile() { return false; }
    virtual std::optional<std::string> TakeChosenFile() { return std::nullopt; }

    /// Whether the device can vibrate (a phone or tablet), and a vibration of that length.
    virtual bool CanVibrate() const { return false; }
    virtual void Vibrate(int milliseconds) { (void)milliseconds; }

private:
    bool quitRequested_ = false;
};

}  // namespace fs
