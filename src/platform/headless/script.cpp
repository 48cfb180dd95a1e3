/*
 * Turns a text of commands into a list and plays it against a running engine, stopping at the
 * first command that fails. ParseScript hands each line to parseLine, whose helpers throw
 * ParseError; the catch in ParseScript turns that into the script's error text. RunScript refuses
 * a script with an error; otherwise a Player carries out the commands in order, feeding input to
 * the engine and stepping the runner one frame at a time. Objects are found by FindScriptObject
 * and aimed at through AimPoint and the camera. Expectations read the state without running
 * frames.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/event_system.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/scene_manager.h"
#include "platform/headless/headless_runner.h"

namespace fs {
namespace {

using Kind = ScriptCommand::Kind;

// The result is a view into the same text and lives no longer than it. '\r' counts as blank, so
// lines that end in CR LF parse like others.
std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The number must fill the whole text: "12" gives 12, while "12a", an empty text or a value
// outside T's range gives nullopt. Infinities and NaN are refused too.
template <class T>
std::optional<T> number(std::string_view s) {
    s = trim(s);
    // from_chars accepts a minus sign but no plus sign, so "+5" needs its sign dropped here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Thrown by the parsing helpers and caught in ParseScript, which adds the file, the line number
// and the text of the line.
struct ParseError {
    std::string reason;
};

/// Reads a double-quoted string at the front of `s` (\" and \\ escape); advances past it.
std::string quoted(std::string_view& s) {
    std::string out;
    std::size_t i = 1;
    for (; i < s.size() && s[i] != '"'; ++i) {
        // Stepping over the backslash makes the next character literal, so \" does not end the
        // string. Before any other character the backslash is kept: \n stays two characters.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) ++i;
        out += s[i];
    }
    if (i >= s.size()) throw ParseError{"a quote is not closed"};
    s.remove_prefix(i + 1);
    return out;
}

/// The whole of `s` as one argument: unquoted when it is quoted.
std::string whole(std::string_view s, const char* what) {
    s = trim(s);
    // A missing argument is refused here, but a quoted "" passes below; that is how a script
    // writes an empty value.
    if (s.empty()) throw ParseError{std::string("expected ") + what};
    if (s.front() != '"') return std::string(s);
    std::string out = quoted(s);
    if (!trim(s).empty()) throw ParseError{std::string("unexpected text after the quoted ") + what};
    return out;
}

bool truth(std::string_view word) {
    if (word == "true") return true;
    if (word == "false") return false;
    throw ParseError{"expected true or false, found '" + std::string(word) + "'"};
}

/// Splits off the last blank-separated word of `s`.
std::pair<std::string_view, std::string_view> lastWord(std::string_view s) {
    s = trim(s);
    const auto at = s.find_last_of(" \t");
    // Without a blank the whole text is the last word and the first part is empty, which callers
    // then refuse as a missing argument.
    if (at == std::string_view::npos) return {{}, s};
    return {trim(s.substr(0, at)), s.substr(at + 1)};
}

// Fills c.a with the dragged path, then c.b for DragTo or c.by for DragBy. However the path was
// found, `tail` is the text after it, and its first word decides the kind.
void parseDrag(std::string_view rest, ScriptCommand& c) {
    rest = trim(rest);
    std::string first;
    std::string_view tail;
    if (!rest.empty() && rest.front() == '"') {
        first = quoted(rest);
        tail = trim(rest);
    } else {
        // "by" wins when the line ends in two numbers after it; otherwise the first " to ".
        if (const auto by = rest.rfind(" by "); by != std::string_view::npos) {
            // For "Shop/Hat by 2 -1.5" the text after " by " splits into "2" and "-1.5", so the
            // path is "Shop/Hat" and the tail "by 2 -1.5". In "Stand by Me to Shelf" the split
            // gives "Me to" and "Shelf", which are no numbers, so the search for " to " below
            // takes over.
            auto [head, dy] = lastWord(rest.substr(by + 4));
            if (number<float>(dy) && number<float>(head) && head.find_first_of(" \t") == std::string_view::npos) {
                first = std::string(trim(rest.substr(0, by)));
                tail = rest.substr(by + 1);
            }
        }
        if (tail.empty()) {
            const auto to = rest.find(" to ");
            if (to == std::string_view::npos) throw ParseError{"expected 'drag PATH to PATH' or 'drag PATH by DX DY'"};
            // The split is at the first " to ", so a dragged path that contains it has to be
            // quoted.
            first = std::string(trim(rest.substr(0, to)));
            tail = rest.substr(to + 1);
        }
    }
    if (first.empty()) throw ParseError{"expected the path of the dragged object"};
    c.a = first;
    if (tail.starts_with("to ") || tail.starts_with("to\t")) {
        c.kind = Kind::DragTo;
        c.b = whole(tail.substr(3), "path to drag to");
    } else if (tail.starts_with("by ") || tail.starts_with("by\t")) {
        c.kind = Kind::DragBy;
        auto [dxText, dyText] = lastWord(tail.substr(3));
        const auto dx = number<float>(dxText), dy = number<float>(dyText);
        if (!dx || !dy) throw ParseError{"expected two numbers (world units) after 'by'"};
        c.by = {*dx, *dy};
    } else {
        throw ParseError{"expected 'to PATH' or 'by DX DY' after the path"};
    }
}

// Expects a trimmed line that is not empty. Fields that the kind does not use keep their defaults;
// ParseScript fills in the line number and replaces the text with the full line, including any
// repeat.
ScriptCommand parseLine(std::string_view line) {
    ScriptCommand c;
    c.text = std::string(line);
    const auto sp = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, sp);
    const std::string_view rest = sp == std::string_view::npos ? std::string_view{} : trim(line.substr(sp + 1));
    if (word == "frames") {
        c.kind = Kind::Frames;
        const auto n = number<long long>(rest);
        if (!n || *n < 0) throw ParseError{"expected a whole number of frames, 0 or more"};
        c.count = *n;
    } else if (word == "wait") {
        c.kind = Kind::Wait;
        const auto s = number<double>(rest);
        if (!s || *s < 0) throw ParseError{"expected seconds, 0 or more"};
        c.seconds = *s;
    } else if (word == "load") {
        c.kind = Kind::Load;
        c.a = whole(rest, "scene name");
    } else if (word == "screenshot") {
        c.kind = Kind::Screenshot;
        c.a = whole(rest, "file name");
    } else if (word == "press" || word == "release" || word == "click") {
        c.kind = word == "press" ? Kind::Press : word == "release" ? Kind::Release : Kind::Click;
        c.a = whole(rest, "object path");
    } else if (word == "drag") {
        parseDrag(rest, c);
    } else if (word == "key") {
        if (rest != "back") throw ParseError{"the only key is 'back'"};
        c.kind = Kind::KeyBack;
    } else if (word == "expect-log") {
        c.kind = Kind::ExpectLog;
        if (rest.empty()) throw ParseError{"expected the text of a log line"};
        // Taken as written: log text is not unquoted as paths are, so quotes here are part of the
        // expected line.
        c.a = std::string(rest);
    } else if (word == "expect-pref") {
        c.kind = Kind::ExpectPref;
        std::string_view r = rest;
        if (!r.empty() && r.front() == '"') {
            c.a = quoted(r);
        } else {
            const auto end = r.find_first_of(" \t");
            c.a = std::string(r.substr(0, end));
            r = end == std::string_view::npos ? std::string_view{} : r.substr(end);
        }
        if (trim(r).empty()) throw ParseError{"expected 'expect-pref KEY VALUE'"};
        c.b = whole(r, "value");
    } else if (word == "expect-active") {
        c.kind = Kind::ExpectActive;
        auto [path, flag] = lastWord(rest);
        // The flag is split off the end first, so blanks in the path need no quotes: "Main
        // Menu/Play true" checks "Main Menu/Play".
        c.flag = truth(flag);
        c.a = whole(path, "object path");
    } else if (word == "expect-scene") {
        c.kind = Kind::ExpectScene;
        c.a = whole(rest, "scene name");
    } else if (word == "expect-played") {
        c.kind = Kind::ExpectPlayed;
        c.a = whole(rest, "clip name");
    } else if (word == "expect-url") {
        c.kind = Kind::ExpectUrl;
        c.a = whole(rest, "web address");
    } else if (word == "expect-quit") {
        c.kind = Kind::ExpectQuit;
        c.flag = truth(rest);
    } else {
        throw ParseError{"unknown command '" + std::string(word) + "'"};
    }
    return c;
}

std::string kindText(const PrefValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        char buf[32];
        // to_chars writes the shortest text that reads back as the same float, so 0.1f shows as
        // 0.1.
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);
        return "float " + std::string(buf, ec == std::errc() ? end : buf);
    }
    return "string \"" + std::get<std::string>(v) + "\"";
}

// Falls back to whatever camera the engine finds when "Main Camera" is missing or has no Camera
// component. ToScreen reports a null result as a failure.
Camera* mainCamera(Engine& e) {
    if (SceneObject* o = e.Find("Main Camera"))
        if (auto* c = o->GetComponent<Camera>()) return c;
    return e.FindObjectOfType<Camera>();
}

// Carries out one parsed script. Exec and its helpers return false once Fail has stored a reason,
// and Run builds the message from it. The runner, engine and script are held by reference and must
// outlive the player. After a quit request, input and frame commands succeed without doing
// anything, so later expectations are still checked.
class Player {
public:
    Player(HeadlessRunner& runner, const Script& script) : r_(runner), e_(runner.GetEngine()), script_(script) {}

    ScriptResult Run() {
        ScriptResult result;
        const long long start = r_.FramesRun();
        result.passed = true;
        for (const auto& c : script_.commands) {
            reason_.clear();
            if (!Exec(c)) {
                result.passed = false;
                result.line = c.line;
                result.message = script_.file + ":" + std::to_string(c.line) + ": failed: " + c.text + " (" + reason_ + ")";
                break;
            }
        }
        result.frames = r_.FramesRun() - start;
        return result;
    }

private:
    // Returns false so that callers can write `condition || Fail(reason)`, which stores the reason
    // and fails the command in one expression.
    bool Fail(std::string why) {
        reason_ = std::move(why);
        return false;
    }

    /// One frame; false only when the frame limit stops the script (a quit just ends play).
    bool Frame() {
        if (r_.Step() || r_.QuitRequested()) return true;
        return Fail("stopped: the limit of " + std::to_string(r_.FrameLimit()) + " frames was reached");
    }

    bool Playing() const { return !r_.QuitRequested(); }

    bool Object(const std::string& path, SceneObject*& out) {
        out = FindScriptObject(e_, path);
        if (!out) return Fail("no object at '" + path + "'");
        if (!out->ActiveInHierarchy()) return Fail("'" + path + "' is not active");
        return true;
    }

    bool ToScreen(Vec3 world, Vec2& out) {
        Camera* cam = mainCamera(e_);
        if (!cam) return Fail("no camera to aim through (the scene has no \"Main Camera\")");
        const Vec3 s = cam->WorldToScreenPoint(world);
        out = {s.x, s.y};
        return true;
    }

    /// The screen point to press `o` at, checked to reach it as it would reach a player.
    bool PressPoint(SceneObject& o, const std::string& path, Vec2& out) {
        if (!ToScreen(AimPoint(o), out)) return false;
        SceneObject* hit = e_.Events().HitTest(out);
        if (!hit) return Fail("nothing at '" + path + "' takes the pointer (no picture there, or input blocked)");
        // A child that takes the pointer (a label on a button) or a parent of the object is
        // accepted. Any other hit means that the press would land on something else, so the
        // command fails instead.
        if (hit != &o && !hit->IsDescendantOf(o) && !o.IsDescendantOf(*hit))
            return Fail("'" + path + "' is covered by '" + hit->Path() + "'");
        return true;
    }

    // Presses, moves in even steps and releases, with one frame after each. Both end points are
    // worked out before the press, so the route stays fixed even if the objects move meanwhile.
    // The target has to exist but may be inactive or covered.
    bool Drag(const ScriptCommand& c) {
        SceneObject* o = nullptr;
        Vec2 from;
        if (!Object(c.a, o) || !PressPoint(*o, c.a, from)) return false;
        Vec3 endWorld;
        if (c.kind == Kind::DragTo) {
            SceneObject* target = FindScriptObject(e_, c.b);
            if (!target) return Fail("no object at '" + c.b + "'");
            endWorld = AimPoint(*target);
        } else {
            endWorld = AimPoint(*o) + Vec3{c.by.x, c.by.y, 0};
        }
        Vec2 to;
        if (!ToScreen(endWorld, to)) return false;
        const float dist = std::hypot(to.x - from.x, to.y - from.y);
        // One step per 40 screen units, kept between 4 and 30. A distance of 500 gives ceil(12.5)
        // = 13 steps, so 15 frames with press and release; 100 gives 4 steps and 2000 gives 30.
        // The minimum makes even a very short drag move over several frames.
        const int steps = std::clamp(static_cast<int>(std::ceil(dist / 40.0f)), 4, 30);
        e_.Input().PointerDown(from);
        if (!Frame()) return false;
        for (int i = 1; i <= steps && Playing(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            e_.Input().PointerMove(from + (to - from) * t);
            if (!Frame()) return false;
        }
        // A quit during the drag ends it without a pointer up, and still counts as success.
        if (!Playing()) return true;
        e_.Input().PointerUp(to);
        return Frame();
    }

    bool Wait(double seconds) {
        // Rounding can leave the clock a hair short of the end; the margin keeps that from costing
        // an extra frame. It is 1e-6 for waits up to one second and grows with longer ones, to
        // 1e-4 at 100 seconds.
        const double eps = 1e-6 * std::max(1.0, seconds);
        const double gameEnd = e_.GameClock() + seconds, realEnd = e_.RealClock() + seconds;
        while (Playing() && e_.GameClock() < gameEnd - eps) {
            // A paused game (time scale 0) counts real time, so a wait always ends.
            if (e_.TimeScale() == 0 && e_.RealClock() >= realEnd - eps) break;
            if (!Frame()) return false;
        }
        return true;
    }

    // The kind of the stored value decides how the expected text is read. A stored int 1 does not
    // match "1.0", because that text does not parse as an int.
    bool ExpectPref(const ScriptCommand& c) {
        const auto stored = Preferences().Find(c.a);
        if (!stored) return Fail("'" + c.a + "' is not stored");
        bool equal = false;
        if (auto* i = std::get_if<std::int32_t>(&*stored)) {
            const auto want = number<std::int32_t>(c.b);
            if (!want) return Fail("stored " + kindText(*stored) + "; '" + c.b + "' is not an int");
            equal = *i == *want;
        } else if (auto* f = std::get_if<float>(&*stored)) {
            const auto want = number<float>(c.b);
            if (!want) return Fail("stored " + kindText(*stored) + "; '" + c.b + "' is not a number");
            // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected
            // 200 accepts a difference of 0.002.
            equal = std::abs(*f - *want) <= 1e-5f * std::max(1.0f, std::abs(*want));
        } else {
            equal = std::get<std::string>(*stored) == c.b;
        }
        return equal || Fail("stored " + kindText(*stored));
    }

    // Returns whether the command succeeded. Commands that need frames or change the game ask
    // Playing() first; expectations and screenshots do not, so they work on the final state after
    // a quit.
    bool Exec(const ScriptCommand& c) {
        auto& services = e_.Services();
        switch (c.kind) {
            case Kind::Frames:
                for (long long i = 0; i < c.count && Playing(); ++i)
                    if (!Frame()) return false;
                return true;
            case Kind::Wait:
                return Wait(c.seconds);
            case Kind::Load:
                if (!Playing()) return true;
                return e_.Loader().LoadSceneNow(c.a) || Fail("scene '" + c.a + "' was not loaded");
            case Kind::Press:
            case Kind::Click: {
                if (!Playing()) return true;
                SceneObject* o = nullptr;
                Vec2 at;
                if (!Object(c.a, o) || !PressPoint(*o, c.a, at)) return false;
                e_.Input().PointerDown(at);
                if (!Frame()) return false;
                // A click goes on to release at the screen point it pressed, even if the object
                // has moved during the frame between.
                if (c.kind == Kind::Press || !Playing()) return true;
                e_.Input().PointerUp(at);
                return Frame();
            }
            case Kind::Release: {
                if (!Playing()) return true;
                // The press may have hidden or covered the object, so a release needs it to exist
                // but neither asks for it to be active nor runs a hit test.
                SceneObject* o = FindScriptObject(e_, c.a);
                if (!o) return Fail("no object at '" + c.a + "'");
                Vec2 at;
                if (!ToScreen(AimPoint(*o), at)) return false;
                e_.Input().PointerUp(at);
                return Frame();
            }
            case Kind::DragTo:
            case Kind::DragBy:
                return !Playing() || Drag(c);
            case Kind::KeyBack:
                if (!Playing()) return true;
                e_.Input().BackKey();
                return Frame();
            case Kind::ExpectLog:
                return DebugLog::Contains(c.a) || Fail("no such line in the debug log");
            case Kind::ExpectPref:
                return ExpectPref(c);
            case Kind::ExpectActive: {
                SceneObject* o = FindScriptObject(e_, c.a);
                if (!o) return Fail("no object at '" + c.a + "'");
                const bool active = o->ActiveInHierarchy();
                if (active == c.flag) return true;
                if (active) return Fail("it is active");
                // If the object's own flag is set, the cause lies with a parent, and the message
                // says so.
                return Fail(o->ActiveSelf() ? "it is inactive: a parent is inactive" : "it is inactive");
            }
            case Kind::ExpectScene:
                return e_.ActiveScene().Name() == c.a || Fail("the active scene is '" + e_.ActiveScene().Name() + "'");
            case Kind::ExpectPlayed:
                return std::find(services.played.begin(), services.played.end(), c.a) != services.played.end() ||
                       Fail("no clip of that name has been played");
            case Kind::ExpectUrl:
                return std::find(services.openedUrls.begin(), services.openedUrls.end(), c.a) !=
                           services.openedUrls.end() ||
                       Fail(services.openedUrls.empty() ? "no address has been opened"
                                                        : "opened: " + services.openedUrls.back() + " (the last)");
            case Kind::ExpectQuit:
                return services.quitRequested == c.flag ||
                       Fail(services.quitRequested ? "the game asked to quit" : "the game has not asked to quit");
            case Kind::Screenshot: {
                std::string error;
                return r_.Screenshot(c.a, error) || Fail(error);
            }
        }
        return Fail("unknown command");
    }

    HeadlessRunner& r_;
    Engine& e_;
    const Script& script_;
    std::string reason_;
};

// Roots may share a name, so one that lacks the rest of the path does not end the search; the next
// root of that name is tried. An empty rest means the root itself.
SceneObject* findIn(Scene& scene, std::string_view root, std::string_view rest) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        SceneObject& r = scene.Root(i);
        if (r.Name() != root) continue;
        if (rest.empty()) return &r;
        if (SceneObject* o = r.FindPath(rest)) return o;
    }
    return nullptr;
}

}  // namespace

// Looks at the first command alone, since a later load has commands before it that run in another
// scene. Comments and blank lines make no command and do not count.
std::string Script::FirstLoad() const {
    if (!commands.empty() && commands.front().kind == Kind::Load) return commands.front().a;
    return {};
}

bool Script::TakesScreenshots() const {
    return std::any_of(commands.begin(), commands.end(), [](const ScriptCommand& c) { return c.kind == Kind::Screenshot; });
}

/// A repeat stands for at most this many commands (a typo must not make a script endless).
constexpr long long kMaxRepeat = 10000;

// A script ends up with its full list of commands or with an error, not both: the first malformed
// line drops what was gathered and stops the loop. The last line needs no newline after it.
Script ParseScript(std::string_view text, std::string file) {
    Script script;
    script.file = std::move(file);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark from an editor
    std::size_t pos = 0;
    for (int number = 1;; ++number) {
        const auto nl = text.find('\n', pos);
        const std::string_view line = trim(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        if (!line.empty() && line.front() != '#') {
            try {
                // "repeat N COMMAND" runs the command N times, as N lines of it would.
                long long times = 1;
                std::string_view command = line;
                if (line.starts_with("repeat ") || line.starts_with("repeat\t")) {
                    const std::string_view rest = trim(line.substr(7));
                    const auto sp = rest.find_first_of(" \t");
                    // Qualified because the loop's counter `number` hides the function template of
                    // that name.
                    const auto n = fs::number<long long>(rest.substr(0, sp));
                    if (!n || *n < 1 || *n > kMaxRepeat)
                        throw ParseError{"expected 'repeat N COMMAND' with N from 1 to " + std::to_string(kMaxRepeat)};
                    if (sp == std::string_view::npos) throw ParseError{"expected a command after the count"};
                    command = trim(rest.substr(sp + 1));
                    // Nested repeats would multiply: two levels of 10000 would make 100 million
                    // commands.
                    if (command.starts_with("repeat")) throw ParseError{"a repeat cannot repeat another"};
                    times = *n;
                }
                ScriptCommand c = parseLine(command);
                c.line = number;
                // The copies share the line number and the line as written, so a failure in any
                // round points at the one line in the file.
                c.text = std::string(line);
                for (long long i = 0; i < times; ++i) script.commands.push_back(c);
            } catch (const ParseError& e) {
                script.error = script.file + ":" + std::to_string(number) + ": malformed: " + std::string(line) + " (" + e.reason + ")";
                script.errorLine = number;
                script.commands.clear();
                break;
            }
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return script;
}

ScriptResult RunScript(HeadlessRunner& runner, const Script& script) {
    // A malformed script fails before any frame runs: `passed` keeps its default of false, and the
    // parser's message and line are handed on.
    if (!script) {
        ScriptResult r;
        r.message = script.error;
        r.line = script.errorLine;
        return r;
    }
    return Player(runner, script).Run();
}

ScriptResult RunScript(HeadlessRunner& runner, std::string_view text, std::string file) {
    return RunScript(runner, ParseScript(text, std::move(file)));
}

// Roots come first, in the loaded scenes and then in the kept one. Only a name without a slash
// falls back to an object anywhere, so "Shop/Door" gives null when no root "Shop" leads to "Door",
// even if another Door exists.
SceneObject* FindScriptObject(Engine& engine, std::string_view path) {
    path = trim(path);
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& s : engine.Scenes())
        if (SceneObject* o = findIn(*s, root, rest)) return o;
    if (SceneObject* o = findIn(engine.KeptScene(), root, rest)) return o;
    if (slash != std::string_view::npos) return nullptr;
    SceneObject* found = nullptr;
    engine.ForEachObject([&](SceneObject& o) {
        if (!found && o.Name() == path) found = &o;
    });
    return found;
}

Vec3 AimPoint(const SceneObject& object) {
    Vec2 size{100, 100}, pivot{0.5f, 0.5f};
    const auto* rect = object.GetComponent<RectTransform>();
    const auto* img = object.GetComponent<Image>();
    if (!rect && !img) return object.Position();
    if (rect) {
        size = rect->sizeDelta;
        pivot = rect->pivot;
    } else if (img->sprite) {
        size = {img->sprite->width, img->sprite->height};
    }
    // The offset leads from the pivot to the middle in local units: a rect of 200 by 80 with its
    // pivot at (0, 0.5) gives (100, 0). Without a RectTransform the pivot stays central and the
    // offset is zero.
    return object.TransformPoint({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0});
}

}  // namespace fs
