/*
 * Plays short text scripts on a headless engine and checks both the result each run returns and
 * what it leaves behind: frame counts, debug log lines, object positions, and recorded sounds and
 * addresses. A test calls Start to set up the scene and then Run, which parses the whole text,
 * carries the commands out in order and stops at the first one that fails. Runs within one test
 * continue on the same engine, so frames, a held pointer and log lines carry over from one to the
 * next. Table tests whose cases must not influence each other call Start again for each case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless_fixture.h"

namespace fs::testing {
namespace {

std::size_t Count(const std::string& line) { return DebugLog::Count(line); }

// ---- Results and exit codes ------------------------------------------------------------

TEST_F(HeadlessTest, ScriptWithEveryExpectationMetExitsZero) {
    Start();
    const auto r = Run("frames 2\nclick Canvas/Press\nexpect-log clicked\nexpect-active Canvas/Box true\n");
    EXPECT_TRUE(r.passed) << r.message;
    EXPECT_EQ(r.ExitCode(), 0);
    EXPECT_EQ(r.message, "");
    // Two frames come from the first line and two from the click, which presses in one frame and
    // releases in the next. Expectations run no frames.
    EXPECT_EQ(r.frames, 4);
}

TEST_F(HeadlessTest, FirstFailedExpectationEndsTheScriptNamingItsLine) {
    Start();
    const auto r =
        Run("frames 1\n"
            "expect-log clicked\n"  // fails: nothing was clicked
            "click Canvas/Press\n"
            "expect-log never\n");
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.ExitCode(), 1);
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.message, "t.txt:2: failed: expect-log clicked (no such line in the debug log)");
    // Nothing after the failure ran.
    EXPECT_EQ(Count("clicked"), 0u);
    EXPECT_EQ(r.frames, 1);
}

TEST_F(HeadlessTest, MalformedLineFailsBeforeAnythingRuns) {
    Start();
    const auto r = Run("frames 5\nclick Canvas/Press\nfly away\n");
    EXPECT_EQ(r.ExitCode(), 1);
    EXPECT_EQ(r.line, 3);
    EXPECT_EQ(r.message, "t.txt:3: malformed: fly away (unknown command 'fly')");
    EXPECT_EQ(engine->FrameCount(), 0);
}

TEST_F(HeadlessTest, CommandsThatCannotBeCarriedOutFailWithTheirReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The reason must tell apart objects that are missing, inactive themselves, inactive through a
    // parent, covered, or there but not taking the pointer.
    const Case cases[] = {
        {"click Canvas/Nothing", "no object at 'Canvas/Nothing'"},
        {"press Canvas/Hidden/Inner", "'Canvas/Hidden/Inner' is not active"},
        {"press Canvas/Under", "'Canvas/Under' is covered by 'Canvas/Over'"},
        {"click Canvas/Glass", "nothing at 'Canvas/Glass' takes the pointer (no picture there, or input blocked)"},
        {"drag Canvas/Box to Canvas/Nowhere", "no object at 'Canvas/Nowhere'"},
        {"load Third", "scene 'Third' was not loaded"},
        {"expect-pref Missing 1", "'Missing' is not stored"},
        {"expect-active Canvas/Nowhere true", "no object at 'Canvas/Nowhere'"},
        {"expect-active Canvas/Box false", "it is active"},
        {"expect-active Canvas/Hidden true", "it is inactive"},
        {"expect-active Canvas/Hidden/Inner true", "it is inactive: a parent is inactive"},
        {"expect-scene Second", "the active scene is 'Play'"},
        {"expect-played Beep", "no clip of that name has been played"},
        {"expect-url https://example.org/", "no address has been opened"},
        {"expect-quit true", "the game has not asked to quit"},
    };
    Start();
    for (const auto& c : cases) {
        const auto r = Run(std::string("frames 1\n") + c.line + "\n");
        EXPECT_EQ(r.message, std::string("t.txt:2: failed: ") + c.line + " (" + c.reason + ")");
    }
}

TEST_F(HeadlessTest, ScreenshotLinesGoToTheBackEndThatCanDraw) {
    Start();
    // No screenshot hook is set yet, so the line parses well but fails when it is reached.
    const ScriptResult without = Run("frames 1\nscreenshot a.png\n");
    EXPECT_FALSE(without.passed);
    EXPECT_EQ(without.message, "t.txt:2: failed: screenshot a.png (this build has no renderer to take pictures)");

    std::vector<std::string> shots;
    // The return value alone decides success. The error text is filled in here even when the hook
    // returns true, to show that it is then ignored.
    runner->SetScreenshotHook([&](const std::string& file, std::string& error) {
        shots.push_back(file + " at frame " + std::to_string(engine->FrameCount()));
        error = "disk full";
        return file != "full.png";
    });
    int drawn = 0;
    runner->SetAfterFrame([&] { ++drawn; });
    EXPECT_TRUE(Run("frames 2\nscreenshot one.png\nframes 1\nscreenshot \"two b.png\"\n").passed);
    // The frame numbers are the engine's total: the failed script above already ran one frame, so
    // the pictures fall on 1 + 2 = 3 and 3 + 1 = 4. The quotes around a name with a space are not
    // part of the name.
    EXPECT_EQ(shots, (std::vector<std::string>{"one.png at frame 3", "two b.png at frame 4"}));
    // The callback was set after the first script, so that script's frame is not counted: 2 + 1 =
    // 3.
    EXPECT_EQ(drawn, 3) << "after every frame the runner ran";
    // When the hook returns false, its error text becomes the reason in parentheses.
    EXPECT_EQ(Run("screenshot full.png\n").message, "t.txt:1: failed: screenshot full.png (disk full)");
}

// ---- Frames and time --------------------------------------------------------------------

TEST_F(HeadlessTest, FramesRunsExactlyThatMany) {
    Start();
    // A count of zero is valid and passes without running a frame, so the total is 7 + 0 + 3 = 10.
    EXPECT_TRUE(Run("frames 7\nframes 0\nframes 3\n").passed);
    EXPECT_EQ(engine->FrameCount(), 10);
    EXPECT_EQ(runner->FramesRun(), 10);
}

TEST_F(HeadlessTest, WaitRunsFramesUntilThatMuchGameTimeHasPassed) {
    struct Case {
        float dt;
        float timeScale;
        const char* wait;
        long long frames;
    };
    // The expected count is the wait divided by the game time of one frame, rounded up: 0.25 / 0.1
    // = 2.5 gives 3, and at half speed 1 / (0.1 × 0.5) gives 20. With a scale of 0 that division
    // has no answer, so real time is counted: 1 / 0.1 = 10.
    const Case cases[] = {
        {1.0f / 60, 1, "wait 1", 60},
        {0.01f, 1, "wait 1", 100},  // 0.01 is not exact in binary: no extra frame for rounding
        {0.1f, 1, "wait 0.25", 3},  // a part of a frame takes the whole frame
        {0.1f, 1, "wait 0", 0},
        {0.1f, 0.5f, "wait 1", 20},  // slowed game: more frames
        {0.1f, 0, "wait 1", 10},     // paused game: real time, so the wait ends
    };
    for (const auto& c : cases) {
        // The frame length is given to Start, so each case needs a start of its own.
        Start("Play", c.dt);
        engine->SetTimeScale(c.timeScale);
        const auto r = Run(c.wait);
        EXPECT_TRUE(r.passed) << r.message;
        EXPECT_EQ(r.frames, c.frames) << c.wait << " dt " << c.dt << " scale " << c.timeScale;
    }
}

TEST_F(HeadlessTest, FrameLimitStopsAScriptThatIsStillRunning) {
    Start();
    runner->SetFrameLimit(5);
    const auto r = Run("frames 3\nframes 3\nexpect-log never\n");
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.message, "t.txt:2: failed: frames 3 (stopped: the limit of 5 frames was reached)");
    EXPECT_EQ(engine->FrameCount(), 5);
}

// ---- Scenes -----------------------------------------------------------------------------

TEST_F(HeadlessTest, LoadReplacesTheSceneBetweenFrames) {
    Start("");
    const auto r = Run("load Second\nexpect-scene Second\nexpect-active Marker true\nload Play\nexpect-scene Play\n");
    EXPECT_TRUE(r.passed) << r.message;
    // Loading takes effect at once: the expectations after each load already see the new scene
    // although no frame has run.
    EXPECT_EQ(engine->FrameCount(), 0);
    // Marker was found while Second was loaded. Its absence now shows that a load replaces the
    // scene and does not add to it.
    EXPECT_EQ(FindScriptObject(*engine, "Marker"), nullptr);
}

TEST_F(HeadlessTest, PathsStartAtARootAndReachInactiveObjects) {
    Start();
    // Addresses are compared, so both ways of looking must give the very same object and not just
    // one of the same name.
    EXPECT_EQ(&Object("Canvas/Press/Label"), Object("Canvas/Press").FindChild("Label"));
    EXPECT_EQ(FindScriptObject(*engine, "Press/Label"), nullptr);  // Press is no root
    // A single name that is no root's name finds the object anywhere, active or not.
    EXPECT_EQ(FindScriptObject(*engine, "Inner"), &Object("Canvas/Hidden/Inner"));
    EXPECT_FALSE(Object("Canvas/Hidden/Inner").ActiveInHierarchy());
    EXPECT_EQ(FindScriptObject(*engine, ""), nullptr);
    // Objects kept across loads are found too.
    SceneObject& kept = engine->CreateObject("Keeper");
    engine->DontDestroyOnLoad(kept);
    ASSERT_TRUE(engine->Loader().LoadSceneNow("Second"));
    // The reference taken before the load must still be valid: the object itself is carried over,
    // not a copy of it.
    EXPECT_EQ(FindScriptObject(*engine, "Keeper"), &kept);
}

// ---- Pointer and keys -------------------------------------------------------------------

TEST_F(HeadlessTest, PressReleaseAndClickReachTheObjectAsAPlayersWould) {
    Start();
    ASSERT_TRUE(Run("frames 1\npress Canvas/Press\n").passed);
    EXPECT_EQ(Count("down"), 1u);
    EXPECT_EQ(Count("up"), 0u);
    EXPECT_EQ(Count("clicked"), 0u);
    // The pointer stays held between the two scripts, so this release completes the press of the
    // earlier one and makes it a click.
    ASSERT_TRUE(Run("release Canvas/Press\n").passed);
    EXPECT_EQ(Count("up"), 1u);
    EXPECT_EQ(Count("clicked"), 1u);
    // A label without a picture of its own presses its button.
    ASSERT_TRUE(Run("click Canvas/Press/Label\nclick Canvas/Press\n").passed);
    // The log is not cleared in between, so the first press and the two clicks add up to three.
    EXPECT_EQ(Count("down"), 3u);
    EXPECT_EQ(Count("clicked"), 3u);
    EXPECT_FALSE(engine->Input().PointerHeld());
}

TEST_F(HeadlessTest, PointerAimsAtTheMiddleOfThePicture) {
    Start();
    // Corner's pivot is its lower left corner: its middle is half a size up and right.
    const Vec3 aim = AimPoint(Object("Canvas/Corner"));
    EXPECT_NEAR(aim.x, 3.5f, 1e-4f);
    EXPECT_NEAR(aim.y, -1.5f, 1e-4f);
    // The hit test takes screen pixels, with the world's origin at (960, 540) and 108 pixels to a
    // unit. The aim (3.5, -1.5) becomes (1338, 378), which must lie on Corner.
    EXPECT_EQ(engine->Events().HitTest({960 + aim.x * 108, 540 + aim.y * 108}), &Object("Canvas/Corner"));
    // Without picture or rectangle: the object's own position.
    const Vec3 marker = AimPoint(Object("Game"));
    EXPECT_EQ(marker, Object("Game").Position());
}

TEST_F(HeadlessTest, DragToBringsTheObjectToTheOtherOnesPosition) {
    Start();
    auto& probe = *Object("Game").GetComponent<Probe>();
    const auto r = Run("frames 1\ndrag Canvas/Box to Canvas/Corner\n");
    ASSERT_TRUE(r.passed) << r.message;
    EXPECT_EQ(Count("begin Box"), 1u);
    EXPECT_EQ(Count("end Box"), 1u);
    EXPECT_GE(probe.drags, 4);  // several frames of drag events
    // One frame for the first line, one for the press, at least four for the moves and one for the
    // release.
    EXPECT_GE(r.frames, 1 + 1 + 4 + 1);
    // The goal is the middle of Corner's picture and not its Position, which is at its lower left
    // corner.
    const Vec3 at = Object("Canvas/Box").Position(), goal = AimPoint(Object("Canvas/Corner"));
    EXPECT_NEAR(at.x, goal.x, 1e-3f);
    EXPECT_NEAR(at.y, goal.y, 1e-3f);
    EXPECT_FALSE(engine->Input().PointerHeld());
}

TEST_F(HeadlessTest, DragByMovesTheObjectByWorldUnits) {
    const struct {
        const char* line;
        float dx, dy;
    } cases[] = {{"drag Canvas/Box by 2 1", 2, 1},
                 {"drag Canvas/Box by -6.5 0", -6.5f, 0},
                 {"drag Canvas/Box by 0 -0.5", 0, -0.5f}};
    for (const auto& c : cases) {
        // Starting again puts Box back in its place, so the moves do not add up. The log is
        // cleared as well, since the count of ends below is meant for one case only.
        Start();
        DebugLog::Clear();
        const Vec3 before = Object("Canvas/Box").Position();
        const auto r = Run(c.line);
        ASSERT_TRUE(r.passed) << r.message;
        const Vec3 after = Object("Canvas/Box").Position();
        EXPECT_NEAR(after.x - before.x, c.dx, 1e-3f) << c.line;
        EXPECT_NEAR(after.y - before.y, c.dy, 1e-3f) << c.line;
        EXPECT_EQ(Count("end Box"), 1u) << c.line;
    }
}

TEST_F(HeadlessTest, DragShorterThanTheThresholdIsAClickNotADrag) {
    Start();
    // 0.05 world units is about 5 pixels, under the 8-pixel drag threshold.
    ASSERT_TRUE(Run("drag Canvas/Box by 0.05 0\n").passed);
    // The script still passes when the movement is too short to start a drag. Without a begin
    // there must be no end either.
    EXPECT_EQ(Count("begin Box"), 0u);
    EXPECT_EQ(Count("end Box"), 0u);
}

TEST_F(HeadlessTest, BackKeyIsDownForOneFrame) {
    Start();
    // The three frames after the key would log more lines if the key stayed down.
    ASSERT_TRUE(Run("frames 1\nkey back\nframes 3\n").passed);
    EXPECT_EQ(Count("back"), 1u);
}

// ---- Expectations -----------------------------------------------------------------------

TEST_F(HeadlessTest, ExpectPrefComparesInTheStoredKind) {
    Start();
    Preferences().SetInt("Total", 25);
    Preferences().SetFloat("Volume", 0.3f);
    Preferences().SetString("Name", "Anna Maria");
    Preferences().SetString("Empty", "");
    Preferences().SetString("Digits", "007");
    struct Case {
        const char* line;
        const char* failure;  // null: passes
    };
    // The stored value decides how the script's text is read. For an int, +25 equals 25 but 25.0
    // is refused; for a float a tiny difference is let through, so 0.300001 matches 0.3 and 0.31
    // does not; a string is compared by its characters, so 7 is not 007.
    const Case cases[] = {
        {"expect-pref Total 25", nullptr},
        {"expect-pref Total +25", nullptr},
        {"expect-pref Total 26", "stored int 25"},
        {"expect-pref Total 25.0", "stored int 25; '25.0' is not an int"},
        {"expect-pref Volume 0.3", nullptr},
        {"expect-pref Volume 0.300001", nullptr},
        {"expect-pref Volume 0.31", "stored float 0.3"},
        {"expect-pref Volume loud", "stored float 0.3; 'loud' is not a number"},
        {"expect-pref Name Anna Maria", nullptr},
        {"expect-pref Name Anna", "stored string \"Anna Maria\""},
        {"expect-pref Empty \"\"", nullptr},
        {"expect-pref Digits 7", "stored string \"007\""},
        {"expect-pref Digits 007", nullptr},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.line);
        if (!c.failure) {
            EXPECT_TRUE(r.passed) << c.line << ": " << r.message;
        } else {
            EXPECT_EQ(r.message, std::string("t.txt:1: failed: ") + c.line + " (" + c.failure + ")");
        }
    }
}

TEST_F(HeadlessTest, ExpectLogWantsTheWholeLine) {
    Start();
    DebugLog::Log("Drop: item 3 bought");
    // Everything after the command word is one text, so spaces and a colon need no quotes. A mere
    // beginning of the line, or another letter case, does not match.
    EXPECT_TRUE(Run("expect-log Drop: item 3 bought").passed);
    EXPECT_FALSE(Run("expect-log Drop: item 3").passed);
    EXPECT_FALSE(Run("expect-log drop: item 3 bought").passed);
}

TEST_F(HeadlessTest, ExpectActiveFollowsTheGame) {
    Start();
    EXPECT_TRUE(Run("expect-active Canvas/Hidden false\nexpect-active Canvas/Hidden/Inner false\n").passed);
    // Only the parent is switched on, yet Inner counts as active afterwards: the command looks at
    // the whole chain of parents and not at the object's own switch alone.
    Object("Canvas/Hidden").SetActive(true);
    EXPECT_TRUE(Run("expect-active Canvas/Hidden true\nexpect-active Canvas/Hidden/Inner true\n").passed);
    Object("Canvas").SetActive(false);
    EXPECT_TRUE(Run("expect-active Canvas/Hidden/Inner false\n").passed);
}

TEST_F(HeadlessTest, SoundsAndAddressesAreRecordedWithTheirFrame) {
    Start();
    const auto r = Run("frames 2\nclick Canvas/Sound\nexpect-played Beep\nexpect-url https://example.org/?id=1\n");
    ASSERT_TRUE(r.passed) << r.message;
    // This must stop the test on failure, because the lines below read the first entry.
    ASSERT_EQ(services->Plays().size(), 1u);
    // click: press on frame 3, release (and the button's listeners) on frame 4.
    EXPECT_EQ(services->Plays()[0].frame, 4);
    EXPECT_TRUE(services->Plays()[0].oneShot);
    EXPECT_EQ(services->ClipsPlayedIn(4), std::vector<std::string>{"Beep"});
    EXPECT_TRUE(services->ClipsPlayedIn(3).empty());
}

// ---- Quitting ---------------------------------------------------------------------------

TEST_F(HeadlessTest, AfterQuitNoFramesRunAndExpectationsCheckTheFinalState) {
    Start();
    const auto r = Run("click Canvas/Quit\nframes 100\nwait 5\nkey back\nclick Canvas/Press\nexpect-quit true\n");
    EXPECT_TRUE(r.passed) << r.message;
    // Pressing and releasing Quit took frames 1 and 2. The frames, wait, key and click lines after
    // it pass without running a frame, so Press is never clicked.
    EXPECT_EQ(engine->FrameCount(), 2);
    EXPECT_EQ(Count("clicked"), 0u);
    EXPECT_EQ(Count("back"), 0u);
    // The request to quit outlasts the script, and expectations are still really checked after it,
    // so a wrong one fails.
    EXPECT_FALSE(Run("expect-quit false").passed);
}

}  // namespace
}  // namespace fs::testing
