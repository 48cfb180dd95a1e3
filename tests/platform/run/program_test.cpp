/*
 * Tests the command line and the headless runs of the program from outside, by exit code, standard
 * error and the debug log. The option tests hand argument lists to ParseOptions and compare either
 * the filled options or the one error text. The run tests go through the ProgramTest fixture,
 * whose Play builds the arguments, writes the script among the test assets, parses and passes the
 * options to RunHeadless. Runs within a test share the debug log, so it is cleared between them
 * wherever a line left by an earlier run could decide a later check.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/engine/scene_file_loader.h"
#include "platform/headless/headless_fixture.h"
#include "platform/run/program.h"
#include "platform/run/script.h"

namespace fs::testing {
namespace {

// Takes the list by value so that a test can pass a braced list. The views in it must outlive the
// call, which string literals do.
ParsedOptions Parse(std::vector<std::string_view> args) { return ParseOptions(args); }

TEST(ProgramOptions, ReadsEveryOptionInBothSpellings) {
    // Mixes both spellings in one list, so a value taken from the wrong place would upset the
    // options after it. The seed is 2^32 - 1, the top of its range.
    const auto p = Parse({"--headless", "--scene", "Home", "--script=tests/scripts/x.txt", "--frames", "120",
                          "--dt=0.02", "--prefs", ":memory:", "--seed", "4294967295", "--assets", "/tmp/a",
                          "--max-scene-bytes", "1073741824", "--max-scene-objects=1000000"});
    ASSERT_TRUE(p) << p.error;
    const auto& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.scene, "Home");
    EXPECT_EQ(o.script, "tests/scripts/x.txt");
    EXPECT_EQ(o.frames, 120);
    // An exact comparison: reading the text 0.02 has to give the same float as the literal.
    EXPECT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.prefs, ":memory:");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.assets, "/tmp/a");
    EXPECT_EQ(o.maxSceneBytes, 1073741824u);
    EXPECT_EQ(o.maxSceneObjects, 1000000u);
}

TEST(ProgramOptions, DefaultsLeaveEverythingUnset) {
    const auto p = Parse({});
    ASSERT_TRUE(p);
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.frames);
    EXPECT_FALSE(p.options.dt);
    EXPECT_FALSE(p.options.seed);
    EXPECT_TRUE(p.options.scene.empty());
    // Compared with the loader's own defaults instead of numbers, so a change to LoadLimits needs
    // no change here.
    EXPECT_EQ(p.options.maxSceneBytes, LoadLimits{}.maxFileBytes);
    EXPECT_EQ(p.options.maxSceneObjects, LoadLimits{}.maxObjects);
    EXPECT_TRUE(Parse({"--help"}).options.help);
}

TEST(ProgramOptions, BadOptionsGiveOneClearLine) {
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    // Some rows sit one step past a limit: 4294967296 is 2^32, and 60000001 is one over 60000000.
    // The huge --frames value is a valid whole number, so it gets the message about the longest
    // run, not the one given for 'ten'. In the same way 1e-30 is more than 0 but under the
    // smallest step of 0.0001. The nan row matters because nan compares false with every number,
    // so a test such as "below or above the range" would let it through.
    const Case cases[] = {
        {{"--windows"}, "unknown option '--windows'"},
        {{"--windows=2"}, "unknown option '--windows'"},
        {{"-h"}, "unexpected argument '-h'"},
        {{"Demo"}, "unexpected argument 'Demo'"},
        {{"--scene"}, "option --scene needs a value"},
        {{"--scene="}, "option --scene needs a value"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--frames", "ten"}, "option --frames needs a whole number of frames, 0 or more, not 'ten'"},
        {{"--frames", "-1"}, "option --frames needs a whole number of frames, 0 or more, not '-1'"},
        {{"--dt", "0"}, "option --dt needs seconds per frame, more than 0 and at most 1, not '0'"},
        {{"--dt", "2"}, "option --dt needs seconds per frame, more than 0 and at most 1, not '2'"},
        {{"--dt", "nan"}, "option --dt needs seconds per frame, more than 0 and at most 1, not 'nan'"},
        {{"--seed", "4294967296"}, "option --seed needs a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", "-5"}, "option --seed needs a whole number from 0 to 4294967295, not '-5'"},
        {{"--headless", "--frames"}, "option --frames needs a value"},
        {{"--frames", "9223372036854775807"}, "option --frames runs at most 1000000 frames, not '9223372036854775807'"},
        {{"--dt", "1e-30"}, "option --dt needs at least 0.0001 seconds per frame, not '1e-30'"},
        {{"--max-scene-objects", "0"},
         "option --max-scene-objects needs a whole number of objects, 1 to 60000000, not '0'"},
        {{"--max-scene-objects", "many"},
         "option --max-scene-objects needs a whole number of objects, 1 to 60000000, not 'many'"},
        {{"--max-scene-objects", "60000001"},
         "option --max-scene-objects needs a whole number of objects, 1 to 60000000, not '60000001'"},
        {{"--max-scene-bytes", "-1"},
         "option --max-scene-bytes needs a whole number of bytes, 1 to 17179869184, not '-1'"},
        {{"--max-scene-bytes"}, "option --max-scene-bytes needs a value"},
    };
    for (const auto& c : cases) {
        const auto p = Parse(c.args);
        EXPECT_FALSE(p);
        // The whole text is compared, so rewording a message in the parser means changing its row
        // too.
        EXPECT_EQ(p.error, c.error);
    }
}

TEST(ProgramOptions, UsageListsEveryOption) {
    const std::string u = Usage();
    // Kept by hand: a new option is checked here once its name is added to the list.
    for (const char* opt :
         {"--headless", "--scene", "--script", "--frames", "--dt", "--prefs", "--seed", "--assets", "--state-hash",
          "--help", "--screenshot", "--window", "--software", "--max-scene-bytes", "--max-scene-objects"})
        EXPECT_NE(u.find(opt), std::string::npos) << opt;
}

TEST(ProgramOptions, AWindowRunsDebugLogGoesBesideThePreferencesAndToTheTerminalOnlyWhenAsked) {
    // The log path is the preferences path with its file name replaced by debug.log. A bare file
    // name therefore gives a bare debug.log, and :memory: has no folder to use, so the path is
    // empty.
    const struct {
        std::vector<std::string_view> args;
        std::string log;
        bool terminal;
    } cases[] = {
        {{"--prefs", "/tmp/kid/preferences.db"}, "/tmp/kid/debug.log", false},
        {{"--prefs", "/tmp/kid/preferences.db", "--log-to-terminal"}, "/tmp/kid/debug.log", true},
        {{"--prefs", ":memory:"}, "", false},
        {{"--prefs", "relative.db"}, "debug.log", false},
    };
    for (const auto& c : cases) {
        const auto p = ParseOptions(c.args);
        ASSERT_TRUE(p) << p.error;
        // The failure label is args[1], the preferences path, so each row has to begin with
        // --prefs and its value.
        EXPECT_EQ(WindowLogPath(p.options), c.log) << c.args[1];
        EXPECT_EQ(p.options.logToTerminal, c.terminal);
    }
    EXPECT_EQ(ParseOptions(std::vector<std::string_view>{"--log-to-terminal=1"}).error,
              "option --log-to-terminal takes no value");
}

TEST(ProgramOptions, DesktopOptionsAreReadWithTheOthers) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
        std::string screenshot;
        int width, height;
    };
    // The first row gives no --window and so shows the default of 1280x720. Rows with an error
    // carry zeros that are not compared. '0x10' means a width of 0 and a height of 10, which is
    // refused.
    const std::vector<Case> cases = {
        {{"--headless", "--screenshot", "a.png", "--frames", "3"}, "", "a.png", 1280, 720},
        {{"--screenshot=b.png", "--window=800x600"}, "", "b.png", 800, 600},
        {{"--window", "1024x768", "--scene", "Home"}, "", "", 1024, 768},
        {{"--screenshot"}, "option --screenshot needs a value", "", 0, 0},
        {{"--screenshot="}, "option --screenshot needs a value", "", 0, 0},
        {{"--window", "big"}, "option --window needs a size WIDTHxHEIGHT, such as 1280x720, not 'big'", "", 0, 0},
        {{"--window", "0x10"}, "option --window needs a size WIDTHxHEIGHT, such as 1280x720, not '0x10'", "", 0, 0},
        {{"--window", "16385x10"},
         "option --window needs a size WIDTHxHEIGHT, such as 1280x720, not '16385x10'",
         "",
         0,
         0},
        {{"--software=1"}, "option --software takes no value", "", 0, 0},
    };
    for (const auto& c : cases) {
        const auto p = Parse(c.args);
        EXPECT_EQ(p.error, c.error);
        // A failed parse is judged by its message alone; the options it leaves behind are not
        // looked at.
        if (!c.error.empty()) continue;
        EXPECT_EQ(p.options.screenshot, c.screenshot);
        EXPECT_EQ(p.options.width, c.width);
        EXPECT_EQ(p.options.height, c.height);
    }
    EXPECT_TRUE(Parse({"--software"}).options.software);
}

class ProgramTest : public HeadlessTest {
protected:
    /// Runs the program headless over the test assets, with the script `text` (none when null).
    int Play(const char* text, std::vector<std::string_view> extra = {}) {
        // Preferences stay in memory unless a test names a file, so one run leaves no values for
        // the next.
        std::vector<std::string_view> args{"--headless", "--prefs", ":memory:"};
        assetsArg = assets.Path().string();
        args.push_back("--assets");
        args.push_back(assetsArg);
        if (text) {
            assets.Write("script.txt", text);
            // The argument list holds views, so the path is kept in a member: a string local to
            // this block would be gone before ParseOptions reads it.
            scriptArg = (assets.Path() / "script.txt").string();
            args.push_back("--script");
            args.push_back(scriptArg);
        }
        // Appended last so that a test can override the defaults above: a second --prefs or
        // --assets replaces the first.
        args.insert(args.end(), extra.begin(), extra.end());
        const auto p = ParseOptions(args);
        EXPECT_TRUE(p) << p.error;
        return RunHeadless(p.options);
    }
    std::string assetsArg, scriptArg;
};

// Code 0 is a run that did what it was asked. Code 1 covers a failed check, a malformed line and a
// scene that cannot be loaded. Code 2 means the assets or the script could not be used at all.
TEST_F(ProgramTest, ExitCodes) {
    struct Case {
        const char* script;
        std::vector<std::string_view> extra;
        int code;
    };
    const std::string missing = (assets.Path() / "none").string();
    const Case cases[] = {
        {"frames 2\nclick Canvas/Press\nexpect-log clicked\n", {}, 0},
        {"frames 2\nexpect-log clicked\n", {}, 1},
        {"frames 2\nclick\n", {}, 1},
        {"frames 2\n", {"--scene", "Nowhere"}, 1},
        {nullptr, {"--frames", "3"}, 0},
        {nullptr, {"--assets", missing}, 2},
    };
    for (const auto& c : cases) {
        // The second row expects its check for "clicked" to fail, and the first row has just
        // logged that line, so it must be gone.
        DebugLog::Clear();
        EXPECT_EQ(Play(c.script, c.extra), c.code) << (c.script ? c.script : "(no script)");
    }
    // A script that cannot be read.
    const auto p = ParseOptions(std::vector<std::string_view>{"--prefs", ":memory:", "--script", missing});
    // No --headless is given, since RunHeadless is called directly here.
    EXPECT_EQ(RunHeadless(p.options), 2);
}

TEST_F(ProgramTest, ScriptThatIsNoRegularFileOfSaneSizeIsRefusedWithOneLine) {
    const std::string big = (assets.Path() / "big.txt").string();
    // One byte over the limit. The temporary stream closes at the end of the statement, so the
    // file is complete before a run looks at its size.
    std::ofstream(big) << std::string(kMaxScriptBytes + 1, '#');
    struct Case {
        std::string path;
        std::string line;
    };
    // /dev/zero has no end, so the kind of file has to be checked before reading; a read to the
    // end would not return.
    const Case cases[] = {
        {assets.Path().string(), "script '" + assets.Path().string() + "' is not a regular file"},
        {"/dev/zero", "script '/dev/zero' is not a regular file"},
        {big, "script '" + big + "' is too large (4194305 bytes; at most 4194304)"},
    };
    for (const auto& c : cases) {
        const auto p = ParseOptions(std::vector<std::string_view>{"--prefs", ":memory:", "--script", c.path});
        ASSERT_TRUE(p) << p.error;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunHeadless(p.options), 2) << c.path;
        // The capture is taken back in each pass before the next one starts. Comparing the whole
        // output shows that exactly one line was printed.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "fashion-street: " + c.line + "\n");
    }
}

TEST_F(ProgramTest, SceneLimitsAreOptions) {
    // Five objects in 250-odd bytes: over limits set below, within the defaults.
    assets.Write("scenes/Five.json", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"},
        {"name": "D"}, {"name": "E", "components": [{"type": "Probe", "quitAtFrame": 2}]}]})");
    struct Case {
        std::vector<std::string_view> args;
        int exit;
    };
    // Five objects pass a limit of 5 and fail a limit of 4, so the limit itself is still allowed.
    // The rows that load end early, because the Probe quits at frame 2.
    const Case cases[] = {
        {{"--scene", "Five"}, 0},
        {{"--scene", "Five", "--max-scene-objects", "4"}, 1},
        {{"--scene", "Five", "--max-scene-objects", "5"}, 0},
        {{"--scene", "Five", "--max-scene-bytes", "64"}, 1},
        {{"--scene", "Five", "--max-scene-bytes", "100000"}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Play(nullptr, c.args), c.exit) << c.args.back();
}

TEST_F(ProgramTest, StateHashIsTheSameForTheSameRunAndDiffersOtherwise) {
    auto hash = [&](const char* script, std::string_view seed) {
        DebugLog::Clear();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Play(script, {"--seed", seed, "--state-hash"}), 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        const auto at = err.find("state hash ");
        // The prefix "state hash " is 11 characters long and the hash is the 16 after it. Without
        // such a line the result is empty, and the size check below fails instead of two empty
        // strings passing as equal.
        return at == std::string::npos ? std::string() : err.substr(at + 11, 16);
    };
    const std::string a = hash("frames 2\ndrag Canvas/Box by 1 0\n", "3");
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(a, hash("frames 2\ndrag Canvas/Box by 1 0\n", "3"));
    EXPECT_NE(a, hash("frames 2\ndrag Canvas/Box by 2 0\n", "3"));
}

TEST_F(ProgramTest, FirstSceneIsTheScriptsLoadElseTheFirstOfTheBuildList) {
    EXPECT_EQ(Play("expect-scene Play\n"), 0);
    EXPECT_EQ(DebugLog::Count("probe awake"), 1u);
    // Otherwise the line logged by the first run would be counted for the second.
    DebugLog::Clear();
    EXPECT_EQ(Play("load Second\nexpect-scene Second\n"), 0);
    EXPECT_EQ(DebugLog::Count("probe awake"), 0u);  // Play was never loaded
    EXPECT_EQ(Play("expect-scene Quitter\n", {"--scene", "Quitter"}), 0);
}

TEST_F(ProgramTest, WithoutScriptOrFramesItRunsUntilQuitOrSixHundredFrames) {
    EXPECT_EQ(Play(nullptr), 0);
    // 600 frames in 10000 ms means a default step of 1/60 s. Quitter ends at frame 30, after 500
    // ms, and 25 frames of 0.1 s make 2500 ms. The differing frame numbers tell the lines apart,
    // so the log need not be cleared.
    EXPECT_EQ(DebugLog::Count("destroyed at frame 600, 10000 ms"), 1u);
    EXPECT_EQ(Play(nullptr, {"--scene", "Quitter"}), 0);
    EXPECT_EQ(DebugLog::Count("destroyed at frame 30, 500 ms"), 1u);
    EXPECT_EQ(Play(nullptr, {"--frames", "25", "--dt", "0.1"}), 0);
    EXPECT_EQ(DebugLog::Count("destroyed at frame 25, 2500 ms"), 1u);
    // With a script the limit applies only when given.
    EXPECT_EQ(Play("frames 700\n"), 0);
    // The script asks for 700 frames but the limit is 650, so it is cut off unfinished and the run
    // fails.
    EXPECT_EQ(Play("frames 700\n", {"--frames", "650"}), 1);
}

TEST_F(ProgramTest, SeedMakesRunsRepeatable) {
    auto randomLine = [&](std::string_view seed) {
        DebugLog::Clear();
        EXPECT_EQ(Play("frames 1\n", {"--seed", seed}), 0);
        for (const auto& l : DebugLog::Lines())
            if (l.starts_with("random ")) return l;
        return std::string();
    };
    const std::string a = randomLine("7"), b = randomLine("7"), c = randomLine("8");
    // Two empty strings would compare equal and hide a scene that logged no random number.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ProgramTest, PreferencesFileKeepsValuesAcrossRuns) {
    const std::string prefs = (assets.Path() / "prefs" / "p.db").string();
    // Each press adds one to the stored value: the first run leaves 1 in the file, and the second
    // opens the same file and reaches 2.
    EXPECT_EQ(Play("frames 1\nclick Canvas/Press\nexpect-pref Clicks 1\n", {"--prefs", prefs}), 0);
    EXPECT_EQ(Play("frames 1\nclick Canvas/Press\nexpect-pref Clicks 2\n", {"--prefs", prefs}), 0);
    // In memory: nothing is kept.
    EXPECT_EQ(Play("frames 1\nclick Canvas/Press\nexpect-pref Clicks 1\n"), 0);
}

TEST_F(ProgramTest, RunLeavesTheProcessAsItFoundIt) {
    const auto root = Assets::Root();
    Preferences().SetInt("Mine", 5);
    const std::string other = (assets.Path() / "other").string();
    std::filesystem::create_directories(other + "/scenes");
    // This run uses another assets folder and in-memory preferences and then fails, so the checks
    // below cover putting the process state back after a failure.
    EXPECT_EQ(Play(nullptr, {"--assets", other, "--frames", "1"}), 1);  // no scenes there
    EXPECT_EQ(Assets::Root(), root);
    EXPECT_EQ(Preferences().GetInt("Mine"), 5);
}

}  // namespace
}  // namespace fs::testing
