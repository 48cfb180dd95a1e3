#pragma once
// How the program `fashion-street` runs the game once its options are read: the first
// scene, the preferences, a script or free play, on whichever back end the caller gives
// through hooks (none: headless). The game's types must be registered first. A run is a
// start step and then a step per frame with the engine on the heap, so that a back end whose
// host owns the frame loop (the browser's animation frames) drives it as the desktop's loop does.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/run/options.h"

namespace fs {

class Engine;
class PlatformServices;
class PreferencesStore;
class ProgramRun;
struct Script;

/// What a back end with a screen adds to a run; every part may be left empty.
struct RunHooks {
    /// The back end's platform services (default: none, the recording stand-in alone). A
    /// scripted run puts the recording stand-in in front of them, so that a script checks
    /// the same things with or without a window.
    std::function<std::unique_ptr<PlatformServices>()> makeServices;
    /// Wraps the preferences store the run opens (the browser stores its copy after writes).
    std::function<std::unique_ptr<PreferencesStore>(std::unique_ptr<PreferencesStore>)> preferences;
    /// Called once the engine exists, before the first scene loads (the window lays out).
    std::function<void(Engine&)> started;
    /// Called after every frame of a script (the window shows it).
    std::function<void(Engine&)> afterFrame;
    /// Writes a picture of the current frame; false with `error` set when it cannot.
    std::function<bool(Engine&, const std::string& file, std::string& error)> screenshot;
    /// Plays a run without a script (a window until it closes, through ProgramRun::Frame);
    /// default: headless frames.
    std::function<int(ProgramRun&)> play;
    /// A picture written at the end of a run that went well; empty: none.
    std::string finalScreenshot;
};

/// A run of the game as the options say: everything up to the first scene at its start, then
/// one step at a time by whoever owns the frame loop, then its end.
class ProgramRun {
public:
    /// The preferences, the engine and the first scene, with `script` (null: none; copied).
    /// Null, with `exitCode` set, when the run cannot start (see RunProgram).
    static std::unique_ptr<ProgramRun> Start(const ProgramOptions& options, const Script* script, RunHooks hooks,
                                             int& exitCode);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    Engine& GetEngine();
    const ProgramOptions& Options() const;
    bool Scripted() const;

    /// The next step of a run that paces itself: the next command of a script, or the next
    /// fixed frame of headless play. False, with nothing run, once the run is over.
    bool Step();
    /// One frame of free play that took `realSeconds` (a fixed --dt wins), for a back end that
    /// owns the frame loop. False, with nothing run, once the game asked to quit or --frames
    /// ran out.
    bool Frame(float realSeconds);
    /// Ends the run: the script's verdict, the state hash, the final picture; the exit code.
    /// `playCode` is what a back end's own play returned (ignored for a script).
    int Finish(int playCode = 0);

private:
    struct State;
    explicit ProgramRun(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

/// Runs the game as the options say, with `script` already read (null: no script); returns
/// the exit code: 0 when it ran (and the script, if any, met every expectation), 1 when the
/// script failed, the first scene could not be loaded or a picture could not be written, 2
/// for an unusable option value (an assets folder that does not exist). Diagnostics go to
/// stderr, one line each; the debug log goes to stdout.
int RunProgram(const ProgramOptions& options, const Script* script, const RunHooks& hooks = {});

/// Reads the options' script (if any) once and runs it headless: exit 2 for a script file
/// that cannot be used, 1 for a malformed one.
int RunHeadless(const ProgramOptions& options);

/// The folder of the running program (from /proc/self/exe; the working folder when unknown).
std::filesystem::path ProgramDirectory();

/// The assets an installed program uses: ../share/fashion-street/assets beside the program's
/// folder, when it is there; empty otherwise (the source tree's, compiled in, serve).
std::string InstalledAssetsFolder();

/// Says `line` on stderr as the program's own: "fashion-street: LINE".
void SayLine(const std::string& line);
/// Where a window run writes its debug log: debug.log beside the preferences file; empty when
/// the preferences are kept in memory (the log then stays on the terminal).
std::string WindowLogPath(const ProgramOptions& options);

/// A hash of what a run leaves: every object's path, activity, place, size, alpha, text and
/// picture, the clock and the length of the debug log, as 16 hex digits. Two runs of the same script
/// with the same seed give the same hash.
std::string StateHash(Engine& engine);

}  // namespace fs
