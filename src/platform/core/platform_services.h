#pragma once
// What the game asks of the platform beyond the scene: opening a web address, quitting, and
// where played sounds go. The base class records everything, which is what the headless back
// end and the tests use; the desktop back end overrides it.

#include <string>
#include <vector>

namespace fs {

class AudioSource;
struct AudioClip;
class PlatformClock;

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    /// Opens `url` with the platform's opener (never through a shell).
    virtual void OpenURL(const std::string& url) { openedUrls.push_back(url); }
    /// Asks the program to end after the current frame.
    virtual void Quit() { quitRequested = true; }

    // Sound: the engine tells the back end what the audio sources do.
    virtual void OnPlay(const AudioSource&, const AudioClip& clip, bool oneShot);
    virtual void OnStop(const AudioSource&) {}
    virtual void OnPause(const AudioSource&, bool /*paused*/) {}

    /// The clock of services that stand for the outside world, when the platform has one of
    /// its own (the desktop: wall time); null lets the engine's clock serve (headless).
    virtual PlatformClock* OutsideClock() { return nullptr; }

    std::vector<std::string> openedUrls;
    std::vector<std::string> played;
    bool quitRequested = false;
};

}  // namespace fs
