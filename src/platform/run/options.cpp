/*
 * Reads the command line into ProgramOptions and words its errors. Table declares the options
 * once, for parsing and for the help text alike: flags and plain texts go straight into
 * ProgramOptions, while numbers and the window size stay strings in the table until parsing has
 * succeeded. The check functions run inside CLI11's parse, and Explain turns what it throws into
 * one line. ParseOptions then converts the strings, and ReadCommandLine turns the result into
 * output and an exit code.
 */
#include "platform/run/options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/base/compat.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/run/script.h"

namespace fs {
namespace {

// Accepts a text only when all of it is the number: "12x" stops before the end and gives nothing,
// as do an empty text and a value too large for T.
template <class T>
std::optional<T> parseNumber(std::string_view s) {
    T v{};
    const auto [end, ec] = FromChars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string quote(const std::string& s) { return "'" + ShortenForMessage(s) + "'"; }

// Each check returns the rest of the line "option NAME …", or empty when the value is good.
std::string nonEmpty(const std::string& v) { return v.empty() ? "needs a value" : ""; }

// The limit is tested first so that a number merely too high gets its own message; one that does
// not even fit a long long counts as no number and gets the second.
std::string checkFrames(const std::string& v) {
    const auto f = parseNumber<long long>(v);
    if (f && *f > kMaxScriptFrames)
        return "runs at most " + std::to_string(kMaxScriptFrames) + " frames, not " + quote(v);
    if (!f || *f < 0) return "needs a whole number of frames, 0 or more, not " + quote(v);
    return {};
}

std::string checkDt(const std::string& v) {
    const auto d = parseNumber<float>(v);
    // NaN would slip through both comparisons, since each is false for it; isfinite stops it.
    if (!d || !std::isfinite(*d) || *d <= 0 || *d > 1)
        return "needs seconds per frame, more than 0 and at most 1, not " + quote(v);
    // Positive but tiny values such as 0.00005 get here and are told the smallest step instead of
    // the general range.
    if (*d < kMinDt) return "needs at least 0.0001 seconds per frame, not " + quote(v);
    return {};
}

// The range is the type's own: 4294967296 does not fit 32 bits, so parsing it already fails.
std::string checkSeed(const std::string& v) {
    return parseNumber<std::uint32_t>(v) ? "" : "needs a whole number from 0 to 4294967295, not " + quote(v);
}

// Splits at the first 'x', and each side must be 1 to 16384. In "1280x720x2" the second side is
// "720x2", which is no number, so the whole value is refused.
std::string checkWindow(const std::string& v) {
    const auto x = v.find('x');
    const auto side = [&](std::string_view s) {
        const auto n = parseNumber<int>(s);
        return n && *n > 0 && *n <= 16384;
    };
    if (x == std::string::npos || !side(std::string_view(v).substr(0, x)) || !side(std::string_view(v).substr(x + 1)))
        return "needs a size WIDTHxHEIGHT, such as 1280x720, not " + quote(v);
    return {};
}

// Shared by both scene limits; 0 is refused as well, so a limit cannot be switched off this way.
std::string checkLimit(const std::string& v, std::uint64_t most, const char* what) {
    const auto n = parseNumber<std::uint64_t>(v);
    if (!n || *n < 1 || *n > most)
        return std::string("needs a whole number of ") + what + ", 1 to " + std::to_string(most) + ", not " + quote(v);
    return {};
}
std::string checkSceneBytes(const std::string& v) { return checkLimit(v, kMaxSceneBytesLimit, "bytes"); }
std::string checkSceneObjects(const std::string& v) { return checkLimit(v, kMaxSceneObjectsLimit, "objects"); }

// options.h states these defaults a second time, apart from the loader's; the build stops if the
// two drift apart.
static_assert(kDefaultMaxSceneBytes == LoadLimits{}.maxFileBytes);
static_assert(kDefaultMaxSceneObjects == LoadLimits{}.maxObjects);

/// The one table of options: what each is called, what it fills and what --help says.
struct Table {
    CLI::App app{"Fashion Street, a fashion game for young children.", "fashion-street"};
    // Raw texts of the options that need converting, filled by CLI11 and read by ParseOptions
    // after the parse; empty means the option was not given.
    std::string frames, dt, seed, window, sceneBytes, sceneObjects;
    // Remembered so that Explain can tell a flag given a value from an option lacking one.
    std::vector<CLI::Option*> flags;

    // CLI11 keeps references to the fields of `o` and to the strings above, so `o` must live as
    // long as the table is used.
    explicit Table(ProgramOptions& o) {
        // Removes CLI11's built-in help, which would throw from the parse; --help is then added
        // below as an ordinary flag and reaches the caller in ProgramOptions::help.
        app.set_help_flag();
        // Unknown arguments are collected instead of thrown, and ParseOptions words the message
        // for the first of them.
        app.allow_extras();
        app.get_formatter()->column_width(24);
        // A check's non-empty answer becomes CLI11's ValidationError. The empty description adds
        // nothing to the option's help line.
        const auto check = [](std::string (*f)(const std::string&)) { return CLI::Validator(f, ""); };
        const auto flag = [&](const char* name, bool& to, const char* what) {
            // Without this CLI11 would accept --headless=false; now that is an error.
            flags.push_back(app.add_flag(name, to, what)->disable_flag_override());
        };
        const auto text = [&](const char* name, std::string& to, const char* kind, const char* what) {
            app.add_option(name, to, what)->type_name(kind)->check(check(nonEmpty));
        };
        // As with most programs, a later value wins (a wrapper's default, then the user's own).
        app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        // Defaults reach only the options added after they are set, so the place of an option in
        // this constructor decides its heading in --help.
        app.option_defaults()->group("Options");
        flag("--headless", o.headless, "run without a window");
        text("--scene", o.scene, "NAME",
             "first scene (default: the scene of the script's first 'load', else the first of "
             "assets/scenes/build.json)");
        text("--script", o.script, "FILE", "play from a script of commands (below)");
        app.add_option("--frames", frames, "stop after N frames; a script still running then fails")
            ->type_name("N")
            ->check(check(checkFrames));
        app.add_option("--dt", dt, "fixed frame time, 0.0001 to 1 (default 1/60 = 0.01667)")
            ->type_name("SECONDS")
            ->check(check(checkDt));
        text("--prefs", o.prefs, "FILE",
             "preferences file (default $XDG_DATA_HOME/fashion-street/preferences.db); \":memory:\" keeps nothing");
        app.add_option("--seed", seed, "seed of the game's random numbers")->type_name("N")->check(check(checkSeed));
        text("--assets", o.assets, "DIR", "assets folder (default: the installed one, else the source tree's)");
        flag("--state-hash", o.stateHash,
             "print a hash of the final state (every object, the clock, the log's length) at the end");
        app.add_option("--max-scene-bytes", sceneBytes,
                       "largest scene file read, in bytes (default " + std::to_string(o.maxSceneBytes) + ")")
            ->type_name("N")
            ->check(check(checkSceneBytes));
        app.add_option("--max-scene-objects", sceneObjects,
                       "most objects a scene file may make (default " + std::to_string(o.maxSceneObjects) + ")")
            ->type_name("N")
            ->check(check(checkSceneObjects));
        flag("--help", o.help, "this text");
        app.option_defaults()->group("Desktop options");
        text("--screenshot", o.screenshot, "FILE",
             "write a PNG of the last frame (also headless, drawn off screen); a script's "
             "'screenshot FILE' lines write one where they stand");
        app.add_option("--window", window, "window size at start (default 1280x720)")
            ->type_name("WxH")
            ->check(check(checkWindow));
        flag("--software", o.software, "draw the window with the software renderer");
        flag("--log-to-terminal", o.logToTerminal,
             "a window run writes its debug log to debug.log beside the preferences; this writes it here too");
    }

    /// "option NAME REASON" from what CLI11 threw, in the words of our own checks.
    std::string Explain(const CLI::ParseError& e) const {
        // The name is the text up to the first colon or space. Its dashes are stripped and put
        // back, so "frames" and "--frames" both end up as "--frames".
        std::string what = e.what();
        const auto end = what.find_first_of(": ");
        std::string name = what.substr(0, end);
        while (!name.empty() && name.front() == '-') name.erase(0, 1);
        name = "--" + name;
        const CLI::Option* opt = nullptr;
        for (const CLI::Option* o : app.get_options())
            if (o->check_lname(name.substr(2))) opt = o;
        // No option by that name: CLI11's own words are passed on unchanged.
        if (!opt) return what;
        const bool isFlag = std::find(flags.begin(), flags.end(), opt) != flags.end();
        // For "--frames: needs a whole number" `end` is 8, and the check's reason starts two
        // characters on, after the colon and the space. Errors of other kinds get one of the two
        // fixed phrases below.
        if (dynamic_cast<const CLI::ValidationError*>(&e) && end != std::string::npos && what.size() > end + 2)
            return "option " + name + " " + what.substr(end + 2);
        return "option " + name + (isFlag ? " takes no value" : " needs a value");
    }
};

}  // namespace

// Stops at the first problem, with `error` set and the options perhaps partly filled, so callers
// must test the result before using them. A bad value is reported ahead of an unknown argument,
// because the checks run during the parse.
ParsedOptions ParseOptions(std::span<const std::string_view> args) {
    ParsedOptions out;
    ProgramOptions& o = out.options;
    Table table(o);
    std::vector<std::string> argv;
    for (auto it = args.rbegin(); it != args.rend(); ++it) argv.emplace_back(*it);  // CLI11 takes them reversed
    try {
        table.app.parse(argv);
    } catch (const CLI::ParseError& e) {
        out.error = table.Explain(e);
        return out;
    }
    if (const auto rest = table.app.remaining(); !rest.empty()) {
        const std::string& first = rest.front();
        // "--foo=3" is named as '--foo'; without an equals sign find gives npos and substr keeps
        // the whole text.
        out.error = first.starts_with("--") ? "unknown option " + quote(first.substr(0, first.find('=')))
                                            : "unexpected argument " + quote(first);
        return out;
    }
    if (!table.frames.empty()) o.frames = parseNumber<long long>(table.frames);
    if (!table.dt.empty()) o.dt = parseNumber<float>(table.dt);
    if (!table.seed.empty()) o.seed = parseNumber<std::uint32_t>(table.seed);
    // The strings that are not empty passed their checks in the parse, by the same parseNumber
    // types, which is why the results are dereferenced without a test here and for the window.
    if (!table.sceneBytes.empty()) o.maxSceneBytes = *parseNumber<std::uint64_t>(table.sceneBytes);
    if (!table.sceneObjects.empty()) o.maxSceneObjects = *parseNumber<std::uint64_t>(table.sceneObjects);
    if (!table.window.empty()) {
        const auto x = table.window.find('x');
        o.width = *parseNumber<int>(std::string_view(table.window).substr(0, x));
        o.height = *parseNumber<int>(std::string_view(table.window).substr(x + 1));
    }
    return out;
}

// Skips argv[0], the program's name; the views point into argv, and the parse is over before this
// returns.
ParsedOptions ParseOptions(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseOptions(args);
}

// Builds a table for its help text alone. The default limits shown come from this fresh
// ProgramOptions, whatever the user gave.
std::string Usage() {
    ProgramOptions unused;
    Table table(unused);
    std::ostringstream out;
    out << table.app.help();
    out << R"(
Without --headless the game opens a window; with no display it runs headless and says so.
Headless with neither --frames nor --script, the game runs until it asks to quit, at most
600 frames; any run plays at most 1000000 frames.

)" << ScriptCommandsHelp()
        << R"(
Exit codes: 0 the run ended (and the script met every expectation); 1 the script failed,
or the first scene could not be loaded; 2 a bad command line or script file.
)";
    return out.str();
}

// `out` is written only when nothing is returned, that is when the program should go on. Errors
// are tested before help, so "--help --frames x" reports the bad number and exits with 2.
std::optional<int> ReadCommandLine(int argc, const char* const* argv, ProgramOptions& out) {
    ParsedOptions parsed = ParseOptions(argc, argv);
    if (!parsed) {
        std::cerr << "fashion-street: " << parsed.error << " (see --help)\n";
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::cout << Usage();
        return 0;
    }
    out = std::move(parsed.options);
    return std::nullopt;
}

}  // namespace fs
