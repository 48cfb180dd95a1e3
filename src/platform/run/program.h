#pragma once
// How the program `fashion-street` runs the game once its options are read: the first
// scene, the preferences, a script or free play, on whichever back end the caller gives
// through hooks (none: headless). The game's types must be registered first.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/run/options.h"

namespace fs {

class Engine;
class PlatformServices;
struct Script;

/// What a back end with a screen adds to a run; every part may be left empty.
struct RunHooks {
    /// The back end's platform services (default: none, the recording stand-in alone). A
    /// scripted run puts the recording stand-in in front of them, so that a script checks
    /// the same things with or without a window.
    std::function<std::unique_ptr<PlatformServices>()> makeServices;
    /// Called once the engine exists, before the first scene loads (the window lays out).
    std::function<void(Engine&)> started;
    /// Called after every frame of a script (the window shows it).
    std::function<void(Engine&)> afterFrame;
    /// Writes a picture of the current frame; false with `error` set when it cannot.
    std::function<bool(Engine&, const std::string& file, std::string& error)> screenshot;
    /// Plays a run without a script (a window until it closes); default: headless frames.
    std::function<int(Engine&)> play;
    /// A picture written at the end of a run that went well; empty: none.
    std::string finalScreenshot;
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

/// A hash of what a run leaves: every object's path, activity, place, size, alpha, text and
/// picture, the clock and the length of the debug log, as 16 hex digits. Two runs of the same script
/// with the same seed give the same hash.
std::string StateHash(Engine& engine);

}  // namespace fs
