#pragma once
// The command line of the program `fashion-street`: one table of options (CLI11) that parses
// them and writes --help, the desktop's options beside the common ones.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fs {

/// The scene limits a run starts with: what a scene of the game needs, many times over.
constexpr std::uint64_t kDefaultMaxSceneBytes = 16u << 20;
constexpr std::uint64_t kDefaultMaxSceneObjects = 200000;

struct ProgramOptions {
    bool headless = false;
    bool help = false;
    std::string scene;                // first scene; empty: the script's first `load`, else the first of the build list
    std::string script;               // script file; empty: none
    std::optional<long long> frames;  // stop after this many frames
    std::optional<float> dt;          // fixed frame time, seconds
    std::string prefs;                // preferences file; empty: DefaultPreferencesPath(); ":memory:": none kept
    std::optional<std::uint32_t> seed;
    std::string assets;      // assets folder; empty: the installed one, else the source tree's
    bool stateHash = false;  // print a hash of the final state
    std::uint64_t maxSceneBytes = kDefaultMaxSceneBytes;  // the largest scene file read
    std::uint64_t maxSceneObjects = kDefaultMaxSceneObjects;
    // The desktop's: a picture, the window.
    std::string screenshot;          // PNG written at the end of the run; empty: none
    int width = 1280, height = 720;  // window size at start
    bool software = false;           // draw the window with the software renderer
    bool logToTerminal = false;      // a window run's debug log on the terminal too (else only in its file)
};

struct ParsedOptions {
    ProgramOptions options;
    std::string error;  // one line naming the bad option; empty when all were good
    explicit operator bool() const { return error.empty(); }
};

/// Exit code for a bad command line (or a script file that cannot be used).
constexpr int kExitUsage = 2;
/// Frames a headless run without --frames and --script runs at most (ten seconds at 1/60 s),
/// so that nothing waits forever for a quit that no one will ask for.
constexpr long long kDefaultHeadlessFrames = 600;
/// The most either scene limit can be raised to (the engine keeps at most 64 M objects alive).
constexpr std::uint64_t kMaxSceneBytesLimit = std::uint64_t{16} << 30;
constexpr std::uint64_t kMaxSceneObjectsLimit = 60'000'000;
/// The shortest frame time: below it a second of game time costs more frames than a run plays.
constexpr float kMinDt = 0.0001f;

/// Parses the arguments after the program name. `--name value` and `--name=value` both work.
ParsedOptions ParseOptions(std::span<const std::string_view> args);
ParsedOptions ParseOptions(int argc, const char* const* argv);

/// The text of --help: the options, then the script commands.
std::string Usage();

/// Reads the command line as both programs do: a bad option gives one line on stderr and exit
/// code 2, --help prints Usage() and 0; otherwise `out` is filled and nothing returned.
std::optional<int> ReadCommandLine(int argc, const char* const* argv, ProgramOptions& out);

}  // namespace fs
