/*
 * Turns script text into a list of commands and plays that list on a headless runner, one command
 * at a time. ParseScript cuts the text into lines, and a line's first word picks the row of the
 * command table whose parse step reads the arguments with the helpers in `script`. Those helpers
 * report a malformed line by throwing ScriptParseError, which ParseScript catches and turns into
 * the script's error text. While playing, ScriptPlay calls the row's run step; a failing helper
 * leaves its reason in `reason_` and returns false, and Next builds the message from it and ends
 * the play.
 */
#include "platform/run/script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/headless/headless_runner.h"
#include "platform/input/event_system.h"
#include "platform/run/script_play.h"
#include "platform/scene/components.h"

namespace fs {
namespace script {

// The result is a view into the caller's text, not a copy. '\r' counts as blank, so lines from a
// file with CRLF endings parse the same.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// `s` must begin with the opening quote, which is skipped unchecked. Afterwards `s` starts just
// past the closing quote: `"a\"b" to x` returns a"b and leaves ` to x`.
std::string Quoted(std::string_view& s) {
    std::string out;
    std::size_t i = 1;
    for (; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) ++i;
        out += s[i];
    }
    // Has to come before remove_prefix, which must not be asked to go past the end of the view.
    if (i >= s.size()) throw ScriptParseError{"a quote is not closed"};
    s.remove_prefix(i + 1);
    return out;
}

// Takes the whole rest of the line as one argument, so an unquoted name may hold blanks. An empty
// value can only be written as "".
std::string Whole(std::string_view s, const char* what) {
    s = Trim(s);
    if (s.empty()) throw ScriptParseError{std::string("expected ") + what};
    if (s.front() != '"') return std::string(s);
    std::string out = Quoted(s);
    if (!Trim(s).empty()) throw ScriptParseError{std::string("unexpected text after the quoted ") + what};
    return out;
}

// Like Whole, but \n also becomes a line break, in quoted and plain text alike. The first pass
// finds the end of the text, the second reads the escapes.
std::string TextArg(std::string_view s, const char* what) {
    s = Trim(s);
    if (s.empty()) throw ScriptParseError{std::string("expected ") + what};
    std::string raw;
    if (s.front() == '"') {
        // The escapes stay as written here and are read once below, as in plain text.
        std::size_t i = 1;
        for (; i < s.size() && s[i] != '"'; ++i) {
            // Copies the backslash here and the character after it on the next line, so an escaped
            // quote does not end the text. Decoding already here would read `\\n` twice: first to
            // `\n`, then to a line break.
            if (s[i] == '\\' && i + 1 < s.size()) raw += s[i++];
            raw += s[i];
        }
        if (i >= s.size()) throw ScriptParseError{"a quote is not closed"};
        if (!Trim(s.substr(i + 1)).empty())
            throw ScriptParseError{std::string("unexpected text after the quoted ") + what};
    } else {
        raw = std::string(s);
    }
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A backslash at the very end, or before a character that is no known escape, is kept as
        // it is.
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            if (next == 'n' || next == '\\' || next == '"') {
                out += next == 'n' ? '\n' : next;
                ++i;
                continue;
            }
        }
        out += raw[i];
    }
    return out;
}

// Takes one argument off the front and leaves `s` trimmed at the next one, or empty: `"My Door" 3`
// returns My Door and leaves `3`.
std::string First(std::string_view& s, const char* what) {
    s = Trim(s);
    if (s.empty()) throw ScriptParseError{std::string("expected ") + what};
    std::string out;
    if (s.front() == '"') {
        out = Quoted(s);
    } else {
        const auto end = s.find_first_of(" \t");
        out = std::string(s.substr(0, end));
        // substr throws when its start is past the end, so a word that ends the line is handled
        // apart.
        s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    }
    s = Trim(s);
    return out;
}

bool Truth(std::string_view word) {
    if (word == "true") return true;
    if (word == "false") return false;
    throw ScriptParseError{"expected true or false, found '" + ShortenForMessage(word) + "'"};
}

// Splits at the last blank, so what comes before may hold blanks itself: `Big Door 0.5` gives `Big
// Door` and `0.5`. A single word comes back as the second part with the first one empty. Both are
// views into `s`.
std::pair<std::string_view, std::string_view> LastWord(std::string_view s) {
    s = Trim(s);
    const auto at = s.find_last_of(" \t");
    if (at == std::string_view::npos) return {{}, s};
    return {Trim(s.substr(0, at)), s.substr(at + 1)};
}

// Both limits are allowed values; a number outside them is refused, not clamped. `what` completes
// the message after "expected".
double Bounded(std::string_view s, double low, double high, const std::string& what) {
    const auto v = Number<double>(s);
    if (!v || *v < low || *v > high) throw ScriptParseError{"expected " + what};
    return *v;
}

}  // namespace script

namespace {

using script::Trim;

// Several roots may share a name, so a root without the rest of the path does not end the search;
// the next root of that name is tried.
SceneObject* findIn(Scene& scene, std::string_view root, std::string_view rest) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        SceneObject& r = scene.Root(i);
        if (r.Name() != root) continue;
        if (rest.empty()) return &r;
        if (SceneObject* o = r.FindPath(rest)) return o;
    }
    return nullptr;
}

std::string quotedPath(const std::string& path) { return "'" + ShortenForMessage(path) + "'"; }

/// A repeat stands for at most this many commands (a typo must not make a script endless).
constexpr long long kMaxRepeat = 10000;

/// The command of one line (without "repeat N").
ScriptCommand parseCommand(std::string_view line) {
    ScriptCommand c;
    c.text = std::string(line);
    const auto sp = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, sp);
    const std::string_view rest = sp == std::string_view::npos ? std::string_view{} : Trim(line.substr(sp + 1));
    for (const ScriptCommandType& t : ScriptCommandTypes()) {
        // Compares only the first word of the row's name, so "drag to" is matched by `drag`. Rows
        // without a parse step are passed over, and the first match wins.
        if (!t.parse || t.name.substr(0, t.name.find(' ')) != word) continue;
        // Set before parse runs; parse receives `c` by reference and can still change it.
        c.type = &t;
        t.parse(rest, c);
        return c;
    }
    throw ScriptParseError{"unknown command '" + ShortenForMessage(word) + "'"};
}

}  // namespace

// Text of up to 80 bytes is returned whole. Longer text is cut at 60 bytes, or a little earlier so
// as not to split a character, and the count that follows is the full length: 200 plain letters
// give the first 60 and "… (200 bytes)".
std::string ShortenForMessage(std::string_view text) {
    constexpr std::size_t kKeep = 80;
    if (text.size() <= kKeep) return std::string(text);
    std::size_t cut = kKeep - 20;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    return std::string(text.substr(0, cut)) + "… (" + std::to_string(text.size()) + " bytes)";
}

std::string ScriptCommandsHelp() {
    std::ostringstream out;
    out << "Script commands, one per line ('#' starts a comment):\n";
    for (const ScriptCommandType& t : ScriptCommandTypes()) {
        std::string usage(t.usage);
        // Pads the usage to 34 columns; a longer one still gets one blank before its help text.
        usage.resize(std::max<std::size_t>(usage.size() + 1, 34), ' ');
        out << "  " << usage << t.help << '\n';
    }
    out << "PATH is object names from a scene root joined by '/'; quote it (\"…\") when it holds blanks\n"
           "and more arguments follow.\n";
    return out.str();
}

// A script that failed to parse has no commands left, so it gives an empty name too.
std::string Script::FirstLoad() const {
    if (!commands.empty() && commands.front().Name() == "load") return commands.front().a;
    return {};
}

bool Script::TakesScreenshots() const {
    return std::any_of(commands.begin(), commands.end(),
                       [](const ScriptCommand& c) { return c.Name() == "screenshot"; });
}

Script ParseScript(std::string_view text, std::string file) {
    Script script;
    script.file = std::move(file);
    // Trim does not remove these bytes; left in, they would join the first word and make the first
    // command or comment unknown.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark from an editor
    std::size_t pos = 0;
    // Blank and comment lines are counted too, so the numbers match what an editor shows.
    for (int number = 1;; ++number) {
        const auto nl = text.find('\n', pos);
        const std::string_view line =
            Trim(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        // '#' starts a comment only as the first character of the trimmed line; further on it
        // belongs to the command.
        if (!line.empty() && line.front() != '#') {
            try {
                // "repeat N COMMAND" runs the command N times, as N lines of it would.
                long long times = 1;
                std::string_view command = line;
                if (line.starts_with("repeat ") || line.starts_with("repeat\t")) {
                    const std::string_view rest = Trim(line.substr(7));
                    const auto sp = rest.find_first_of(" \t");
                    const auto n = script::Number<long long>(rest.substr(0, sp));
                    if (!n || *n < 1 || *n > kMaxRepeat)
                        throw ScriptParseError{"expected 'repeat N COMMAND' with N from 1 to " +
                                               std::to_string(kMaxRepeat)};
                    // Without this, sp + 1 would wrap round to 0 and the count itself would be
                    // taken for the command.
                    if (sp == std::string_view::npos) throw ScriptParseError{"expected a command after the count"};
                    command = Trim(rest.substr(sp + 1));
                    // Nesting would multiply the limit: two counts of 10000 would make 100 million
                    // commands.
                    if (command.starts_with("repeat")) throw ScriptParseError{"a repeat cannot repeat another"};
                    times = *n;
                }
                ScriptCommand c = parseCommand(command);
                c.line = number;
                // Replaces the text parseCommand stored, which lacks the "repeat N" part, so that
                // a failure quotes the line as written.
                c.text = std::string(line);
                for (long long i = 0; i < times; ++i) script.commands.push_back(c);
            } catch (const ScriptParseError& e) {
                script.error = script.file + ":" + std::to_string(number) + ": malformed: " + ShortenForMessage(line) +
                               " (" + e.reason + ")";
                script.errorLine = number;
                // Drops the commands already read, so a malformed script is never played in part.
                script.commands.clear();
                break;
            }
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return script;
}

// `error` is set both for a file that cannot be used and for a malformed script; `unreadable`
// tells the two apart.
ScriptFile LoadScriptFile(const std::string& path) {
    ScriptFile out;
    // Moves `out` away, so each use must return at once.
    const auto refuse = [&](std::string why) {
        out.error = std::move(why);
        out.unreadable = true;
        return std::move(out);
    };
    const std::string name = quotedPath(path);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return refuse("cannot read script " + name);
    // A directory, a device or a pipe has no end a run could wait for.
    if (!std::filesystem::is_regular_file(status)) return refuse("script " + name + " is not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return refuse("cannot read script " + name);
    // Checked before the buffer is allocated, as the buffer takes its size from the file.
    if (size > kMaxScriptBytes)
        return refuse("script " + name + " is too large (" + std::to_string(size) + " bytes; at most " +
                      std::to_string(kMaxScriptBytes) + ")");
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("cannot read script " + name);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Keeps only the bytes really read, in case the file became shorter after its size was taken.
    text.resize(static_cast<std::size_t>(in.gcount()));
    out.script = ParseScript(text, path);
    out.error = out.script.error;
    return out;
}

// ---- Playing -----------------------------------------------------------------------------

ScriptPlay::ScriptPlay(HeadlessRunner& runner, const Script& script, long long maxFrames)
    : r_(runner), e_(runner.GetEngine()), script_(script), maxFrames_(maxFrames), start_(runner.FramesRun()) {
    // A result starts out as failed, and Next runs nothing unless it says passed. An empty script
    // therefore passes.
    result_.passed = true;
}

ScriptResult ScriptPlay::Run() {
    while (Next()) {
    }
    return Result();
}

// True means a command was carried out, even one that failed; the verdict is in Result. After a
// failure the next call returns false.
bool ScriptPlay::Next() {
    if (!result_.passed || next_ >= script_.commands.size()) return false;
    const ScriptCommand& c = script_.commands[next_++];
    // A reason left by an earlier command must not turn up in this one's message.
    reason_.clear();
    if (!Exec(c)) {
        result_.passed = false;
        result_.line = c.line;
        result_.message = script_.file + ":" + std::to_string(c.line) + ": failed: " + ShortenForMessage(c.text) +
                          " (" + reason_ + ")";
    }
    result_.frames = r_.FramesRun() - start_;
    return true;
}

ScriptResult ScriptPlay::Result() const { return result_; }

bool ScriptPlay::Exec(const ScriptCommand& c) {
    if (!c.type || !c.type->run) return Fail("unknown command");
    return c.type->run(*this, c);
}

// Returns false in every case, so that a helper can record its reason and fail in one expression.
bool ScriptPlay::Fail(std::string why) {
    reason_ = std::move(why);
    return false;
}

// Runs one frame under two limits: the script's own, counted from `start_`, and the runner's. Once
// the game has asked to quit, a step that did not run still counts as success, so a loop over
// Frame must also test Playing, as MovePointer does.
bool ScriptPlay::Frame() {
    if (r_.FramesRun() - start_ >= maxFrames_)
        return Fail("stopped: a script plays at most " + std::to_string(maxFrames_) + " frames");
    if (r_.Step() || r_.QuitRequested()) return true;
    return Fail("stopped: the limit of " + std::to_string(r_.FrameLimit()) + " frames was reached");
}

bool ScriptPlay::Playing() const { return !r_.QuitRequested(); }

bool ScriptPlay::AnyObject(const std::string& path, SceneObject*& out) {
    out = FindScriptObject(e_, path);
    return out || Fail("no object at " + quotedPath(path));
}

// When the object exists but is inactive, `out` is set although the call fails.
bool ScriptPlay::Object(const std::string& path, SceneObject*& out) {
    if (!AnyObject(path, out)) return false;
    return out->ActiveInHierarchy() || Fail(quotedPath(path) + " is not active");
}

bool ScriptPlay::ToScreen(Vec3 world, Vec2& out) {
    Camera* cam = MainCamera(e_);
    if (!cam) return Fail("no camera to aim through (the scene has no \"Main Camera\")");
    const Vec3 s = cam->WorldToScreenPoint(world);
    out = {s.x, s.y};
    return true;
}

bool ScriptPlay::PressPoint(SceneObject& o, const std::string& path, Vec2& out) {
    if (!ToScreen(AimPoint(o), out)) return false;
    // The layers above the scene (the ads, the GUI) take a press first, as they do a player's.
    if (const std::string layer = e_.Events().LayerCovering(out); !layer.empty())
        return Fail(quotedPath(path) + " is covered by " + layer);
    SceneObject* hit = e_.Events().HitTest(out);
    if (!hit) return Fail("nothing at " + quotedPath(path) + " takes the pointer (no picture there, or input blocked)");
    // A hit on the object's own child or parent counts as a hit on it: a label inside a button may
    // take the pointer for the button, and the other way round. Any other object is in the way.
    if (hit != &o && !hit->IsDescendantOf(o) && !o.IsDescendantOf(*hit))
        return Fail(quotedPath(path) + " is covered by '" + hit->Path() + "'");
    return true;
}

// `pointer_` and `held_` record what was sent to the input, and MovePointer starts from that
// place.
void ScriptPlay::PointerDown(Vec2 at) {
    e_.Input().PointerDown(at);
    held_ = true;
    pointer_ = at;
}

void ScriptPlay::PointerUp(Vec2 at) {
    e_.Input().PointerUp(at);
    held_ = false;
    pointer_ = at;
}

bool ScriptPlay::MovePointer(Vec2 to) {
    const Vec2 from = pointer_;
    // 40 pixels a frame on a screen 1080 pixels high, and as far in any other window: a drag
    // takes the same frames (and raises the same drag events) whatever the screen's size.
    const float step = 40.0f * std::max(e_.ScreenSize().y, 1.0f) / 1080.0f;
    const float dist = std::hypot(to.x - from.x, to.y - from.y);
    // At 1080 pixels high, a move of 400 pixels takes 10 frames, one of 100 is raised from 3 to 4,
    // and one of 2000 is held to 30 with longer steps. A move of no length still takes 4 frames.
    const int steps = std::clamp(static_cast<int>(std::ceil(dist / step)), 4, 30);
    // On the last step t is 1, which brings the pointer to `to`. If the game asks to quit on the
    // way, the move stops early and still succeeds.
    for (int i = 1; i <= steps && Playing(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        pointer_ = from + (to - from) * t;
        e_.Input().PointerMove(pointer_);
        if (!Frame()) return false;
    }
    return true;
}

ScriptResult RunScript(HeadlessRunner& runner, const Script& script, long long maxFrames) {
    // The result keeps its default of not passed, with no frames run.
    if (!script) {
        ScriptResult r;
        r.message = script.error;
        r.line = script.errorLine;
        return r;
    }
    return ScriptPlay(runner, script, maxFrames).Run();
}

ScriptResult RunScript(HeadlessRunner& runner, std::string_view text, std::string file) {
    return RunScript(runner, ParseScript(text, std::move(file)));
}

// Loaded scenes come first, then the kept one, each searched from its roots. Only a path without
// '/' goes on to match an object's name at any depth.
SceneObject* FindScriptObject(Engine& engine, std::string_view path) {
    path = Trim(path);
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
        // The callback cannot stop the walk, so the test on `found` is what keeps the first match.
        if (!found && o.Name() == path) found = &o;
    });
    return found;
}

Vec3 AimPoint(const SceneObject& object) {
    Vec2 size{100, 100}, pivot{0.5f, 0.5f};
    const auto* rect = object.GetComponent<RectTransform>();
    const auto* img = object.GetComponent<Image>();
    // Past this point a missing `rect` means `img` is there, which the sprite branch below relies
    // on.
    if (!rect && !img) return object.Position();
    if (rect) {
        size = rect->sizeDelta;
        pivot = rect->pivot;
    } else if (img->sprite) {
        size = {img->sprite->width, img->sprite->height};
    }
    // Goes from the pivot to the middle in the object's own space: a 200 by 50 picture with its
    // pivot at (0, 0) gives (100, 25). With a centred pivot the offset is zero whatever the size,
    // so the default size of 100 never shows in the result.
    return object.TransformPoint({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0});
}

}  // namespace fs
