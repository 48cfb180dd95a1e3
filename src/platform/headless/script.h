#pragma once
// The scripted runner: plays scenes from a text file of commands, one per line, and checks
// what the game did. This is how QA, CI and the benchmarks play the game headless.
//
//   frames N                 run N frames
//   wait SECONDS             run frames until SECONDS of game time have passed
//   load SCENE               load a scene (single) between frames
//   press PATH               pointer down on the object, one frame
//   release PATH             pointer up on the object, one frame
//   click PATH               press and release on the object, a frame after each
//   drag PATH to PATH        press on the first object, move toward the second over several
//                            frames (begin-drag, drag…), release there (end-drag)
//   drag PATH by DX DY       the same, to the first object's position moved by DX, DY world units
//   key back                 the back key, one frame
//   expect-log TEXT          some debug-log line so far is exactly TEXT (the rest of the line)
//   expect-pref KEY VALUE    the preference is stored and equals VALUE in its own kind
//                            (int, float within 1e-5, or string)
//   expect-active PATH true|false   the object is (not) active in the hierarchy
//   expect-scene SCENE       the active scene is SCENE
//   expect-played CLIP       a clip of that name has been played
//   expect-url URL           that web address has been opened
//   expect-quit true|false   the game has (not) asked to quit
//   # comment, and blank lines
//
// PATH is object names from a scene root joined by '/'; a single name that is no root's name
// matches the first object of that name anywhere. A path, scene, key or value may be written
// in double quotes (for " to " or " by " inside a name, or an empty string value).
// Pointer commands aim at the middle of the object's picture through the "Main Camera"; a
// press (or the start of a drag) fails when something else would take the pointer there, as
// it would for a player. Once the game has asked to quit no more frames run: input and frame
// commands do nothing and expectations check the final state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace fs {

class Engine;
class HeadlessRunner;
class SceneObject;

struct ScriptCommand {
    enum class Kind {
        Frames, Wait, Load, Press, Release, Click, DragTo, DragBy, KeyBack,
        ExpectLog, ExpectPref, ExpectActive, ExpectScene, ExpectPlayed, ExpectUrl, ExpectQuit,
        Screenshot,
    };
    Kind kind = Kind::Frames;
    int line = 0;       // 1-based line in the script
    std::string text;   // the line as written, without surrounding blanks
    std::string a, b;   // paths, scene, log text, key and value, as the command takes them
    long long count = 0;
    double seconds = 0;
    Vec2 by{};
    bool flag = false;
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

/// Parses a whole script; stops at the first malformed line.
Script ParseScript(std::string_view text, std::string file);

struct ScriptResult {
    bool passed = false;
    /// Empty when passed; otherwise one line: "FILE:LINE: failed: TEXT (reason)".
    std::string message;
    int line = 0;  // the script line that failed
    long long frames = 0;  // frames run by the script
    int ExitCode() const { return passed ? 0 : 1; }
};

/// Runs `script` on the runner's engine; stops at the first failed command.
ScriptResult RunScript(HeadlessRunner& runner, const Script& script);

/// Parses and runs `text` (a malformed line fails without running anything).
ScriptResult RunScript(HeadlessRunner& runner, std::string_view text, std::string file);

/// The object at `path` (names from a scene root joined by '/'), active or not, searched in
/// the loaded scenes and then the kept one; see the PATH rules above.
SceneObject* FindScriptObject(Engine& engine, std::string_view path);

/// The world point at the middle of the object's picture (its position when it has none).
Vec3 AimPoint(const SceneObject& object);

}  // namespace fs
