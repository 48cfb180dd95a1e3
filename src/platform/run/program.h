#pragma once
// How the program `fashion-street` runs the game once its options are read: the first
// scene, the preferences, a script or free play, on whichever back end the caller gives
// (backend.h; none: headless). The game's types must be registered first. A run is a
// start step and then a step per frame with the engine on the heap, so that a back end whose
// host owns the frame loop (the browser's animation frames) drives it as the desktop's loop does.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/run/backend.h"
#include "platform/run/options.h"

namespace fs {

class Engine;
struct Script;

/// A run of the game as the options say: everything up to the first scene at its start, then
/// one step at a time by whoever owns the frame loop, then its end.
class ProgramRun {
public:
    /// The preferences, the engine and the first scene, with `script` (null: none; copied), on
    /// `backend`, which must outlive the run. Null, with `exitCode` set, when the run cannot
    /// start (see RunProgram).
    static std::unique_ptr<ProgramRun> Start(const ProgramOptions& options, const Script* script, Backend& backend,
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
    /// Ends the run: what the game holds back written to the preferences, the script's verdict,
    /// the state hash, the final picture (--screenshot); the exit code. `playCode` is what a
    /// back end's own play returned (ignored for a script).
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
int RunProgram(const ProgramOptions& options, const Script* script, Backend& backend);
/// RunProgram on the headless back end.
int RunProgram(const ProgramOptions& options, const Script* script);

/// Whether the run is to leave pictures: --screenshot, or `screenshot` lines in `script`.
bool WantsPictures(const ProgramOptions& options, const Script* script);

/// Picks the back end a program plays on, from its options and the script already read
/// (null: none); null for the headless one. It may say on stderr why it fell back to less
/// than was asked (no display).
using BackendChooser = std::unique_ptr<Backend> (*)(const ProgramOptions& options, const Script* script);

/// Reads the options' script (if any) once, picks the back end with `choose` and runs the
/// game on it: exit 2 for a script file that cannot be used, 1 for a malformed one, else as
/// RunProgram.
int RunOn(const ProgramOptions& options, BackendChooser choose);

/// RunOn the headless back end.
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
