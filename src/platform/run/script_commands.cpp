// The script commands: one row each, with its usage line and what it does (for --help and
// README), how its arguments are read and how it runs. A new command is a new row here.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/adsdk/mobile_ads.h"
#include "platform/base/compat.h"
#include "platform/base/log.h"
#include "platform/data/load_context.h"
#include "platform/engine/engine.h"
#include "platform/engine/recording_services.h"
#include "platform/engine/scene_manager.h"
#include "platform/headless/headless_runner.h"
#include "platform/input/event_system.h"
#include "platform/input/gui.h"
#include "platform/run/script_play.h"
#include "platform/scene/components.h"
#include "platform/scene/reflect.h"
#include "platform/storage/preferences.h"

namespace fs {
namespace {

using namespace script;
using Play = ScriptPlay;
using Command = ScriptCommand;

// Declared ahead of the table because parseDrag and parseAds look rows up by name, while the table
// itself needs those two functions; the definition comes after the table.
const ScriptCommandType& typeNamed(std::string_view name);

// For messages only: the path has gone through ShortenForMessage, so the result must not be used
// to look an object up.
std::string quotedPath(const std::string& path) { return "'" + ShortenForMessage(path) + "'"; }

std::string show(double v) {
    char buf[32];
    const auto [end, ec] = ToChars(buf, buf + sizeof buf, static_cast<float>(v));
    return std::string(buf, ec == std::errc() ? end : buf);
}

// The tolerance scales with `b`, so the expected value goes second. Against 500 a difference up to
// 0.5 passes; against 0 or 0.2 the floor of 1.0 applies and the margin is 0.001. A NaN on either
// side is not near anything.
bool near(double a, double b) { return std::abs(a - b) <= 1e-3 * std::max(1.0, std::abs(b)); }

// ---- Argument readers shared by several rows ------------------------------------------------

void pathArg(std::string_view rest, Command& c) { c.a = Whole(rest, "object path"); }
void sceneArg(std::string_view rest, Command& c) { c.a = Whole(rest, "scene name"); }
void fileArg(std::string_view rest, Command& c) { c.a = Whole(rest, "file name"); }
void clipArg(std::string_view rest, Command& c) { c.a = Whole(rest, "clip name"); }
// Read with TextArg where the neighbours use Whole, because a drawn label can hold line breaks,
// which the script writes as \n.
void labelArg(std::string_view rest, Command& c) { c.a = TextArg(rest, "the button's label"); }

/// PATH then the rest of the line as written (PATH one word, or quoted).
void pathAndText(std::string_view rest, Command& c, const char* what) {
    // First takes the path off the front of `rest`, so the lines below see what follows it. The
    // remainder is stored untouched; a caller that wants quotes or \n handled does that to c.b
    // itself.
    c.a = First(rest, "object path");
    if (rest.empty()) throw ScriptParseError{std::string("expected ") + what + " after the path"};
    c.b = std::string(rest);
}

/// PATH (blanks allowed) then `n` numbers at the end of the line.
std::array<std::string_view, 2> pathAndNumbers(std::string_view rest, Command& c, int n) {
    // Numbers are taken from the end backwards, which is what lets the path hold blanks: "Panel/My
    // Box 120 40" with n = 2 gives {"120", "40"} in written order and the path "Panel/My Box". The
    // words are not checked to be numbers here; each caller does that. They are views into the
    // script line, so they must be used while it lives.
    std::array<std::string_view, 2> words{};
    for (int i = n - 1; i >= 0; --i) {
        auto [head, last] = LastWord(rest);
        words[static_cast<std::size_t>(i)] = last;
        rest = head;
    }
    // Runs after the loop, when `rest` has lost its n trailing words and what is left is the path.
    c.a = Whole(rest, "object path");
    return words;
}

/// N then the rest of the line.
void countAndText(std::string_view rest, Command& c, const char* what) {
    // With no blank in the line, `sp` is npos and the substr below takes all of it, so a lone "5"
    // passes the count check and then fails with the message about the missing text.
    const auto sp = rest.find_first_of(" \t");
    const auto n = Number<long long>(rest.substr(0, sp));
    if (!n || *n < 0 || *n > kMaxScriptFrames) throw ScriptParseError{"expected a whole count from 0 to 1000000"};
    c.count = *n;
    if (sp == std::string_view::npos) throw ScriptParseError{std::string("expected ") + what + " after the count"};
    // The text goes to c.b, not c.a, so the commands that use this reader must compare against
    // c.b.
    c.b = std::string(Trim(rest.substr(sp + 1)));
}

// ---- Frames and scenes ---------------------------------------------------------------------

/// The most seconds of game time one wait runs.
constexpr double kMaxWait = 3600;

// The whole argument has to be the number. Zero is allowed and runs no frame.
void parseFrames(std::string_view rest, Command& c) {
    const auto n = Number<long long>(rest);
    if (!n || *n < 0) throw ScriptParseError{"expected a whole number of frames, 0 or more"};
    // A separate check from the one above, so that a number that is merely too large gets a
    // message that names the limit.
    if (*n > kMaxScriptFrames)
        throw ScriptParseError{"at most " + std::to_string(kMaxScriptFrames) + " frames (a script's whole run)"};
    c.count = *n;
}
// When play ends part of the way through, the loop stops and the command still passes; only a
// frame that fails makes it fail. The commands that drive the pointer follow the same convention.
bool runFrames(Play& p, const Command& c) {
    for (long long i = 0; i < c.count && p.Playing(); ++i)
        if (!p.Frame()) return false;
    return true;
}

void parseWait(std::string_view rest, Command& c) {
    const auto s = Number<double>(rest);
    if (!s || *s < 0) throw ScriptParseError{"expected seconds, 0 or more"};
    // The message spells out the value of kMaxWait, so a change to the constant needs a change
    // here and in the wait and ads latency messages.
    if (*s > kMaxWait) throw ScriptParseError{"at most 3600 seconds"};
    c.value = *s;
}
bool runWait(Play& p, const Command& c) {
    Engine& e = p.GetEngine();
    const double seconds = c.value;
    // Frame times add up with rounding: sixty steps of 1/60 may end a hair under 1. Without this
    // margin such a wait would run one frame too many. It grows with the length of the wait, 1e-6
    // up to one second and 1e-4 at 100 seconds.
    const double eps = 1e-6 * std::max(1.0, seconds);
    // Both ends are fixed before the first frame. The real-time end matters only while the time
    // scale is 0; a game at half speed still waits for its game clock, which takes twice as long
    // in real time.
    const double gameEnd = e.GameClock() + seconds, realEnd = e.RealClock() + seconds;
    while (p.Playing() && e.GameClock() < gameEnd - eps) {
        // A paused game (time scale 0) counts real time, so a wait always ends.
        if (e.TimeScale() == 0 && e.RealClock() >= realEnd - eps) break;
        if (!p.Frame()) return false;
    }
    return true;
}

void parseSeed(std::string_view rest, Command& c) {
    const auto n = Number<long long>(rest);
    // The range is that of an unsigned 32-bit number, so the cast in runSeed loses nothing.
    if (!n || *n < 0 || *n > 0xFFFFFFFFll) throw ScriptParseError{"expected a seed from 0 to 4294967295"};
    c.count = *n;
}
/// What depends on chance (a parents' gate's question) plays the same under any --seed.
bool runSeed(Play& p, const Command& c) {
    p.GetEngine().Seed(static_cast<std::uint32_t>(c.count));
    return true;
}

// Loads at once and runs no frame itself; a script that needs the scene to have run a frame must
// ask for one. With play over, nothing is loaded and the command passes.
bool runLoad(Play& p, const Command& c) {
    if (!p.Playing()) return true;
    // Fail notes the reason and yields false, so "check || p.Fail(reason)" is both the test and
    // the command's result. Most commands here end this way, and the message is built only when
    // the check did not hold.
    return p.GetEngine().Loader().LoadSceneNow(c.a) || p.Fail("scene " + quotedPath(c.a) + " was not loaded");
}

// Does not look at Playing() and runs no frame, so it leaves the game's state where the previous
// command put it.
bool runScreenshot(Play& p, const Command& c) {
    std::string error;
    return p.Runner().Screenshot(c.a, error) || p.Fail(error);
}

// ---- The pointer and the keys --------------------------------------------------------------

bool runPress(Play& p, const Command& c) {
    if (!p.Playing()) return true;
    SceneObject* o = nullptr;
    Vec2 at;
    // Each step here reports its own failure through `p`, so a bare false is enough. PressPoint
    // also decides whether the object can be reached, and expect-refused relies on that same
    // answer.
    if (!p.Object(c.a, o) || !p.PressPoint(*o, c.a, at)) return false;
    p.PointerDown(at);
    // The frame lets the game handle the press before the next command. The pointer stays down
    // afterwards, which is why the hold row can use this same function.
    return p.Frame();
}

bool runClick(Play& p, const Command& c) {
    if (!runPress(p, c)) return false;
    // The frame inside runPress may have ended play; there is then nothing left to release on, and
    // the command passes.
    if (!p.Playing()) return true;
    // Aiming at the object again would be wrong if the press made it move or shrink: the pointer
    // would then go up somewhere other than where it went down.
    p.PointerUp(p.Pointer());  // where it went down, as a tap
    return p.Frame();
}

// Uses the object's aim point and not PressPoint, because a release needs only a place on the
// screen; the object it lands on does not have to accept a press.
bool runRelease(Play& p, const Command& c) {
    if (!p.Playing()) return true;
    SceneObject* o = nullptr;
    Vec2 at;
    if (!p.AnyObject(c.a, o) || !p.ToScreen(AimPoint(*o), at)) return false;
    p.PointerUp(at);
    return p.Frame();
}

// Serves both drag rows, so the row that led here may be the wrong one of the two; c.type is set
// again below once the form is known. The work is to split the line into the dragged path and a
// tail that starts with "to" or "by".
void parseDrag(std::string_view rest, Command& c) {
    rest = Trim(rest);
    std::string first;
    std::string_view tail;
    // A quoted path ends at its closing quote, so it may itself contain " to " or " by ". Quoted
    // takes it off the front of `rest`.
    if (!rest.empty() && rest.front() == '"') {
        first = Quoted(rest);
        tail = Trim(rest);
    } else {
        // "by" wins when the line ends in two numbers after it; otherwise the first " to ".
        if (const auto by = rest.rfind(" by "); by != std::string_view::npos) {
            auto [head, dy] = LastWord(rest.substr(by + 4));
            // Both words must be numbers and nothing else may stand between "by" and them. "Card
            // by 2 -1" passes and gives the path "Card"; in "Box by Door to Shelf" the last word
            // is "Shelf", so the line is left to the " to " split, which gives "Box by Door" and
            // "Shelf".
            if (Number<float>(dy) && Number<float>(head) && head.find_first_of(" \t") == std::string_view::npos) {
                first = std::string(Trim(rest.substr(0, by)));
                // Starts one past the blank, so the tail keeps its leading "by", which the code
                // below uses to tell the two forms apart.
                tail = rest.substr(by + 1);
            }
        }
        // An empty tail means the "by" form did not match. The first " to " splits the line, so "A
        // to B to C" drags A to "B to C"; a dragged path that contains " to " has to be quoted.
        if (tail.empty()) {
            const auto to = rest.find(" to ");
            if (to == std::string_view::npos)
                throw ScriptParseError{"expected 'drag PATH to PATH' or 'drag PATH by DX DY'"};
            first = std::string(Trim(rest.substr(0, to)));
            tail = rest.substr(to + 1);
        }
    }
    if (first.empty()) throw ScriptParseError{"expected the path of the dragged object"};
    c.a = first;
    // The tab variants can only be met after a quoted path, because the unquoted split searches
    // for a blank on both sides of the word.
    if (tail.starts_with("to ") || tail.starts_with("to\t")) {
        // Set here and not left to the caller, since dragEnd reads the command's name to choose
        // between the target path in c.b and the offset in c.by.
        c.type = &typeNamed("drag to");
        c.b = Whole(tail.substr(3), "path to drag to");
    } else if (tail.starts_with("by ") || tail.starts_with("by\t")) {
        c.type = &typeNamed("drag by");
        // The first of the pair is everything before the last word, so "by 1 2 3" leaves "1 2" in
        // dxText, which is not a number and is refused.
        auto [dxText, dyText] = LastWord(tail.substr(3));
        const auto dx = Number<float>(dxText), dy = Number<float>(dyText);
        if (!dx || !dy) throw ScriptParseError{"expected two numbers (world units) after 'by'"};
        if (std::abs(*dx) > 1e4f || std::abs(*dy) > 1e4f) throw ScriptParseError{"expected at most 10000 world units"};
        c.by = {*dx, *dy};
    } else {
        throw ScriptParseError{"expected 'to PATH' or 'by DX DY' after the path"};
    }
}

/// Where a drag of `c` ends, on the screen.
bool dragEnd(Play& p, const Command& c, SceneObject& o, Vec2& to) {
    Vec3 endWorld;
    if (c.Name() == "drag to") {
        SceneObject* target = nullptr;
        if (!p.AnyObject(c.b, target)) return false;
        // The target is looked up with AnyObject and need not accept a press: it only supplies a
        // place.
        endWorld = AimPoint(*target);
    } else {
        // The offset is counted from the object's own aim point, in world units, and z is left
        // alone so the end keeps the object's depth before it is turned into a screen point.
        endWorld = AimPoint(o) + Vec3{c.by.x, c.by.y, 0};
    }
    return p.ToScreen(endWorld, to);
}

bool runDrag(Play& p, const Command& c) {
    if (!p.Playing()) return true;
    SceneObject* o = nullptr;
    Vec2 from, to;
    // Both ends are worked out before the pointer goes down. A missing target therefore fails with
    // nothing pressed, and the end does not shift if the dragged object starts to move.
    if (!p.Object(c.a, o) || !p.PressPoint(*o, c.a, from) || !dragEnd(p, c, *o, to)) return false;
    p.PointerDown(from);
    // One frame for the press, then MovePointer for the way to the target. The press needs its own
    // frame so the game sees a pointer that goes down and then moves.
    if (!p.Frame() || !p.MovePointer(to)) return false;
    if (!p.Playing()) return true;
    p.PointerUp(to);
    return p.Frame();
}

bool runMoveTo(Play& p, const Command& c) {
    if (!p.Playing()) return true;
    // Checked before the path is looked up, so a script that forgot its hold is told so even if
    // the path is wrong too. The pointer is still down when this command ends; a release has to
    // follow.
    if (!p.Held()) return p.Fail("the pointer is not held (hold PATH first)");
    SceneObject* o = nullptr;
    Vec2 to;
    if (!p.AnyObject(c.a, o) || !p.ToScreen(AimPoint(*o), to)) return false;
    return p.MovePointer(to);
}

// fx is everything before the last word, so extra words make it something that is not a number,
// and Bounded refuses it.
void parseTap(std::string_view rest, Command& c) {
    auto [fx, fy] = LastWord(rest);
    const char* what = "two fractions of the screen from 0 to 1 (across from the left, down from the top)";
    c.by = {static_cast<float>(Bounded(fx, 0, 1, what)), static_cast<float>(Bounded(fy, 0, 1, what))};
}
/// A player's tap at a point of the screen, whatever is there: it goes through the layers.
bool runTap(Play& p, const Command& c) {
    if (!p.Playing()) return true;
    const Vec2 size = p.GetEngine().ScreenSize();
    // A script counts down from the top, hence the 1 - y. On an 800 by 600 screen, "tap 0.25 0.1"
    // becomes x = 200 and y = 0.9 * 600 = 540 from the bottom.
    const Vec2 at{c.by.x * size.x, (1 - c.by.y) * size.y};  // the engine's screen is bottom up
    p.PointerDown(at);
    if (!p.Frame()) return false;
    if (!p.Playing()) return true;
    p.PointerUp(at);
    return p.Frame();
}

// The row is named "key back", yet its argument is the second word, so that word is checked here.
// There is nothing to store in the command.
void parseKey(std::string_view rest, Command&) {
    if (rest != "back") throw ScriptParseError{"the only key is 'back'"};
}
bool runKeyBack(Play& p, const Command&) {
    if (!p.Playing()) return true;
    p.GetEngine().Input().BackKey();
    return p.Frame();
}

/// The GUI button (or label) drawn last frame with the text `label`, as a screen point.
bool guiPoint(Play& p, const std::string& label, Vec2& out) {
    Engine& e = p.GetEngine();
    std::vector<std::string> seen;
    // Matches drawn text exactly and takes the first one in drawing order; two buttons with one
    // label cannot be told apart. The texts passed on the way are kept for the failure message.
    for (const gui::Command& g : gui::Commands(e)) {
        if (g.kind != gui::Command::Kind::Text) continue;
        if (g.text == label) {
            // Takes the middle of the text's rectangle and flips it, as GUI rectangles count from
            // the top: on a screen 600 high, y = 100 with height 40 has its middle at 120, which
            // becomes 480.
            out = {g.rect.x + g.rect.width / 2, e.ScreenSize().y - (g.rect.y + g.rect.height / 2)};
            return true;
        }
        seen.push_back("'" + ShortenForMessage(g.text) + "'");
    }
    // Told apart from a wrong label, since no text at all usually means the script looked before
    // the GUI was drawn.
    if (seen.empty()) return p.Fail("no GUI is drawn");
    std::string list;
    for (const auto& s : seen) list += (list.empty() ? "" : ", ") + s;
    return p.Fail("no GUI button '" + ShortenForMessage(label) + "'; drawn: " + ShortenForMessage(list));
}

bool runGuiClick(Play& p, const Command& c) {
    if (!p.Playing()) return true;
    Vec2 at;
    // The point is found once and used for both the press and the release, so a GUI that is laid
    // out anew after the press does not turn the click into a drag.
    if (!guiPoint(p, c.a, at)) return false;
    p.PointerDown(at);
    if (!p.Frame()) return false;
    if (!p.Playing()) return true;
    p.PointerUp(at);
    return p.Frame();
}

void parseSetSlider(std::string_view rest, Command& c) {
    // pathAndNumbers stores the path in c.a as a side effect; its single word then becomes the
    // value. The wide bounds here only catch nonsense, as the slider's own range is known at run
    // time.
    c.value = Bounded(pathAndNumbers(rest, c, 1)[0], -1e6, 1e6, "a number for the slider's value");
}
bool runSetSlider(Play& p, const Command& c) {
    if (!p.Playing()) return true;
    SceneObject* o = nullptr;
    if (!p.Object(c.a, o)) return false;
    auto* slider = o->GetComponent<Slider>();
    if (!slider) return p.Fail(quotedPath(c.a) + " has no Slider");
    // Out of range is a failure and not a quiet clamp, so the script learns that its value was not
    // used. The margin covers float limits: a maximum typed as 0.3 and stored as a float is not
    // exactly the double 0.3 from the script.
    if (c.value < slider->minValue - 1e-6 || c.value > slider->maxValue + 1e-6)
        return p.Fail("the slider goes from " + show(slider->minValue) + " to " + show(slider->maxValue));
    slider->SetValue(static_cast<float>(c.value));
    return p.Frame();
}

void parseSetToggle(std::string_view rest, Command& c) {
    // The flag is the last word and all before it is the path, so the path may contain blanks.
    auto [path, flag] = LastWord(rest);
    c.flag = Truth(flag);
    c.a = Whole(path, "object path");
}
bool runSetToggle(Play& p, const Command& c) {
    if (!p.Playing()) return true;
    SceneObject* o = nullptr;
    if (!p.Object(c.a, o)) return false;
    auto* toggle = o->GetComponent<Toggle>();
    if (!toggle) return p.Fail(quotedPath(c.a) + " has no Toggle");
    toggle->SetIsOn(c.flag);
    return p.Frame();
}

// ---- Expectations --------------------------------------------------------------------------

void parseLogText(std::string_view rest, Command& c) {
    if (rest.empty()) throw ScriptParseError{"expected the text of a log line"};
    // Stored as written: quotes and backslashes in the script are part of the text that is
    // searched for.
    c.a = std::string(rest);
}
// Looks at the log so far without running a frame or asking whether play goes on, so it also works
// after the game has ended.
bool runExpectLog(Play& p, const Command& c) {
    return DebugLog::Contains(c.a) || p.Fail("no such line in the debug log");
}

void parseLogCount(std::string_view rest, Command& c) { countAndText(rest, c, "the text of a log line"); }
bool runExpectLogCount(Play& p, const Command& c) {
    const auto n = static_cast<long long>(DebugLog::Count(c.b));
    // The count must match exactly, and 0 is accepted by the parser, so "expect-log-count 0 TEXT"
    // states that the line was never written.
    return n == c.count || p.Fail("written " + std::to_string(n) + " time" + (n == 1 ? "" : "s"));
}

// The last return takes whatever is neither int nor float to be a string; a new kind in PrefValue
// would make std::get throw here and in runExpectPref.
std::string kindText(const PrefValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float " + show(*f);
    return "string \"" + ShortenForMessage(std::get<std::string>(v)) + "\"";
}

void parseExpectPref(std::string_view rest, Command& c) {
    std::string_view r = rest;
    if (!r.empty() && r.front() == '"') {
        c.a = Quoted(r);
    } else {
        const auto end = r.find_first_of(" \t");
        c.a = std::string(r.substr(0, end));
        r = end == std::string_view::npos ? std::string_view{} : r.substr(end);
    }
    // Tested before Whole so that a missing value gets the usage line. An empty string is still
    // possible as \"\", because the quotes themselves are not blank.
    if (Trim(r).empty()) throw ScriptParseError{"expected 'expect-pref KEY VALUE'"};
    c.b = Whole(r, "value");
}
bool runExpectPref(Play& p, const Command& c) {
    const auto stored = Preferences().Find(c.a);
    if (!stored) return p.Fail("'" + ShortenForMessage(c.a) + "' is not stored");
    // The stored kind decides how the script's text is read, not how that text looks. A stored
    // string 5 equals the text 5, while a stored int 5 compared with 5.0 fails as not an int.
    bool equal = false;
    if (auto* i = std::get_if<std::int32_t>(&*stored)) {
        const auto want = Number<std::int32_t>(c.b);
        if (!want) return p.Fail("stored " + kindText(*stored) + "; '" + ShortenForMessage(c.b) + "' is not an int");
        equal = *i == *want;
    } else if (auto* f = std::get_if<float>(&*stored)) {
        const auto want = Number<float>(c.b);
        if (!want) return p.Fail("stored " + kindText(*stored) + "; '" + ShortenForMessage(c.b) + "' is not a number");
        // Tighter than near(): 1e-5, scaled by the expected value above 1, so 1000 allows a
        // difference of 0.01.
        equal = std::abs(*f - *want) <= 1e-5f * std::max(1.0f, std::abs(*want));
    } else {
        equal = std::get<std::string>(*stored) == c.b;
    }
    return equal || p.Fail("stored " + kindText(*stored));
}

// set-pref KEY int|float|string VALUE: a stored state to start a case from.
void parseSetPref(std::string_view rest, Command& c) {
    c.a = First(rest, "key");
    const auto sp = rest.find_first_of(" \t");
    const std::string_view kind = rest.substr(0, sp);
    const std::string_view value = sp == std::string_view::npos ? std::string_view{} : Trim(rest.substr(sp + 1));
    if (kind != "int" && kind != "float" && kind != "string")
        throw ScriptParseError{"expected 'set-pref KEY int|float|string VALUE'"};
    c.b = std::string(kind);
    // Only the string kind goes through Whole, as quotes have a meaning there: they keep blanks at
    // the ends and make an empty value possible.
    if (kind == "string") {
        c.third = Whole(value, "the string (\"\" for an empty one)");
    } else if (kind == "int") {
        // The number is parsed only to refuse a bad one while the script is read; the text is what
        // gets stored, and runSetPref parses it again.
        if (!Number<std::int32_t>(value)) throw ScriptParseError{"expected a whole number that fits an int"};
        c.third = std::string(value);
    } else {
        if (!Number<float>(value)) throw ScriptParseError{"expected a number"};
        c.third = std::string(value);
    }
}
bool runSetPref(Play& p, const Command& c) {
    // The dereferences below have no check of their own. They rely on parseSetPref having accepted
    // c.third for the kind in c.b, so the two functions must keep the same kinds and number types.
    PrefValue v;
    if (c.b == "int")
        v = *Number<std::int32_t>(c.third);
    else if (c.b == "float")
        v = *Number<float>(c.third);
    else
        v = c.third;
    return Preferences().Set(c.a, std::move(v)) || p.Fail("the preferences did not store it");
}

// expect-field PATH Type.field VALUE: read through the reflection that loads scene data.
void parseExpectField(std::string_view rest, Command& c) {
    // Shared by expect-field and set-field. The value stays text here, because how to read it
    // depends on the field, which is not known until the command runs.
    c.a = First(rest, "object path");
    const auto sp = rest.find_first_of(" \t");
    const std::string_view field = rest.substr(0, sp);
    const auto dot = field.find('.');
    // Refuses ".x" and "Text.", so both halves are non-empty when the run functions split at the
    // first dot without checking again. Later dots stay in the field's name.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == field.size())
        throw ScriptParseError{"expected 'expect-field PATH Type.field VALUE'"};
    c.b = std::string(field);
    if (sp == std::string_view::npos || Trim(rest.substr(sp)).empty())
        throw ScriptParseError{"expected the value after Type.field (as scene data writes it)"};
    c.third = std::string(Trim(rest.substr(sp)));
}

/// Whether the field's value `have` is `want` as the script wrote it: numbers within the
/// tolerance of the other checks, arrays and objects part by part, the rest exactly.
bool sameField(const nlohmann::json& have, const nlohmann::json& want) {
    // Whole and fractional JSON numbers compare as doubles, so 3 and 3.0 are the same. `want` goes
    // second because near() scales its tolerance by it.
    if (have.is_number() && want.is_number()) return near(have.get<double>(), want.get<double>());
    if (have.is_array() && want.is_array()) {
        if (have.size() != want.size()) return false;
        for (std::size_t i = 0; i < have.size(); ++i)
            if (!sameField(have[i], want[i])) return false;
        return true;
    }
    if (have.is_object() && want.is_object()) {
        if (have.size() != want.size()) return false;
        // With equal sizes, finding each key of `have` in `want` is enough to show that the key
        // sets match. The contains test has to come first, since reading a missing key of a const
        // JSON object is not allowed.
        for (auto it = have.begin(); it != have.end(); ++it)
            if (!want.contains(it.key()) || !sameField(it.value(), want[it.key()])) return false;
        return true;
    }
    // Reached by strings, booleans, null and pairs of different kinds, with no conversion between
    // them: true does not equal 1.
    return have == want;
}

bool runExpectField(Play& p, const Command& c) {
    SceneObject* o = nullptr;
    if (!p.AnyObject(c.a, o)) return false;
    const std::string type = c.b.substr(0, c.b.find('.')), name = c.b.substr(c.b.find('.') + 1);
    const Component* component = nullptr;
    // Stops at the first component with that type name; a second one of the same type on the
    // object is out of reach of this command.
    for (std::size_t i = 0; i < o->ComponentCount() && !component; ++i)
        if (o->ComponentAt(i).Type().name == type) component = &o->ComponentAt(i);
    if (!component) return p.Fail(quotedPath(c.a) + " has no " + ShortenForMessage(type));
    const FieldInfo* field = component->Type().Field(name);
    // A field with no writer cannot be turned into JSON for comparison, so it is reported like one
    // that does not exist. The fields the type declares are listed to help with a misspelt name.
    if (!field || !field->write) {
        std::string names;
        for (const FieldInfo& f : component->Type().fields) names += (names.empty() ? "" : ", ") + f.name;
        return p.Fail(ShortenForMessage(type) + " has no field '" + ShortenForMessage(name) + "' (" +
                      (names.empty() ? std::string("it declares none") : "fields: " + ShortenForMessage(names)) + ")");
    }
    const nlohmann::json have = field->write(*component);
    // The value as scene data writes it; a word that is no JSON is a string.
    nlohmann::json want = nlohmann::json::parse(c.third, nullptr, false);
    // A string field takes the script's text as it stands even when it looks like other JSON: for
    // a field holding "12", the value 12 would parse as a number and never match. A quoted "12"
    // parses as a string and is used without its quotes.
    if (want.is_discarded() || (have.is_string() && !want.is_string())) want = c.third;
    return sameField(have, want) || p.Fail(c.b + " is " + ShortenForMessage(have.dump()));
}

// set-field PATH Type.field VALUE: written through the reflection that loads scene data, so a
// case can start from other scene data (a plain value: numbers, true/false, text).
bool runSetField(Play& p, const Command& c) {
    SceneObject* o = nullptr;
    if (!p.AnyObject(c.a, o)) return false;
    const std::string type = c.b.substr(0, c.b.find('.')), name = c.b.substr(c.b.find('.') + 1);
    Component* component = nullptr;
    for (std::size_t i = 0; i < o->ComponentCount() && !component; ++i)
        if (o->ComponentAt(i).Type().name == type) component = &o->ComponentAt(i);
    if (!component) return p.Fail(quotedPath(c.a) + " has no " + ShortenForMessage(type));
    // Needs `read`, where runExpectField needs `write`: the names are from the side of the scene
    // data, so reading is what fills the component.
    const FieldInfo* field = component->Type().Field(name);
    if (!field || !field->read)
        return p.Fail(ShortenForMessage(type) + " has no field '" + ShortenForMessage(name) + "'");
    // Unlike in runExpectField, the field's current kind is not consulted. A bare 12 is handed
    // over as a number; a text that looks like a number, true or null must be quoted to arrive as
    // a string.
    nlohmann::json value = nlohmann::json::parse(c.third, nullptr, false);
    if (value.is_discarded()) value = c.third;
    // Collects what the field's reader complains about, as it would in a scene load. Only the
    // first error goes into the failure message.
    LoadContext ctx("set-field");
    field->read(value, *component, ctx);
    if (ctx.Failed()) return p.Fail(ShortenForMessage(ctx.Errors().front()));
    return true;
}

void parseExpectActive(std::string_view rest, Command& c) {
    auto [path, flag] = LastWord(rest);
    c.flag = Truth(flag);
    c.a = Whole(path, "object path");
}
bool runExpectActive(Play& p, const Command& c) {
    SceneObject* o = nullptr;
    if (!p.AnyObject(c.a, o)) return false;
    // The state in the hierarchy is what counts: an object switched on under an inactive parent is
    // inactive here.
    const bool active = o->ActiveInHierarchy();
    if (active == c.flag) return true;
    if (active) return p.Fail("it is active");
    // The object's own switch being on while it is inactive in the hierarchy can only come from
    // above, so the message points at a parent.
    return p.Fail(o->ActiveSelf() ? "it is inactive: a parent is inactive" : "it is inactive");
}

bool runExpectAbsent(Play& p, const Command& c) {
    // Looks the object up directly and not through p.AnyObject, which reports a missing object as
    // a failure; here a missing one is the success. An inactive object still exists and fails the
    // check.
    SceneObject* o = FindScriptObject(p.GetEngine(), c.a);
    if (!o) return true;
    return p.Fail(std::string("it exists (") + (o->ActiveInHierarchy() ? "active" : "inactive") + ")");
}

bool runExpectScene(Play& p, const Command& c) {
    const std::string& name = p.GetEngine().ActiveScene().Name();
    return name == c.a || p.Fail("the active scene is " + quotedPath(name));
}

void parseExpectText(std::string_view rest, Command& c) {
    pathAndText(rest, c, "the text");
    // pathAndText left the text raw; this second pass removes quotes, keeping blanks inside them,
    // and turns \n into line breaks.
    c.b = TextArg(c.b, "the text");
}
bool runExpectText(Play& p, const Command& c) {
    SceneObject* o = nullptr;
    if (!p.AnyObject(c.a, o)) return false;
    const auto* text = o->GetComponent<Text>();
    if (!text) return p.Fail(quotedPath(c.a) + " has no Text");
    return text->text == c.b || p.Fail("the text is \"" + ShortenForMessage(text->text) + "\"");
}

// The name is used as written after the path, with no quotes taken off, so a name with blanks
// needs none.
void parseExpectSprite(std::string_view rest, Command& c) { pathAndText(rest, c, "the picture's name"); }
bool runExpectSprite(Play& p, const Command& c) {
    SceneObject* o = nullptr;
    if (!p.AnyObject(c.a, o)) return false;
    const auto* img = o->GetComponent<Image>();
    if (!img) return p.Fail(quotedPath(c.a) + " has no Image");
    if (!img->sprite) return p.Fail("it shows no picture");
    return img->sprite->name == c.b || p.Fail("the picture is '" + ShortenForMessage(img->sprite->name) + "'");
}

// words[0] is the width and words[1] the height, in the order they are written.
void parseExpectSize(std::string_view rest, Command& c) {
    const auto words = pathAndNumbers(rest, c, 2);
    c.by = {static_cast<float>(Bounded(words[0], 0, 1e6, "a width and a height, 0 or more (canvas units)")),
            static_cast<float>(Bounded(words[1], 0, 1e6, "a width and a height, 0 or more (canvas units)"))};
}
bool runExpectSize(Play& p, const Command& c) {
    SceneObject* o = nullptr;
    if (!p.AnyObject(c.a, o)) return false;
    Vec2 size;
    // A RectTransform decides the size when there is one, even if the object also shows a picture;
    // the picture's own width and height are the fallback for objects without one.
    if (const auto* rect = o->GetComponent<RectTransform>()) {
        size = rect->sizeDelta;
    } else if (const auto* img = o->GetComponent<Image>(); img && img->sprite) {
        size = {img->sprite->width, img->sprite->height};
    } else {
        return p.Fail(quotedPath(c.a) + " has no RectTransform and no picture");
    }
    return (near(size.x, c.by.x) && near(size.y, c.by.y)) || p.Fail("the size is " + show(size.x) + " " + show(size.y));
}

/// The alpha a player sees: the object's picture (or text) and every canvas group above it.
float seenAlpha(const SceneObject& o, bool& hasPicture) {
    // Starts from the object itself, so its own group counts as well as those of its parents.
    // Groups of 0.5 on the parent and 0.5 on the object with a picture colour alpha of 0.8 give
    // 0.2, given a rendered alpha of 1.
    float a = 1;
    for (const SceneObject* q = &o; q; q = q->Parent())
        if (const auto* g = q->GetComponent<CanvasGroup>()) a *= g->alpha;
    // Set before the two early returns and corrected below them. With no Image or Text the object
    // still has an alpha to speak of if it has a CanvasGroup itself; a group on a parent alone is
    // not enough.
    hasPicture = true;
    if (const auto* img = o.GetComponent<Image>()) return a * img->color.a * img->renderedAlpha;
    if (const auto* text = o.GetComponent<Text>()) return a * text->color.a;
    hasPicture = o.GetComponent<CanvasGroup>() != nullptr;
    return a;
}

void parseExpectAlpha(std::string_view rest, Command& c) {
    c.value = Bounded(pathAndNumbers(rest, c, 1)[0], 0, 1, "an alpha from 0 to 1");
}
bool runExpectAlpha(Play& p, const Command& c) {
    SceneObject* o = nullptr;
    if (!p.AnyObject(c.a, o)) return false;
    bool has = false;
    const float a = seenAlpha(*o, has);
    if (!has) return p.Fail(quotedPath(c.a) + " has no Image, Text or CanvasGroup");
    return near(a, c.value) || p.Fail("the alpha is " + show(a));
}

void parseExpectScale(std::string_view rest, Command& c) {
    // Negative scales are allowed, as a mirrored object has one.
    c.value = Bounded(pathAndNumbers(rest, c, 1)[0], -1e4, 1e4, "a scale from -10000 to 10000");
}
bool runExpectScale(Play& p, const Command& c) {
    SceneObject* o = nullptr;
    if (!p.AnyObject(c.a, o)) return false;
    const Vec3 s = o->LocalScale();
    // Only x and y are compared, both with the same number, so an object stretched or mirrored on
    // one axis fails. This is the local scale: the scales of its parents are not multiplied in.
    if (near(s.x, c.value) && near(s.y, c.value)) return true;
    return p.Fail(near(s.x, s.y) ? "the scale is " + show(s.x) : "the scale is " + show(s.x) + " " + show(s.y));
}

bool runExpectPlayed(Play& p, const Command& c) {
    // The recorded list covers what has been played so far, so a clip that has since stopped still
    // passes; expect-playing is the check for the present.
    const auto& played = Recorded(p.GetEngine()).played;
    return std::find(played.begin(), played.end(), c.a) != played.end() ||
           p.Fail("no clip of that name has been played");
}

void parseClipCount(std::string_view rest, Command& c) {
    countAndText(rest, c, "a clip name");
    // countAndText put the name in c.b as raw text; Whole then reads it as the other clip commands
    // read theirs.
    c.b = Whole(c.b, "clip name");
}
bool runExpectPlayedCount(Play& p, const Command& c) {
    const auto& played = Recorded(p.GetEngine()).played;
    // Each start is its own entry in the list, so counting equal names gives the number of starts.
    // A count of 0 states that the clip was never started.
    const auto n = std::count(played.begin(), played.end(), c.b);
    return n == c.count || p.Fail("played " + std::to_string(n) + " time" + (n == 1 ? "" : "s"));
}

void parseExpectHeard(std::string_view rest, Command& c) {
    const auto words = pathAndNumbers(rest, c, 1);
    c.a = Whole(c.a, "clip name");
    // The upper limit of 1 means a source set louder than that cannot be matched by this command.
    c.value = Bounded(words[0], 0, 1, "a volume from 0 to 1");
}
/// The clip plays now, and every source that plays it is heard at the volume (0 when muted).
bool runExpectHeard(Play& p, const Command& c) {
    std::string heard;
    bool all = true;
    p.GetEngine().ForEachObject(
        [&](SceneObject& o) {
            const auto* a = o.GetComponent<AudioSource>();
            // The source must be playing, active in the hierarchy and hold a clip of that name;
            // others do not affect the result.
            if (!a || !a->IsPlaying() || !o.ActiveInHierarchy() || !a->clip || a->clip->name != c.a) return;
            // A muted source counts as playing at volume 0, whatever its volume setting, so
            // "expect-heard CLIP 0" passes for it.
            const float volume = a->mute ? 0.0f : a->volume;
            all = all && near(volume, c.value);
            heard += (heard.empty() ? "" : ", ") + show(volume);
        },
        false);
    // Tested before `all`, which is still true when no source matched and would let a silent clip
    // pass.
    if (heard.empty()) return p.Fail(c.a + " is not playing");
    return all || p.Fail("it is heard at " + heard);
}

bool runExpectPlaying(Play& p, const Command& c) {
    std::vector<std::string> now;
    bool found = false;
    p.GetEngine().ForEachObject(
        [&](SceneObject& o) {
            const auto* a = o.GetComponent<AudioSource>();
            if (!a || !a->IsPlaying() || !o.ActiveInHierarchy()) return;
            // A source that plays without a clip is listed as "?", so it shows up in the failure
            // message instead of being read through a null clip.
            const std::string name = a->clip ? a->clip->name : std::string("?");
            if (name == c.a) found = true;
            now.push_back(name);
        },
        false);
    if (found) return true;
    if (now.empty()) return p.Fail("nothing is playing");
    std::string list;
    for (const auto& n : now) list += (list.empty() ? "" : ", ") + n;
    return p.Fail("playing now: " + ShortenForMessage(list));
}

bool runExpectUrl(Play& p, const Command& c) {
    const auto& urls = Recorded(p.GetEngine()).openedUrls;
    return std::find(urls.begin(), urls.end(), c.a) != urls.end() ||
           p.Fail(urls.empty() ? "no address has been opened"
                               : "opened: " + ShortenForMessage(urls.back()) + " (the last)");
}

void parseTruth(std::string_view rest, Command& c) { c.flag = Truth(rest); }
bool runExpectQuit(Play& p, const Command& c) {
    // The request is checked, not whether the game has stopped, and either answer can be the
    // expected one.
    const bool quit = p.GetEngine().Services().QuitRequested();
    return quit == c.flag || p.Fail(quit ? "the game asked to quit" : "the game has not asked to quit");
}

// expect-files: what the game wrote to a folder of the outside world (its photos).
void parseExpectFiles(std::string_view rest, Command& c) {
    // The folder takes the place of the object path, so it may contain blanks, and the count is
    // the last word.
    const auto words = pathAndNumbers(rest, c, 1);
    const auto n = Number<long long>(words[0]);
    if (!n || *n < 0 || *n > 100000) throw ScriptParseError{"expected a whole count of files from 0 to 100000"};
    c.count = *n;
}
bool runExpectFiles(Play& p, const Command& c) {
    std::filesystem::path folder = c.a;
    if (c.a.starts_with('$')) {
        const auto end = c.a.find('/');
        // The name runs from after the $ to the first slash. In "$DATA/out" the slash is at 5, so
        // 4 characters are taken, "DATA", and "/out" is put back after the variable's value.
        // "$DATA" alone uses the value as the whole folder.
        const std::string name = c.a.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        const char* value = std::getenv(name.c_str());
        if (!value || !*value) return p.Fail("$" + ShortenForMessage(name) + " is not set");
        folder = std::string(value) + (end == std::string::npos ? "" : c.a.substr(end));
    }
    std::error_code ec;
    long long count = 0;
    // The error_code overloads keep a folder that cannot be opened from throwing; the error is
    // examined after the loop. Entries directly in the folder are counted without going into
    // subfolders, each of which counts as one.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!it->path().filename().string().starts_with('.')) ++count;
    // A folder that does not exist counts as holding 0 files, so "expect-files DIR 0" passes
    // before the game has created it. Other errors fail, since the count would be incomplete.
    if (ec && ec != std::errc::no_such_file_or_directory)
        return p.Fail("cannot read " + quotedPath(folder.string()) + ": " + ec.message());
    return count == c.count ||
           p.Fail(quotedPath(folder.string()) + " holds " + std::to_string(count) + " file" + (count == 1 ? "" : "s"));
}

// expect-refused: the pointer command would not reach its object; nothing is pressed.
void parseRefused(std::string_view rest, Command& c) {
    if (rest.empty()) throw ScriptParseError{"expected a press, click, hold, drag or gui-click to check"};
    const auto sp = rest.find_first_of(" \t");
    const std::string_view word = rest.substr(0, sp);
    if (word != "press" && word != "click" && word != "hold" && word != "drag" && word != "gui-click")
        throw ScriptParseError{"expect-refused checks a press, click, hold, drag or gui-click, not '" +
                               ShortenForMessage(word) + "'"};
    // The rest of the line becomes a command of its own, read by its own row, so a mistake in it
    // is reported while the script is parsed and not when it runs.
    auto inner = std::make_shared<Command>();
    inner->text = std::string(rest);
    // Compares the first word of the row's name, so "drag" stops at the "drag to" row whichever
    // form is meant.
    for (const ScriptCommandType& t : ScriptCommandTypes())
        if (t.name.substr(0, t.name.find(' ')) == word) {
            // Must be set before parse is called: parseDrag replaces it with the row that fits,
            // and setting it afterwards would turn a "drag by" back into "drag to".
            inner->type = &t;
            t.parse(sp == std::string_view::npos ? std::string_view{} : Trim(rest.substr(sp + 1)), *inner);
            break;
        }
    c.inner = std::move(inner);
}
bool runExpectRefused(Play& p, const Command& c) {
    // Set by parseRefused, without which there is nothing to point to; this row must keep the two
    // functions together.
    const Command& in = *c.inner;
    Vec2 at;
    if (in.Name() == "gui-click") {
        // The sense is reversed here: failing to find the label is what the script expects, so it
        // returns true.
        if (!guiPoint(p, in.a, at)) return true;
        return p.Fail("the GUI shows '" + ShortenForMessage(in.a) + "'");
    }
    SceneObject* o = FindScriptObject(p.GetEngine(), in.a);
    // An object that is missing or inactive cannot be pressed either and counts as refused. For a
    // drag, the start object is the one tested; the place it goes to plays no part.
    if (!o || !o->ActiveInHierarchy()) return true;
    if (!p.PressPoint(*o, in.a, at)) return true;
    return p.Fail("it would reach " + quotedPath(in.a));
}

// ---- The ads SDK stand-in ---------------------------------------------------------------------

adsdk::MobileAds& adsOf(Play& p) { return p.GetEngine().System<adsdk::MobileAds>(); }

/// Every "ads" line: its second word picks the row.
void parseAds(std::string_view rest, Command& c) {
    const auto sp = rest.find_first_of(" \t");
    const std::string verb(rest.substr(0, sp));
    const std::string_view args = sp == std::string_view::npos ? std::string_view{} : Trim(rest.substr(sp + 1));
    if (verb != "fill" && verb != "latency" && verb != "order" && verb != "watch" && verb != "close")
        throw ScriptParseError{"expected 'ads fill|latency|order|watch|close'"};
    // All the "ads" rows share this reader, so the row that led here may not be the one meant.
    // runAds reads the verb from this name.
    c.type = &typeNamed("ads " + verb);
    if (verb == "watch" || verb == "close") {
        if (!args.empty()) throw ScriptParseError{"'ads " + verb + "' takes nothing more"};
    } else if (verb == "latency") {
        const auto s = Number<double>(args);
        if (!s || *s < 0 || *s > kMaxWait) throw ScriptParseError{"expected seconds from 0 to 3600"};
        c.value = *s;
    } else if (verb == "order") {
        if (args != "reward-first" && args != "close-first")
            throw ScriptParseError{"expected reward-first or close-first"};
        // For this verb the flag means the reward comes before the close; for fill it means the
        // unit's loads succeed.
        c.flag = args == "reward-first";
    } else {
        std::string_view tail = args;
        c.a = First(tail, "ad unit");
        const auto end = tail.find_first_of(" \t");
        const std::string_view yes = tail.substr(0, end);
        if (yes != "yes" && yes != "no") throw ScriptParseError{"expected 'ads fill UNIT yes|no [MESSAGE]'"};
        c.flag = yes == "yes";
        // The message is the rest of the line, so it may hold blanks: "ads fill UNIT no Network
        // error" keeps "Network error". It is empty when left out.
        c.b = std::string(end == std::string_view::npos ? std::string_view{} : Trim(tail.substr(end)));
        // Parsed into a throwaway so that an unknown message is refused while the script is read;
        // runAds parses the same text again into the unit.
        adsdk::ErrorCode code{};
        if (!c.b.empty() && !adsdk::ParseErrorCode(c.b, code))
            throw ScriptParseError{"the SDK gives no failure '" + ShortenForMessage(c.b) + "'"};
    }
}

bool runAds(Play& p, const Command& c) {
    adsdk::MobileAds& sdk = adsOf(p);
    // Drops the four characters of "ads ", so the rows must keep that prefix. The last branch
    // below takes any verb not named before it, which is close.
    const std::string_view verb = c.Name().substr(4);
    if (verb == "fill") {
        adsdk::UnitSettings& unit = sdk.Unit(c.a);
        unit.fill = c.flag;
        // The result is not tested because parseAds accepted the same text. With no message, the
        // unit keeps the error it had.
        if (!c.b.empty()) adsdk::ParseErrorCode(c.b, unit.error);
    } else if (verb == "latency") {
        sdk.SetDefaultLatency(c.value);
    } else if (verb == "order") {
        sdk.SetRewardOrder(c.flag ? adsdk::RewardOrder::BeforeClose : adsdk::RewardOrder::AfterClose);
    } else if (verb == "watch") {
        const adsdk::FullScreenAd* ad = sdk.FullScreen();
        if (!ad || ad->kind != adsdk::FullScreenAd::Kind::Rewarded) return p.Fail("no rewarded video is on the screen");
        // Copied before any frame runs, as the ad may be gone once frames have passed; `ad` is not
        // used after this line.
        const double end = ad->rewardAt;
        while (p.Playing() && sdk.Now() < end)
            if (!p.Frame()) return false;
        for (int i = 0; i < 2 && p.Playing(); ++i)
            if (!p.Frame()) return false;  // the reward raised, then delivered
    } else {
        if (!sdk.FullScreen()) return p.Fail("no full-screen ad is on the screen");
        if (!sdk.CloseFullScreen()) return p.Fail("its close button does not show yet");
        // Runs frames after the close so that the game gets to see it before the next command,
        // stopping early if play ends.
        for (int i = 0; i < 2 && p.Playing(); ++i)
            if (!p.Frame()) return false;
    }
    return true;
}

void parseExpectAd(std::string_view rest, Command& c) {
    auto [what, state] = LastWord(rest);
    if (what != "banner" && what != "interstitial" && what != "rewarded")
        throw ScriptParseError{"expected 'expect-ad banner|interstitial|rewarded shown|loaded|none'"};
    // The state is the last word and the kind all before it, so an extra word in the middle is
    // reported as a wrong kind.
    if (state != "shown" && state != "loaded" && state != "none")
        throw ScriptParseError{"expected shown, loaded or none after the kind of ad"};
    c.a = std::string(what);
    c.b = std::string(state);
}

bool runExpectAd(Play& p, const Command& c) {
    adsdk::MobileAds& sdk = adsOf(p);
    using Kind = adsdk::Ad::Kind;
    const Kind kind = c.a == "banner" ? Kind::Banner : c.a == "interstitial" ? Kind::Interstitial : Kind::Rewarded;
    bool shown = false, loaded = false;
    if (kind == Kind::Banner) {
        shown = !sdk.VisibleBanners().empty();  // a banner shows once loaded, unless hidden
        // A banner that has loaded is on the screen unless hidden, so "loaded" is given only while
        // no banner is visible: it means loaded but hidden.
        for (const adsdk::Ad* ad : sdk.Ads()) loaded = loaded || (ad->GetKind() == kind && ad->IsLoaded() && !shown);
    } else {
        const adsdk::FullScreenAd* full = sdk.FullScreen();
        // Full-screen ads are split in two: Rewarded, and everything else, which counts as
        // interstitial. The comparison holds when both sides agree on being rewarded or on not
        // being so.
        shown = full && (full->kind == adsdk::FullScreenAd::Kind::Rewarded) == (kind == Kind::Rewarded);
        for (const adsdk::Ad* ad : sdk.Ads()) loaded = loaded || (ad->GetKind() == kind && ad->IsLoaded());
    }
    // Shown wins over loaded: with one interstitial on the screen and another ready, the state is
    // "shown" and "expect-ad interstitial loaded" fails.
    const std::string seen = shown ? "shown" : loaded ? "loaded" : "none";
    const std::string want = c.b;
    return seen == want || p.Fail("the " + c.a + " is " + (seen == "none" ? "neither shown nor loaded" : seen));
}

// ---- The table -----------------------------------------------------------------------------

constexpr ScriptCommandType kCommands[] = {
    {"frames", "frames N", "run N frames (at most 1000000)", parseFrames, runFrames},
    {"wait", "wait SECONDS", "run frames until SECONDS of game time have passed (at most 3600)", parseWait, runWait},
    {"load", "load SCENE", "load a scene (single) between frames", sceneArg, runLoad},
    {"press", "press PATH", "pointer down on the object, one frame", pathArg, runPress},
    {"release", "release PATH", "pointer up on the object, one frame", pathArg, runRelease},
    {"click", "click PATH", "press and release on the object, a frame after each", pathArg, runClick},
    {"drag to", "drag PATH to PATH", "press on the first object, move to the second over several frames, release there",
     parseDrag, runDrag},
    {"drag by", "drag PATH by DX DY", "the same, to the first object's position moved by DX, DY world units", parseDrag,
     runDrag},
    {"hold", "hold PATH", "press on the object and keep the pointer down, one frame", pathArg, runPress},
    {"move-to", "move-to PATH", "move the held pointer to the object over several frames", pathArg, runMoveTo},
    {"tap", "tap FX FY",
     "press and release at a point of the screen: fractions of its width from the left and its height from the top "
     "(0 to 1), a frame after each",
     parseTap, runTap},
    {"key back", "key back", "the back key, one frame", parseKey, runKeyBack},
    {"gui-click", "gui-click LABEL",
     "press and release the GUI button drawn with that label (\\n in it is a line break)", labelArg, runGuiClick},
    {"seed", "seed N", "seed the game's random numbers from here on", parseSeed, runSeed},
    {"set-slider", "set-slider PATH VALUE", "set the slider's value (raising its change), one frame", parseSetSlider,
     runSetSlider},
    {"set-toggle", "set-toggle PATH true|false", "switch the toggle (raising its change), one frame", parseSetToggle,
     runSetToggle},
    {"set-pref", "set-pref KEY int|float|string VALUE",
     "store the preference in that kind now, between frames (a string may be quoted to keep blanks)", parseSetPref,
     runSetPref},
    {"screenshot", "screenshot FILE", "a picture of the frame (needs a renderer)", fileArg, runScreenshot},
    {"expect-log", "expect-log TEXT", "some debug-log line so far is exactly TEXT", parseLogText, runExpectLog},
    {"expect-log-count", "expect-log-count N TEXT", "exactly N debug-log lines so far are TEXT", parseLogCount,
     runExpectLogCount},
    {"expect-pref", "expect-pref KEY VALUE",
     "the preference is stored and equals VALUE in its kind (int, float within 1e-5, string)", parseExpectPref,
     runExpectPref},
    {"expect-active", "expect-active PATH true|false", "the object is (not) active in the hierarchy", parseExpectActive,
     runExpectActive},
    {"expect-absent", "expect-absent PATH", "no object is at PATH (active or not)", pathArg, runExpectAbsent},
    {"expect-scene", "expect-scene SCENE", "the active scene is SCENE", sceneArg, runExpectScene},
    {"expect-text", "expect-text PATH TEXT",
     "the object's label reads exactly TEXT (quoted: blanks at its ends kept; \\n a line break)", parseExpectText,
     runExpectText},
    {"expect-field", "expect-field PATH Type.field VALUE",
     "the field a component or behaviour declares for scene data holds VALUE, written as scene data writes it "
     "(numbers within 1e-3, [x, y, z], an object's path, a picture's name)",
     parseExpectField, runExpectField},
    {"set-field", "set-field PATH Type.field VALUE",
     "write a plain field (a number, true or false, a text) that a component or behaviour declares for scene data, "
     "as scene data writes it",
     parseExpectField, runSetField},
    {"expect-sprite", "expect-sprite PATH PICTURE", "the object's image shows the picture of that name",
     parseExpectSprite, runExpectSprite},
    {"expect-size", "expect-size PATH W H", "the object's size (canvas units) is W by H", parseExpectSize,
     runExpectSize},
    {"expect-alpha", "expect-alpha PATH A", "the object is seen with alpha A (its groups' alphas included)",
     parseExpectAlpha, runExpectAlpha},
    {"expect-scale", "expect-scale PATH S", "the object's own scale is S", parseExpectScale, runExpectScale},
    {"expect-played", "expect-played CLIP", "a clip of that name has been played", clipArg, runExpectPlayed},
    {"expect-played-count", "expect-played-count N CLIP", "the clip has been started exactly N times", parseClipCount,
     runExpectPlayedCount},
    {"expect-playing", "expect-playing CLIP", "an audio source plays that clip now", clipArg, runExpectPlaying},
    {"expect-heard", "expect-heard CLIP VOLUME",
     "the clip plays now and every source playing it is heard at VOLUME (0 when muted)", parseExpectHeard,
     runExpectHeard},
    {"expect-url", "expect-url URL", "that web address has been opened",
     [](std::string_view rest, Command& c) { c.a = Whole(rest, "web address"); }, runExpectUrl},
    {"expect-files", "expect-files DIR N",
     "DIR holds exactly N files, hidden ones not counted (DIR may start with $NAME/, from the environment)",
     parseExpectFiles, runExpectFiles},
    {"expect-quit", "expect-quit true|false", "the game has (not) asked to quit", parseTruth, runExpectQuit},
    {"expect-refused", "expect-refused COMMAND",
     "the press, click, hold, drag or gui-click would not reach its target (nothing is pressed)", parseRefused,
     runExpectRefused},
    {"ads fill", "ads fill UNIT yes|no [MESSAGE]",
     "the ads SDK fills the unit's loads, or fails them with MESSAGE (\"No fill\", \"Network error\", …)", parseAds,
     runAds},
    {"ads latency", "ads latency SECONDS", "how long every later ad load takes", parseAds, runAds},
    {"ads order", "ads order reward-first|close-first", "a watched video's reward before or after its close", parseAds,
     runAds},
    {"ads watch", "ads watch", "run frames until the rewarded video on the screen has played to its end", parseAds,
     runAds},
    {"ads close", "ads close", "the close button of the full-screen ad, then two frames", parseAds, runAds},
    {"expect-ad", "expect-ad banner|interstitial|rewarded shown|loaded|none",
     "that kind of ad is on the screen, loaded (not shown), or neither", parseExpectAd, runExpectAd},
    {"repeat", "repeat N COMMAND", "the command N times (N from 1 to 10000)", nullptr, nullptr},
};

// Names given in parseDrag and parseAds must match the table's first column letter for letter; a
// renamed row shows up as this exception when a script uses it. The reference stays good for the
// whole run, since the table is static, so a Command may keep its address.
const ScriptCommandType& typeNamed(std::string_view name) {
    for (const auto& t : kCommands)
        if (t.name == name) return t;
    throw ScriptParseError{"no command " + std::string(name)};
}

}  // namespace

// A view of the static table, not a copy, so pointers to its rows, as kept in a command's type,
// stay valid. The repeat row has null functions, so whoever walks the table must handle it before
// calling parse or run.
std::span<const ScriptCommandType> ScriptCommandTypes() { return kCommands; }

}  // namespace fs
