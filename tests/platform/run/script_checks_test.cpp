// The checks a script makes of what a player sees and hears, the held pointer, the GUI and the
// controls set by path; the bounds of numbers and of a run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/adsdk/mobile_ads.h"
#include "platform/headless/headless_fixture.h"
#include "platform/input/gui.h"
#include "platform/scene/world.h"

namespace fs::testing {
namespace {

/// Logs what the controls of the checks scene raise, and draws a GUI button.
class Panel : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    bool showGui = false;
    // Draws a button of 5000 by 5000 from the corner, large enough to lie over the canvas objects,
    // so a press on them meets the GUI first.
    bool guiEverywhere = false;
    std::vector<Vec3> spots{{1, 2, 3}};
    // Logs hundredths as a whole number: 1.5 becomes "slider 150", and the scripts need not match
    // the formatting of a float.
    void Moved(float v) { DebugLog::Log("slider " + std::to_string(std::lround(v * 100))); }
    void Switched(bool on) { DebugLog::Log(on ? "on" : "off"); }
    void Sing() {
        // Counted before the AudioSource is looked up, so the count gives the calls even where
        // there is nothing to play.
        ++sung_;
        if (auto* a = Owner().GetComponent<AudioSource>()) a->Play();
    }
    // The scene data sets this by path, and expect-field shows it as a path again.
    Ref<SceneObject> target;

private:
    int sung_ = 0;

public:
    // The operations in the scene data and the names given to expect-field refer to members listed
    // here, so a new handler or field has to be added to the list as well. The private sung_ is
    // included and is read as Panel.sung, without the underscore.
    BOOST_DESCRIBE_CLASS(Panel, (Behaviour), (showGui, guiEverywhere, spots, target, Moved, Switched, Sing), (),
                         (sung_))

protected:
    void OnGUI() override {
        // Comes before the showGui test so that this button can be drawn while the others are off.
        if (guiEverywhere && gui::Button(TheWorld(*this), {0, 0, 5000, 5000}, "Everywhere"))
            DebugLog::Log("gui everywhere");
        if (!showGui) return;
        gui::Label(TheWorld(*this), {10, 10, 200, 30}, "Score");
        // The call both draws the button and reports a press on it. The order of the calls here is
        // also the order in which a failed gui-click lists what is drawn.
        if (gui::Button(TheWorld(*this), {100, 100, 200, 80}, "Close ad")) DebugLog::Log("gui closed");
        if (gui::Button(TheWorld(*this), {400, 100, 200, 80}, "Two\nlines")) DebugLog::Log("gui two lines");
    }
};

// Cover has the position and size of Sing and comes after it among the siblings, so it takes the
// presses until a test turns it off. The canvas scale of 0.01 turns Sing's -300 into -3 in the
// world. The Beep source loops, so once started it plays until it is stopped.
constexpr const char* kChecksScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Panel", "components": [{"type": "Panel", "target": "Canvas/Ball"},
                                    {"type": "AudioSource", "clip": "Beep", "loop": true}]},
  {"name": "Canvas", "scale": 0.01, "children": [
    {"name": "Title", "components": [{"type": "RectTransform", "sizeDelta": [300, 80]},
                                     {"type": "Text", "text": "Hello there"}]},
    {"name": "Padded", "components": [{"type": "Text", "text": "  two\nlines "}]},
    {"name": "Ball", "position": [-400, 0], "scale": 1.5, "components": [
      {"type": "RectTransform", "sizeDelta": [120, 100]}, {"type": "Image", "sprite": "emoji:⚽"}]},
    {"name": "Faded", "position": [400, 0], "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
      {"name": "Dot", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
                                     {"type": "Image", "color": [1, 1, 1, 0.5]}]}]},
    {"name": "Volume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 2,
      "onValueChanged": [{"target": "/Panel", "operation": "Moved", "dynamic": true}]}]},
    {"name": "Mute", "components": [{"type": "Toggle",
      "onValueChanged": [{"target": "/Panel", "operation": "Switched", "dynamic": true}]}]},
    {"name": "Sing", "position": [0, -300], "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "/Panel", "operation": "Sing"}]}]},
    {"name": "Cover", "position": [0, -300], "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}]}
  ]}
]})";

class ScriptChecks : public HeadlessTest {
protected:
    // The type has to be registered and the scene written before a test calls Start("Checks"),
    // because loading needs both.
    ScriptChecks() {
        RegisterType<Panel>("Panel");
        assets.Write("scenes/Checks.json", kChecksScene);
    }
};

TEST_F(ScriptChecks, WhatAPlayerSeesPassesWhenItIsSo) {
    Start("Checks");
    // Size and scale are the object's own: 120 by 100 is not multiplied by Ball's 1.5, nor 1.5 by
    // the canvas scale. Alpha does combine: Dot's 0.5 inside Faded's 0.5 gives 0.25. The refused
    // lines pass because the press cannot reach its target: Cover lies over Sing, and Nothing does
    // not exist.
    const auto r =
        Run("frames 1\n"
            "expect-text Canvas/Title Hello there\n"
            "expect-sprite Canvas/Ball emoji:⚽\n"
            "expect-size Canvas/Ball 120 100\n"
            "expect-scale Canvas/Ball 1.5\n"
            "expect-alpha Canvas/Faded/Dot 0.25\n"
            "expect-alpha Canvas/Ball 1\n"
            "expect-absent Canvas/Nothing\n"
            "expect-log-count 0 slider 50\n"
            "expect-refused click Canvas/Sing\n"
            "expect-refused press Canvas/Nothing\n");
    EXPECT_TRUE(r.passed) << r.message;
}

TEST_F(ScriptChecks, EachCheckFailsSayingWhatItSaw) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The reasons keep three causes apart: a wrong value reports the value seen, an object of the
    // wrong kind names the missing component, and a bad path says that no object is there.
    const Case cases[] = {
        {"expect-text Canvas/Title Hello", "the text is \"Hello there\""},
        {"expect-text Canvas/Ball Hello", "'Canvas/Ball' has no Text"},
        {"expect-text Canvas/Nothing x", "no object at 'Canvas/Nothing'"},
        {"expect-sprite Canvas/Ball emoji:🏀", "the picture is 'emoji:⚽'"},
        {"expect-sprite Canvas/Faded/Dot emoji:🏀", "it shows no picture"},
        {"expect-size Canvas/Ball 100 100", "the size is 120 100"},
        {"expect-scale Canvas/Ball 1", "the scale is 1.5"},
        {"expect-alpha Canvas/Faded/Dot 0.5", "the alpha is 0.25"},
        {"expect-alpha Canvas/Volume 1", "'Canvas/Volume' has no Image, Text or CanvasGroup"},
        {"expect-absent Canvas/Title", "it exists (active)"},
        {"expect-log-count 2 probe awake", "written 0 times"},
        {"expect-played-count 1 Beep", "played 0 times"},
        {"expect-playing Beep", "nothing is playing"},
        {"expect-refused click Canvas/Cover", "it would reach 'Canvas/Cover'"},
        {"move-to Canvas/Ball", "the pointer is not held (hold PATH first)"},
        {"set-slider Canvas/Volume 3", "the slider goes from 0 to 2"},
        {"set-slider Canvas/Title 1", "'Canvas/Title' has no Slider"},
        {"set-toggle Canvas/Title true", "'Canvas/Title' has no Toggle"},
        {"gui-click Close ad", "no GUI is drawn"},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh scene, so what one line did cannot decide the next.
        Start("Checks");
        const auto r = Run(std::string("frames 1\n") + c.line + "\n");
        EXPECT_EQ(r.message, std::string("t.txt:2: failed: ") + c.line + " (" + c.reason + ")");
    }
}

TEST_F(ScriptChecks, CountsFollowTheLogAndTheClipsPlayed) {
    Start("Checks");
    // With Cover off the clicks reach Sing.
    Object("Canvas/Cover").SetActive(false);
    // The source loops, so the second click starts a clip that is already playing, and that still
    // counts as another play.
    EXPECT_TRUE(Run("click Canvas/Sing\nexpect-played-count 1 Beep\nexpect-playing Beep\n"
                    "click Canvas/Sing\nexpect-played-count 2 Beep\n")
                    .passed);
    // The plays already counted do not matter to expect-playing, which asks what sounds now.
    Object("Panel").GetComponent<AudioSource>()->Stop();
    EXPECT_EQ(Run("expect-playing Beep\n").message, "t.txt:1: failed: expect-playing Beep (nothing is playing)");
    DebugLog::Log("twice");
    DebugLog::Log("twice");
    EXPECT_TRUE(Run("expect-log-count 2 twice\n").passed);
    EXPECT_EQ(Run("expect-log-count 3 twice\n").message, "t.txt:1: failed: expect-log-count 3 twice (written 2 times)");
}

TEST_F(ScriptChecks, HoldAndMoveDragWithoutReleasing) {
    Start();
    // The script ends without a release, and the pointer stays held after Run returns, so the
    // later Run can finish the same drag.
    const auto r = Run("frames 1\nhold Canvas/Box\nmove-to Canvas/Corner\nexpect-log begin Box\n");
    ASSERT_TRUE(r.passed) << r.message;
    EXPECT_EQ(DebugLog::Count("end Box"), 0u) << "the pointer is still held";
    EXPECT_TRUE(engine->Input().PointerHeld());
    // The box follows the pointer while it is held, and the drag ends where it is released.
    EXPECT_NEAR(Object("Canvas/Box").Position().x, AimPoint(Object("Canvas/Corner")).x, 0.05);
    EXPECT_TRUE(Run("release Canvas/Corner\nexpect-log end Box\n").passed);
}

TEST_F(ScriptChecks, SlidersAndTogglesAreSetByPath) {
    Start("Checks");
    // Mute starts on, so the first false is a change and logs "off". The second changes nothing
    // and raises no event, so the count stays at 1. The slider's 1.5 arrives in Moved and is
    // logged as 150.
    const auto r =
        Run("set-slider Canvas/Volume 1.5\n"
            "expect-log slider 150\n"
            "set-toggle Canvas/Mute false\n"
            "expect-log off\n"
            "set-toggle Canvas/Mute false\n"
            "expect-log-count 1 off\n");
    EXPECT_TRUE(r.passed) << r.message;
    EXPECT_FLOAT_EQ(Object("Canvas/Volume").GetComponent<Slider>()->Value(), 1.5f);
    EXPECT_FALSE(Object("Canvas/Mute").GetComponent<Toggle>()->IsOn());
}

TEST_F(ScriptChecks, GuiButtonsArePressedByTheirLabel) {
    Start("Checks");
    Object("Panel").GetComponent<Panel>()->showGui = true;
    // The frame lets OnGUI draw before the label is looked up.
    const auto r = Run("frames 1\ngui-click Close ad\nexpect-log gui closed\n");
    EXPECT_TRUE(r.passed) << r.message;
    // The list holds what is drawn, not just what can be pressed: 'Score' is a label.
    EXPECT_EQ(Run("gui-click Open\n").message,
              "t.txt:1: failed: gui-click Open (no GUI button 'Open'; drawn: 'Score', 'Close ad', 'Two\nlines')");
    // expect-refused turns the result round: the button is there to be pressed, so the check fails
    // and names it.
    EXPECT_EQ(Run("expect-refused gui-click Close ad\n").message,
              "t.txt:1: failed: expect-refused gui-click Close ad (the GUI shows 'Close ad')");
}

TEST_F(ScriptChecks, APressWhereTheGuiOrAnAdCoversTheObjectGoesToThatLayerAndIsRefused) {
    Start("Checks");
    // Otherwise Cover would lie over Sing as well, and the refusal would not be down to the GUI or
    // the ad alone.
    Object("Canvas/Cover").SetActive(false);
    Object("Panel").GetComponent<Panel>()->guiEverywhere = true;
    EXPECT_EQ(Run("frames 1\nclick Canvas/Sing\n").message,
              "t.txt:2: failed: click Canvas/Sing ('Canvas/Sing' is covered by the GUI button 'Everywhere')");
    EXPECT_TRUE(Run("expect-refused click Canvas/Sing\nexpect-refused press Canvas/Sing\n").passed);
    // Neither the failed click nor the two refused checks may press the button that lies on top.
    EXPECT_EQ(DebugLog::Count("gui everywhere"), 0u) << "nothing was pressed";
    // Taken away so that the ad is what covers Sing in the second half.
    Object("Panel").GetComponent<Panel>()->guiEverywhere = false;

    adsdk::MobileAds& sdk = engine->System<adsdk::MobileAds>();
    sdk.Initialize(adsdk::RequestConfiguration::ChildDirected(), [] {});
    sdk.SetDefaultLatency(0);
    const auto ad = sdk.CreateInterstitialAd("i");
    ad->LoadAd(adsdk::AdRequest::Builder().Build());
    // With the latency at 0, three frames give the load time to finish, so that Show can succeed.
    ASSERT_TRUE(Run("frames 3\n").passed);
    ASSERT_TRUE(ad->Show());
    EXPECT_EQ(Run("frames 1\nclick Canvas/Sing\n").message,
              "t.txt:2: failed: click Canvas/Sing ('Canvas/Sing' is covered by the interstitial)");
    EXPECT_TRUE(Run("expect-refused click Canvas/Sing\n").passed);
    // An empty message means the script passed. None of the clicks above got through to Sing.
    EXPECT_EQ(Run("expect-played-count 0 Beep\n").message, "");
}

TEST_F(ScriptChecks, ATapPressesAtAFractionOfTheScreenWhateverItsSize) {
    // Sing stands at world (0, -3): half across, 80% down on a screen 10 world units tall.
    for (const Vec2 size : {Vec2{1920, 1080}, Vec2{800, 600}, Vec2{2560, 1080}}) {
        Start("Checks");
        engine->SetScreenSize(size);
        Object("Canvas/Cover").SetActive(false);
        // The second tap lands near the top left corner, where no button stands, so the count
        // stays at 1. It also leaves the pointer at the place the checks below read.
        const auto r = Run("tap 0.5 0.8\nexpect-played-count 1 Beep\ntap 0.05 0.05\nexpect-played-count 1 Beep\n");
        EXPECT_TRUE(r.passed) << size.x << "x" << size.y << ": " << r.message;
        EXPECT_FLOAT_EQ(engine->Input().PointerPosition().x, 0.05f * size.x);
        // Taps are measured down from the top and pointer positions up from the bottom, so 0.05
        // becomes 0.95 of the height: 1026 on a screen 1080 high.
        EXPECT_FLOAT_EQ(engine->Input().PointerPosition().y, 0.95f * size.y) << "from the top";
    }
    // A tap goes through the layers as a player's: what covers Sing takes it.
    Start("Checks");
    EXPECT_EQ(Run("tap 0.5 0.8\nexpect-played-count 1 Beep\n").message,
              "t.txt:2: failed: expect-played-count 1 Beep (played 0 times)");
}

TEST_F(ScriptChecks, SetPrefStoresInItsKindBetweenFrames) {
    Start("Checks");
    const long long frames = runner->FramesRun();
    // A name with a blank in it needs quotes. A quoted value keeps the blanks at its ends, an
    // unquoted one runs to the end of the line, and an empty pair of quotes stores an empty
    // string.
    const auto r =
        Run("set-pref Coins int 12\n"
            "set-pref BGMVolume float 0.25\n"
            "set-pref \"Player name\" string \"  Ada  \"\n"
            "set-pref Word string hello there\n"
            "set-pref Empty string \"\"\n"
            "expect-pref Coins 12\n"
            "expect-pref BGMVolume 0.25\n");
    ASSERT_TRUE(r.passed) << r.message;
    EXPECT_EQ(runner->FramesRun(), frames) << "no frame runs";
    // Comparing with a PrefValue checks the kind along with the value: this has to be an int, and
    // BGMVolume below a float.
    EXPECT_EQ(Preferences().Find("Coins"), PrefValue(12));
    EXPECT_EQ(Preferences().Find("BGMVolume"), PrefValue(0.25f));
    EXPECT_EQ(Preferences().Find("Player name"), PrefValue(std::string("  Ada  ")));
    EXPECT_EQ(Preferences().Find("Word"), PrefValue(std::string("hello there")));
    EXPECT_EQ(Preferences().Find("Empty"), PrefValue(std::string()));
    // A later set of another kind replaces the value and its kind.
    ASSERT_TRUE(Run("set-pref Coins string many\n").passed);
    EXPECT_EQ(Run("expect-pref Coins 12\n").message, "t.txt:1: failed: expect-pref Coins 12 (stored string \"many\")");
}

TEST_F(ScriptChecks, ExpectFieldReadsWhatTheSceneDataDeclares) {
    Start("Checks");
    Object("Canvas/Cover").SetActive(false);
    // The first two lines move the slider to 1.5 and raise sung to 1, so those fields show live
    // values and not what the scene file holds. Image.color gives Dot's own alpha of 0.5, where
    // expect-alpha reports 0.25 with the group counted in.
    const auto pass =
        Run("set-slider Canvas/Volume 1.5\n"
            "click Canvas/Sing\n"
            "expect-field Canvas/Volume Slider.value 1.5\n"
            "expect-field Canvas/Volume Slider.maxValue 2\n"
            "expect-field Panel Panel.sung 1\n"
            "expect-field Panel Panel.showGui false\n"
            "expect-field Panel Panel.spots [[1, 2, 3]]\n"
            "expect-field Panel Panel.target Canvas/Ball\n"
            "expect-field Canvas/Ball Image.sprite emoji:⚽\n"
            "expect-field Canvas/Ball RectTransform.sizeDelta [120, 100]\n"
            "expect-field Canvas/Title Text.text \"Hello there\"\n"
            "expect-field Canvas/Faded/Dot Image.color [1, 1, 1, 0.5]\n");
    EXPECT_TRUE(pass.passed) << pass.message;

    struct Case {
        const char* line;
        const char* reason;
    };
    // These rows rely on what the script above left behind, such as the slider at 1.5 and sung at
    // 1. They just read fields, so the scene is not started again between them. Lists must also
    // agree in length: [1, 2] does not match [1, 2, 3].
    const Case cases[] = {
        {"expect-field Canvas/Volume Slider.value 1", "Slider.value is 1.5"},
        {"expect-field Panel Panel.sung 0", "Panel.sung is 1"},
        {"expect-field Panel Panel.spots [[1, 2, 4]]", "Panel.spots is [[1.0,2.0,3.0]]"},
        {"expect-field Panel Panel.spots [[1, 2]]", "Panel.spots is [[1.0,2.0,3.0]]"},
        {"expect-field Panel Panel.target Canvas/Title", "Panel.target is \"Canvas/Ball\""},
        {"expect-field Canvas/Ball Image.sprite emoji:🏀", "Image.sprite is \"emoji:⚽\""},
        {"expect-field Panel Panel.showGui true", "Panel.showGui is false"},
        {"expect-field Canvas/Ball Slider.value 1", "'Canvas/Ball' has no Slider"},
        {"expect-field Canvas/Volume Slider.speed 1",
         "Slider has no field 'speed' (fields: minValue, maxValue, onValueChanged, value)"},
        {"expect-field Canvas/Nothing Slider.value 1", "no object at 'Canvas/Nothing'"},
    };
    for (const auto& c : cases) {
        const auto r = Run(std::string(c.line) + "\n");
        EXPECT_EQ(r.message, std::string("t.txt:1: failed: ") + c.line + " (" + c.reason + ")");
    }
}

TEST_F(ScriptChecks, TextsKeepTheirBlanksWhenQuotedAndTakeLineBreaks) {
    Start("Checks");
    Object("Panel").GetComponent<Panel>()->showGui = true;
    // The script itself holds a backslash and an n, which the commands read as a line break.
    // Quotes keep the blanks around the Padded text. The button's label has none at its ends, so
    // it is found with or without quotes.
    const auto r =
        Run("frames 1\n"
            "expect-text Canvas/Padded \"  two\\nlines \"\n"
            "gui-click Two\\nlines\n"
            "expect-log gui two lines\n"
            "gui-click \"Two\\nlines\"\n"
            "expect-log-count 2 gui two lines\n");
    EXPECT_TRUE(r.passed) << r.message;
    struct Case {
        const char* line;
        const char* reason;
    };
    // Without quotes the outer blanks are missing, and in the second row one leading blank is too
    // few. The message repeats the line as the script writes it, but shows the text seen with a
    // real line break.
    const Case cases[] = {
        {"expect-text Canvas/Padded two\\nlines", "the text is \"  two\nlines \""},
        {"expect-text Canvas/Padded \" two\\nlines \"", "the text is \"  two\nlines \""},
        {"expect-text Canvas/Padded \"  two lines \"", "the text is \"  two\nlines \""},
        {"gui-click Two lines", "no GUI button 'Two lines'; drawn: 'Score', 'Close ad', 'Two\nlines'"},
    };
    for (const auto& c : cases) {
        const auto f = Run(std::string(c.line) + "\n");
        EXPECT_EQ(f.message, std::string("t.txt:1: failed: ") + c.line + " (" + c.reason + ")");
    }
}

// ---- Bounds ------------------------------------------------------------------------------

TEST_F(ScriptChecks, AScriptThatCannotEndStopsAtItsCeiling) {
    Start("Checks", 0.001f);
    // Slows the game's clock so that the wait cannot be over within 500 frames. 3600 seconds is
    // the longest wait the parser accepts, so the script is well formed and it is the ceiling that
    // ends it.
    engine->SetTimeScale(0.001f);
    const Script s = ParseScript("wait 3600\n", "t.txt");
    ASSERT_TRUE(s) << s.error;
    const auto r = RunScript(*runner, s, 500);
    EXPECT_EQ(r.message, "t.txt:1: failed: wait 3600 (stopped: a script plays at most 500 frames)");
    EXPECT_EQ(r.frames, 500);
}

TEST(ScriptBounds, NumbersOutOfTheirRangeAreMalformed) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Parsing alone decides these rows, so no scene is started. 9223372036854775807 still fits a
    // signed 64-bit number and is refused by the limit on frames; 99999999999999999999 does not
    // fit and is not taken as a whole number at all.
    const Case cases[] = {
        {"wait 1e300", "at most 3600 seconds"},
        {"frames 9223372036854775807", "at most 1000000 frames (a script's whole run)"},
        {"frames 99999999999999999999", "expected a whole number of frames, 0 or more"},
        {"drag Canvas/Box by 1e30 0", "expected at most 10000 world units"},
        {"expect-alpha Canvas/Dot 2", "expected an alpha from 0 to 1"},
        {"expect-size Canvas/Dot -1 2", "expected a width and a height, 0 or more (canvas units)"},
        {"expect-log-count 1e9 x", "expected a whole count from 0 to 1000000"},
        {"expect-log-count 3", "expected the text of a log line after the count"},
        {"set-slider Canvas/Volume nan", "expected a number for the slider's value"},
        {"set-toggle Canvas/Mute yes", "expected true or false, found 'yes'"},
        {"expect-refused expect-log x",
         "expect-refused checks a press, click, hold, drag or gui-click, not 'expect-log'"},
        {"expect-text Canvas/Title", "expected the text after the path"},
    };
    for (const auto& c : cases) {
        const Script s = ParseScript(c.line, "b.txt");
        EXPECT_EQ(s.error, std::string("b.txt:1: malformed: ") + c.line + " (" + c.reason + ")");
    }
}

TEST(ScriptBounds, ALongLineIsQuotedShortened) {
    // 1 << 20 is 1048576 characters. With the four of "fly " in front the line has 1048580 bytes,
    // the length the message has to give although it quotes just the beginning.
    const std::string path(1 << 20, 'x');
    const Script s = ParseScript("fly " + path + "\n", "long.txt");
    EXPECT_LT(s.error.size(), 200u);
    EXPECT_THAT(s.error, ::testing::StartsWith("long.txt:1: malformed: fly xxx"));
    EXPECT_THAT(s.error, ::testing::HasSubstr("(1048580 bytes)"));
    // Here the command word itself is the long part, so it has to be cut wherever the message
    // quotes it.
    const Script word = ParseScript(path + "\n", "long.txt");
    EXPECT_LT(word.error.size(), 300u);
}

TEST_F(ScriptChecks, AFailedLineIsQuotedShortened) {
    Start("Checks");
    // "expect-log " adds 11 characters, which makes the 100011 bytes expected below. This line is
    // well formed and fails while it runs, so the shortening has to hold for run failures as well
    // as for parse errors.
    const std::string text(100000, 'y');
    const auto r = Run("expect-log " + text + "\n");
    EXPECT_FALSE(r.passed);
    EXPECT_LT(r.message.size(), 200u);
    EXPECT_THAT(r.message, ::testing::HasSubstr("(100011 bytes)"));
}

TEST(ScriptCommandTable, EveryCommandIsInHelpAndReadme) {
    // If the file cannot be opened the text stays empty, and each command is then reported as not
    // listed.
    std::ifstream in(std::string(FS_SOURCE_DIR) + "/README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string help = ScriptCommandsHelp();
    // Walks the command table itself, so a newly added command fails here until both the help and
    // the README show its usage.
    for (const ScriptCommandType& t : ScriptCommandTypes()) {
        EXPECT_NE(help.find(std::string(t.usage)), std::string::npos) << t.usage;
        std::string cell;  // as a Markdown table cell writes it
        // A bare bar would end the cell of a Markdown table, so a usage such as a|b is looked for
        // as a\|b. The code quotes put around it below make the search match a whole entry and not
        // part of a longer one.
        for (const char ch : t.usage) cell += ch == '|' ? std::string("\\|") : std::string(1, ch);
        EXPECT_NE(readme.str().find("`" + cell + "`"), std::string::npos)
            << "README.md does not list `" << t.usage << "`";
    }
}

}  // namespace
}  // namespace fs::testing
