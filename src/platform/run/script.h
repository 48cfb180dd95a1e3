#pragma once
// The scripted runner: plays scenes from a text file of commands, one per line, and checks
// what a player would see and hear. This is how QA, CI and the benchmarks play the game.
// The commands, their usage lines and what they do are one table (script_commands.cpp);
// --help and the README list are written from it.
//
// PATH is object names from a scene root joined by '/'; a single name that is no root's name
// matches the first object of that name anywhere. A path, scene, key or value may be written
// in double quotes (for " to " or " by " inside a name, a path with blanks before more
// arguments, or an empty string value). Pointer commands aim at the middle of the object's
// picture through the "Main Camera"; a press (or the start of a drag) fails when something
// else would take the pointer there, as it would for a player. Once the game has asked to
// quit no more frames run: input and frame commands do nothing and expectations check the
// final state.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace fs {

class Engine;
class HeadlessRunner;
class SceneObject;
class ScriptPlay;
struct ScriptCommand;

/// Thrown by a command's parse step: why the line is malformed.
struct ScriptParseError {
    std::string reason;
};

/// One kind of command: the line it is written as, what it does, how its arguments are read
/// and how it runs.
struct ScriptCommandType {
    std::string_view name;   // the first word(s): "frames", "drag to", "key back"
    std::string_view usage;  // "drag PATH to PATH"
    std::string_view help;   // what it does, for --help
    /// Reads the arguments after the command's first word into `c`; throws ScriptParseError.
    void (*parse)(std::string_view rest, ScriptCommand& c);
    /// Carries the command out; false (with the reason given to play.Fail) when it failed.
    bool (*run)(ScriptPlay& play, const ScriptCommand& c);
};

/// Every command, in the order --help lists them.
std::span<const ScriptCommandType> ScriptCommandTypes();

/// The script commands' part of --help, one usage line each.
std::string ScriptCommandsHelp();

struct ScriptCommand {
    const ScriptCommandType* type = nullptr;
    int line = 0;       // 1-based line in the script
    std::string text;   // the line as written, without surrounding blanks
    std::string a, b;   // paths, scene, log text, key and value, as the command takes them
    std::string third;  // a third argument (expect-field's value as written)
    long long count = 0;
    double value = 0;  // seconds, alpha, scale, a slider's value
    Vec2 by{};         // an offset, a size
    bool flag = false;
    /// The command an expect-refused line checks.
    std::shared_ptr<const ScriptCommand> inner;

    std::string_view Name() const { return type ? type->name : std::string_view{}; }
};

struct Script {
    std::string file;  // names the script in messages
    std::vector<ScriptCommand> commands;
    /// Empty when every line parsed; otherwise "FILE:LINE: malformed: TEXT (reason)".
    std::string error;
    int errorLine = 0;
    explicit operator bool() const { return error.empty(); }
    /// The scene of a `load` that is the first command, or empty.
    std::string FirstLoad() const;
    /// Whether some `screenshot FILE` line needs a renderer.
    bool TakesScreenshots() const;
};

/// The largest script file read (a script is text a person or a generator wrote).
constexpr std::uintmax_t kMaxScriptBytes = 4 << 20;

/// Parses a whole script; stops at the first malformed line.
Script ParseScript(std::string_view text, std::string file);

/// Reads and parses the script file `path`. Anything that is not a regular file of at most
/// kMaxScriptBytes is refused: `error` says why in one line and `unreadable` is set.
struct ScriptFile {
    Script script;
    std::string error;
    bool unreadable = false;
};
ScriptFile LoadScriptFile(const std::string& path);

struct ScriptResult {
    bool passed = false;
    /// Empty when passed; otherwise one line: "FILE:LINE: failed: TEXT (reason)".
    std::string message;
    int line = 0;          // the script line that failed
    long long frames = 0;  // frames run by the script
    int ExitCode() const { return passed ? 0 : 1; }
};

/// The most frames one script plays (about 4.6 hours at 60 a second; a minute or so of a test
/// machine headless): a script whose waits could never end stops here.
constexpr long long kMaxScriptFrames = 1'000'000;

/// Runs `script` on the runner's engine; stops at the first failed command, or once it has
/// played `maxFrames` frames.
ScriptResult RunScript(HeadlessRunner& runner, const Script& script, long long maxFrames = kMaxScriptFrames);

/// Parses and runs `text` (a malformed line fails without running anything).
ScriptResult RunScript(HeadlessRunner& runner, std::string_view text, std::string file);

/// The object at `path` (names from a scene root joined by '/'), active or not, searched in
/// the loaded scenes and then the kept one; see the PATH rules above.
SceneObject* FindScriptObject(Engine& engine, std::string_view path);

/// The world point at the middle of the object's picture (its position when it has none).
Vec3 AimPoint(const SceneObject& object);

/// `text` as it may be quoted in a one-line message: at most about 80 characters, the rest
/// said as a count.
std::string ShortenForMessage(std::string_view text);

}  // namespace fs
