#pragma once
// The command line of the program `fashion-street`, and the headless way of running it: no
// window, a fixed frame time, optionally a script. The game's types must be registered
// before RunHeadless is called.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fs {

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

/// Runs the game headless as the options say; returns the exit code: 0 when it ran (and the
/// script, if any, met every expectation), 1 when the script failed or the first scene could
/// not be loaded, 2 for an unusable option value (a missing script file or assets folder).
/// Diagnostics go to stderr, one line each; the debug log goes to stdout.
int RunHeadless(const ProgramOptions& options);

}  // namespace fs
