#pragma once
// What a run shows and hears the game on: a window and its input, the drawing, the sound. The
// headless, desktop and browser back ends fill it side by side; this base is the headless one
// (no window, nothing drawn or heard, frames at a fixed step). A program picks its back end at
// run time, once the options and the script are read, and hands it to the run (program.h).

#include <memory>
#include <string>

#include "platform/services/platform_services.h"
#include "platform/storage/preferences.h"

namespace fs {

class Engine;
class ProgramRun;
struct PixelRect;

class Backend {
public:
    virtual ~Backend() = default;

    // ---- Sound and the rest of the platform ---------------------------------------------
    /// The services the game plays its sounds, opens addresses and keeps files through; null
    /// for none (the recording stand-in alone). A scripted run puts the recording stand-in in
    /// front of them, so that a script checks the same things on every back end.
    virtual std::unique_ptr<PlatformServices> MakeServices() { return nullptr; }
    /// The preferences store as this back end keeps it (the browser stores its copy after writes).
    virtual std::unique_ptr<PreferencesStore> KeepPreferences(std::unique_ptr<PreferencesStore> store) { return store; }

    // ---- Window and input ---------------------------------------------------------------
    /// The engine exists and no scene is loaded yet: the window tells it the screen's size.
    virtual void Open(Engine& engine) { (void)engine; }
    /// Takes the window's events: the user's input goes to the game when `toGame` (dropped
    /// while a script drives the pointer). False once the window was closed.
    virtual bool Pump(Engine& engine, bool toGame) {
        (void)engine;
        (void)toGame;
        return true;
    }

    // ---- Drawing ------------------------------------------------------------------------
    /// Shows the frame just run, and lets the sound follow it.
    virtual void Present(Engine& engine) { (void)engine; }
    /// Draws the frame as it stands and writes `part` of it (the engine's screen pixels, origin
    /// top left) as a PNG file; false with the reason in `error` when it cannot.
    virtual bool Picture(Engine& engine, const PixelRect& part, const std::string& file, std::string& error);
    /// A picture of the whole screen (Picture of the engine's screen size).
    bool Screenshot(Engine& engine, const std::string& file, std::string& error);

    // ---- Frames -------------------------------------------------------------------------
    /// True when free play (a run without a script) is paced by this back end or its host
    /// rather than at the fixed step: real time between frames, through ProgramRun::Frame.
    virtual bool PacesFreePlay() const { return false; }
    /// Plays a free run until it ends (the window closed, the game quit, --frames ran out);
    /// the exit code. A back end whose host calls ProgramRun::Frame (the browser's) returns at once.
    virtual int Play(ProgramRun& run) {
        (void)run;
        return 0;
    }
};

}  // namespace fs
