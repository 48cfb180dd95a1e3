#pragma once
// What the script commands are made of: the argument readers of their parse steps and the
// play state their run steps share (the runner, the held pointer, the failure reason).

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/base/compat.h"
#include "platform/base/math.h"
#include "platform/run/script.h"

namespace fs {

class Camera;

namespace script {

std::string_view Trim(std::string_view s);

/// A number that is all of `s` (a leading '+' allowed), finite.
template <class T>
std::optional<T> Number(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T v{};
    const auto [end, ec] = FromChars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return std::nullopt;
    return v;
}

/// Reads a double-quoted string at the front of `s` (\" and \\ escape); advances past it.
std::string Quoted(std::string_view& s);
/// A text argument as a script writes it: quoted (blanks at its ends kept) or the rest of the
/// line; in both, \n is a line break and \\ a backslash.
std::string TextArg(std::string_view s, const char* what);
/// The whole of `s` as one argument: unquoted when it is quoted.
std::string Whole(std::string_view s, const char* what);
/// The first argument of `s` (one word, or a quoted string); `s` keeps the rest.
std::string First(std::string_view& s, const char* what);
/// true or false.
bool Truth(std::string_view word);
/// Splits off the last blank-separated word of `s`.
std::pair<std::string_view, std::string_view> LastWord(std::string_view s);
/// A number within [low, high], or a ScriptParseError saying `what` it should be.
double Bounded(std::string_view s, double low, double high, const std::string& what);

}  // namespace script

/// A script being played: the commands' run steps act through it.
class ScriptPlay {
public:
    ScriptPlay(HeadlessRunner& runner, const Script& script, long long maxFrames = kMaxScriptFrames);

    /// Plays the whole script: Next() until it ends.
    ScriptResult Run();
    /// Carries out the next command; false, with nothing run, once the script has ended or a
    /// command failed.
    bool Next();
    /// The verdict so far: passed while no command has failed.
    ScriptResult Result() const;
    /// Carries out one command, as the script would.
    bool Exec(const ScriptCommand& c);

    HeadlessRunner& Runner() { return r_; }
    Engine& GetEngine() { return e_; }

    /// Records why the command failed; returns false for `return play.Fail(…)`.
    bool Fail(std::string why);
    /// One frame; false only when a frame limit stops the script (a quit just ends play).
    bool Frame();
    /// Whether the game still runs (it has not asked to quit).
    bool Playing() const;

    /// The active object at `path`, or a failure.
    bool Object(const std::string& path, SceneObject*& out);
    /// The object at `path`, active or not, or a failure.
    bool AnyObject(const std::string& path, SceneObject*& out);
    /// The screen point of a world point through the main camera.
    bool ToScreen(Vec3 world, Vec2& out);
    /// The screen point to press `o` at, checked to reach it as it would reach a player.
    bool PressPoint(SceneObject& o, const std::string& path, Vec2& out);
    /// Moves the held pointer from where it is to `to` over several frames.
    bool MovePointer(Vec2 to);

    // The pointer as the commands left it.
    void PointerDown(Vec2 at);
    void PointerUp(Vec2 at);
    bool Held() const { return held_; }
    Vec2 Pointer() const { return pointer_; }

private:
    HeadlessRunner& r_;
    Engine& e_;
    const Script& script_;
    std::string reason_;
    long long maxFrames_;
    long long start_ = 0;
    std::size_t next_ = 0;
    ScriptResult result_;
    bool held_ = false;
    Vec2 pointer_{};
};

}  // namespace fs
