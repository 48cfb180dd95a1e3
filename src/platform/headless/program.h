#pragma once
// The command line of the program `fashion-street`, and the headless way of running it: no
// window, a fixed frame time, optionally a script. The game's types must be registered
// before RunHeadless is called.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fs {

class Engine;
class PlatformServices;

struct ProgramOptions {
    bool headless = false;
    bool help = false;
    std::string scene;   // first scene; empty: the script's first `load`, else the first of the build list
    std::string script;  // script file; empty: none
    std::optional<long long> frames;  // stop after this many frames
    std::optional<float> dt;          // fixed frame time, seconds
    std::string prefs;   // preferences file; empty: DefaultPreferencesPath(); ":memory:": none kept
    std::optional<std::uint32_t> seed;
    std::string assets;  // assets folder; empty: the one the program was built with
};

struct ParsedOptions {
    ProgramOptions options;
    std::string error;  // one line naming the bad option; empty when all were good
    explicit operator bool() const { return error.empty(); }
};

/// Exit code for a bad command line.
constexpr int kExitUsage = 2;
/// Frames a headless run without --frames and --script runs at most (ten seconds at 1/60 s),
/// so that nothing waits forever for a quit that no one will ask for.
constexpr long long kDefaultHeadlessFrames = 600;

/// Parses the arguments after the program name. `--name value` and `--name=value` both work.
ParsedOptions ParseOptions(std::span<const std::string_view> args);
ParsedOptions ParseOptions(int argc, const char* const* argv);

/// The text of --help.
std::string Usage();

/// What a back end with a screen adds to a run; every part may be left empty.
struct RunHooks {
    /// The platform services of the run (default: the headless recording ones).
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

/// Runs the game as the options say; returns the exit code: 0 when it ran (and the script,
/// if any, met every expectation), 1 when the script failed, the first scene could not be
/// loaded or a picture could not be written, 2 for an unusable option value (a missing
/// script file or assets folder). Diagnostics go to stderr, one line each; the debug log
/// goes to stdout.
int RunProgram(const ProgramOptions& options, const RunHooks& hooks = {});

/// RunProgram with no screen at all.
inline int RunHeadless(const ProgramOptions& options) { return RunProgram(options); }

}  // namespace fs
