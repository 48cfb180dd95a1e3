/*
 * Drives the menu controls through scenes written as JSON, opened in the test engine and worked
 * with the back key, presses, slider moves and elapsed time. Builder functions return the object
 * trees; component fields and click bindings name other objects by path, so renaming an object
 * means changing those paths too. Results are read from the components, the recorded services, the
 * debug log and the stored preferences. GateTest opens its scene in its constructor and adds
 * helpers that type answers and time the confirm hold. The last test instead walks the JSON under
 * the assets folders, looking for sliders that cannot be moved or have no handler.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "menus_fixture.h"
#include "platform/data/registration.h"
#include "platform/engine/recording_services.h"
#include "platform/scene/checked.h"
#include "support/audio_control.h"
#include "support/exit_panel.h"
#include "support/more_games.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

// ---- Exit panel ----------------------------------------------------------------------------

Json ExitPanelObject() {
    // Both states share this slide of 0.3 s. The back-key test looks again 0.2 s in, while movein
    // is still running.
    const Json slide = {
        {"length", 0.3},
        {"keys", {{{"time", 0}, {"localScale", {0, 0, 1}}}, {{"time", 0.3}, {"localScale", {1, 1, 1}}}}}};
    Json o = Obj("Exit", {{{"type", "ExitPanel"}, {"Panel", "./Panel"}, {"BlockPanel", "./Block"}}},
                 {Obj("Block", {{{"type", "Image"}}}),
                  Obj("Panel", {{{"type", "Animator"}, {"states", {{"movein", slide}, {"moveout", slide}}}}},
                      {Obj("Yes", {{{"type", "Image"}}, ClickButton({Bind("/Exit", "ExitApplication")})}),
                       Obj("No", {{{"type", "Image"}}, ClickButton({Bind("/Exit", "ClosePanel")})})})});
    o["tag"] = "GameController";
    // The indices follow the order of the list above: 0 is Block, 1 is Panel. Reordering the
    // children would switch off the wrong ones.
    o["children"][0]["active"] = false;
    o["children"][1]["active"] = false;
    return o;
}

// The buttons are pressed through their scene bindings, so the paths and method names in
// ExitPanelObject are tested along with the panel itself.
TEST_F(MenusTest, BackBackNoBackBringsThePanelInOnceOutAndInAgain) {
    WriteScene("First", {ExitPanelObject()});
    Open("First");
    ExitPanel& panel = Get<ExitPanel>("Exit");
    Animator& moves = Get<Animator>("Exit/Panel");
    EXPECT_FALSE(panel.IsPanelIn());
    Back();
    EXPECT_TRUE(panel.IsPanelIn());
    EXPECT_TRUE(At("Exit/Block").ActiveSelf());
    EXPECT_EQ(moves.CurrentState(), "movein");
    Seconds(0.2f);
    // If the second Back() began movein afresh, the state time would drop below the value read
    // here. The comparison is strict, so it also relies on Back() letting some time pass.
    const float t = moves.StateTime();
    Back();
    EXPECT_GT(moves.StateTime(), t) << "a second back press does not start it again";
    Get<Button>("Exit/Panel/No").Press();
    EXPECT_FALSE(panel.IsPanelIn());
    EXPECT_FALSE(At("Exit/Block").ActiveSelf());
    EXPECT_EQ(moves.CurrentState(), "moveout");
    Back();
    EXPECT_TRUE(panel.IsPanelIn());
    EXPECT_EQ(moves.CurrentState(), "movein");
    // Asked before Yes is pressed, so neither the three back presses nor No can be what requested
    // the quit.
    EXPECT_FALSE(engine.Services().QuitRequested());
    Get<Button>("Exit/Panel/Yes").Press();
    EXPECT_TRUE(engine.Services().QuitRequested());
}

TEST_F(MenusTest, ASecondExitPanelRemovesItselfAndTheFirstSurvivesLoads) {
    WriteScene("First", {ExitPanelObject()});
    WriteScene("Second", {ExitPanelObject()});
    Open("First");
    // Held as a Ref because the next load could destroy the object; the Ref can then be asked
    // whether its target still lives.
    const Ref<ExitPanel> first = &Get<ExitPanel>("Exit");
    Open("Second");
    Frames(1, kDt);
    EXPECT_TRUE(first);
    EXPECT_EQ(engine.FindObjectsOfType<ExitPanel>(true).size(), 1u);
    EXPECT_EQ(engine.FindAllWithTag("GameController").size(), 1u);
    Back();
    EXPECT_TRUE(first->IsPanelIn()) << "the back key still reaches the first one";
}

// ---- AudioControl, ButtonNew and the volume panel ------------------------------------------

Json Player() {
    // The clip fills two SingleClips slots and one LoopClips slot, so Play takes 0 and 1 while
    // PlayLoops takes 0 alone. Index 2 is the first one past the end of SingleClips.
    const Json clip = {{"name", "One"}, {"length", 0.3}};
    return Obj("Player",
               {{{"type", "AudioControl"},
                 {"BGM", "./Music"},
                 {"PlaySound", "./Sfx"},
                 {"PlayLoop", "./Loop"},
                 {"BtnClick", "./Click"},
                 {"SingleClips", {clip, clip}},
                 {"LoopClips", {clip}}}},
               {Obj("Music", {Source("Tune", 4)}), Obj("Sfx", {{{"type", "AudioSource"}}}),
                Obj("Loop", {{{"type", "AudioSource"}}}), Obj("Click", {Source("Click", 0.1f)})});
}

Json VolumePanel() {
    // The name serves twice, for the object and for the path given as the binding's argument:
    // "Music" hands /Volume/Music to AdjustMusicVolume on /Volume.
    auto slider = [](const std::string& name, const std::string& op) {
        return Obj(name,
                   {{{"type", "Slider"}, {"onValueChanged", {Bind("/Volume", op, {{"object", "/Volume/" + name}})}}}});
    };
    return Obj("Volume", {{{"type", "SettingPanel"}, {"MusicSlider", "./Music"}, {"SfxSlider", "./Sfx"}}},
               {slider("Music", "AdjustMusicVolume"), slider("Sfx", "AdjustSfxVolume")});
}

TEST_F(MenusTest, NumberedSoundsOutsideTheirListsPlayNothingAndLogOneLine) {
    WriteScene("Menu", {Player()});
    Open("Menu");
    AudioControl& player = *AudioControl::instance.Get();
    AudioSource& sfx = Get<AudioSource>("Player/Sfx");
    AudioSource& loop = Get<AudioSource>("Player/Loop");
    // One valid call each brings both counts to 1, so the refused calls below have a known value
    // to leave unchanged.
    player.Play(1);
    player.PlayLoops(0);
    EXPECT_EQ(sfx.PlayCount(), 1);
    EXPECT_EQ(loop.PlayCount(), 1);
    for (int n : {2, -1}) {
        // Cleared on each pass so that the count is exact: one line from Play, one from PlayLoops.
        // After the loop the log holds just the lines for -1.
        DebugLog::Clear();
        player.Play(n);
        player.PlayLoops(n);
        EXPECT_EQ(sfx.PlayCount(), 1) << n;
        EXPECT_EQ(loop.PlayCount(), 1) << n;
        EXPECT_EQ(DebugLog::Lines().size(), 2u) << n;
    }
    EXPECT_TRUE(DebugLog::Contains("AudioControl: clip -1 is outside SingleClips (2 entries), nothing played"));
}

/// Notes how many clicks the player had sounded when the button's own action reached it.
class ClickWitness : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    std::vector<long long> clicksSeen;
    // Stores the click source's play count at the moment of the call, which gives the order: 0
    // means the action ran before the sound, 1 after it. The scene needs a Player, as
    // AudioControl::instance is dereferenced.
    void Saw() { clicksSeen.push_back(Need(AudioControl::instance->BtnClick, "BtnClick").PlayCount()); }
    BOOST_DESCRIBE_CLASS(ClickWitness, (Behaviour), (Saw), (), ())
};

TEST_F(MenusTest, AButtonNewRunsItsOwnClickFirstThenTheClickSound) {
    // Has to come before the scene is opened, since the scene names the type by this string.
    RegisterType<ClickWitness>("ClickWitness");
    Json button = Obj("Button", {{{"type", "Image"}}, ClickButton({Bind("/Witness", "Saw")}), {{"type", "ButtonNew"}}});
    WriteScene("Menu", {Player(), button, Obj("Witness", {{{"type", "ClickWitness"}}})});
    Open("Menu");
    Get<Button>("Button").Press();
    EXPECT_EQ(Get<ClickWitness>("Witness").clicksSeen, std::vector<long long>{0}) << "its own action ran first";
    EXPECT_EQ(Get<AudioSource>("Player/Click").PlayCount(), 1);
    // Enables the button a second time. If each enabling added another click handler, the next
    // press would take the count from 1 to 3 instead of 2.
    At("Button").SetActive(false);
    At("Button").SetActive(true);
    Get<Button>("Button").Press();
    EXPECT_EQ(Get<AudioSource>("Player/Click").PlayCount(), 2) << "once a press, however often it was enabled";
}

TEST_F(MenusTest, AButtonNewWithoutAPlayerStillClicks) {
    // The instance is static and may still be set from an earlier test in the same process.
    AudioControl::instance = nullptr;
    WriteScene(
        "Menu",
        {Obj("Button",
             {{{"type", "Image"}}, ClickButton({Bind("/Button", "SetActive", false)}), {{"type", "ButtonNew"}}})});
    Open("Menu");
    // The button's own action hides it, which shows that the press got through with no player to
    // sound a click.
    Get<Button>("Button").Press();
    EXPECT_FALSE(At("Button").ActiveSelf());
}

TEST_F(MenusTest, TheVolumePanelStartsAtOneAndKeepsEveryMoveForTheNextScene) {
    WriteScene("Menu", {Player(), VolumePanel()});
    Open("Menu");
    EXPECT_EQ(Get<Slider>("Volume/Music").Value(), 1.0f);
    EXPECT_EQ(Get<Slider>("Volume/Sfx").Value(), 1.0f);
    EXPECT_EQ(Get<AudioSource>("Player/Music").volume, 1.0f);
    EXPECT_EQ(Get<AudioSource>("Player/Click").volume, 1.0f);
    // IsStored tells a default that was merely read from a value that was written; the 1 on the
    // slider would look the same in both cases.
    EXPECT_FALSE(PrefKeys::MUSICVOL.IsStored()) << "reading is not writing";

    Get<Slider>("Volume/Music").SetValue(0.5f);
    EXPECT_EQ(PrefKeys::MUSICVOL.Get(), 0.5f);
    Get<Slider>("Volume/Music").SetValue(0.25f);
    EXPECT_EQ(PrefKeys::MUSICVOL.Get(), 0.25f) << "stored at once, on every change";
    EXPECT_EQ(Get<AudioSource>("Player/Music").volume, 0.25f);
    Get<Slider>("Volume/Sfx").SetValue(0.6f);
    EXPECT_EQ(PrefKeys::SFXVOL.Get(), 0.6f);
    for (const char* s : {"Player/Sfx", "Player/Loop", "Player/Click"})
        EXPECT_EQ(Get<AudioSource>(s).volume, 0.6f) << s;
    EXPECT_FALSE(PrefKeys::BGMVolume.IsStored()) << "the two volume systems share nothing";

    // The volumes shown after this load have to come from the stored preferences: 0.25 for music,
    // 0.6 for effects.
    Open("Menu");
    EXPECT_EQ(Get<Slider>("Volume/Music").Value(), 0.25f);
    EXPECT_EQ(Get<AudioSource>("Player/Music").volume, 0.25f);
    EXPECT_EQ(Get<Slider>("Volume/Sfx").Value(), 0.6f);
}

// ---- More games and the parents' gate ----------------------------------------------------------

TEST(PercentEncode, KeepsUnreservedBytesAndEncodesTheRest) {
    // Encoding works on bytes: é is C3 A9 in UTF-8 and so gives two escapes. A space becomes %20,
    // not the plus sign of form encoding, and a plus sign in the input is itself escaped.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"Zintaro games", "Zintaro%20games"},
                 {"a-b.c_d~e", "a-b.c_d~e"},
                 {"&=?#/+", "%26%3D%3F%23%2F%2B"},
                 {"é", "%C3%A9"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
}

/// The gate (a hold of 0.5 s sends, a rest lasts 3 s), the more-games button and a switch
/// behind it.
Json GateData() {
    // These paths start at the component's own object and must match the tree built by GateScene.
    // Each call returns new data, so a test can spoil one field without touching the others.
    return {{"type", "ParentsGate"},
            {"Panel", "./Panel"},
            {"Question", "./Panel/Question"},
            {"Answer", "./Panel/Answer"},
            {"Pad", "./Panel/Pad"},
            {"Hold", "./Panel/Pad/Confirm/Fill"},
            {"Rest", "./Panel/Rest"},
            {"RestBar", "./Panel/Rest/Bar"},
            {"holdSeconds", 0.5},
            {"restSeconds", 3}};
}

Json GateScene(const Json& data = GateData()) {
    Json keys = Json::array();
    // Each key is named after its digit, which is how GateTest::Tap finds it, and passes the same
    // digit to the gate.
    for (int d = 0; d <= 9; ++d)
        keys.push_back(Obj(std::to_string(d), {{{"type", "Image"}}, ClickButton({Bind("/Gate", "Digit", d)})}));
    keys.push_back(Obj("Back", {{{"type", "Image"}}, ClickButton({Bind("/Gate", "Back")})}));
    // Confirm has no click binding. What counts is how long it is held, so pointer down and
    // pointer up are reported separately.
    keys.push_back(Obj("Confirm",
                       {{{"type", "Image"}},
                        {{"type", "EventTrigger"},
                         {"pointerDown", {Bind("/Gate", "HoldDown")}},
                         {"pointerUp", {Bind("/Gate", "HoldUp")}}}},
                       {Obj("Fill", {{{"type", "Image"}}})}));
    Json rest = Obj("Rest", Json::array(), {Obj("Bar", {{{"type", "Image"}}})});
    rest["active"] = false;
    Json gate = Obj("Gate", {data},
                    {Obj("Panel", Json::array(),
                         {Obj("Question", {{{"type", "Text"}}}), Obj("Answer", {{{"type", "Text"}}}),
                          Obj("Pad", Json::array(), keys), rest,
                          Obj("Close", {{{"type", "Image"}}, ClickButton({Bind("/Gate", "Close")})})})});
    gate["children"][0]["active"] = false;
    // The click goes to Ask, and MoreBtnClickFun hangs on onPassed. Bound to the click directly,
    // it would run without the question.
    Json more =
        Obj("More", {{{"type", "Image"}},
                     ClickButton({Bind("/More", "Ask")}),
                     {{"type", "MoreGamesManager"}},
                     {{"type", "GatedButton"}, {"gate", "/Gate"}, {"onPassed", {Bind("/More", "MoreBtnClickFun")}}}});
    Json sw =
        Obj("Switch", {{{"type", "Toggle"}}, {{"type", "GatedButton"}, {"gate", "/Gate"}, {"toggle", "/Switch"}}});
    return Json::array({gate, more, sw});
}

class GateTest : public MenusTest {
protected:
    GateTest() {
        WriteScene("Home", GateScene());
        Open("Home");
    }
    ParentsGate& Gate() { return Get<ParentsGate>("Gate"); }
    void Tap(int digit) { Get<Button>("Gate/Panel/Pad/" + std::to_string(digit)).Press(); }
    void Answer(int n) {
        for (char c : std::to_string(n)) Tap(c - '0');
    }
    /// As many digits as the answer has, starting with a digit that it does not.
    void AnswerWrong() {
        // Read once, before the taps. For 342 the first digit becomes 4 and 444 is typed; for 950
        // the 9 wraps to 0 and 000 is typed. The first place always differs, so the entry cannot
        // be right by chance.
        const std::string want = std::to_string(Gate().Expected());
        for (std::size_t i = 0; i < want.size(); ++i) Tap((want[0] - '0' + 1) % 10);
    }
    /// The confirm key held for `seconds` and let go.
    void Hold(float seconds = 0.6f) {
        // Calls the gate's handlers directly, not through the EventTrigger. The default of 0.6 s
        // outlasts the scene's 0.5 s, so it sends what was typed.
        Gate().HoldDown();
        Seconds(seconds);
        Gate().HoldUp();
        Frames(1, kDt);
    }
    std::string Shown() { return Get<Text>("Gate/Panel/Answer").text; }
    const std::vector<std::string>& Opened() { return Recorded(engine).openedUrls; }
};

TEST_F(GateTest, OnlyARightAnswerHeldOnTheConfirmKeyOpensTheEncodedAddress) {
    Get<Button>("More").Press();
    ASSERT_TRUE(Gate().IsOpen());
    const int sum = Gate().Expected();
    EXPECT_GE(sum, 100) << "three digits to type, always";
    EXPECT_LE(sum, 999);
    EXPECT_THAT(Get<Text>("Gate/Panel/Question").text, ::testing::HasSubstr(" plus "));
    EXPECT_EQ(Shown(), "___");
    AnswerWrong();
    Hold();
    EXPECT_TRUE(Opened().empty()) << "a wrong answer opens nothing";
    EXPECT_TRUE(Gate().IsOpen()) << "and asks again";
    EXPECT_EQ(Shown(), "___");
    // Expected() is read again, because the gate has asked anew since sum was taken.
    Answer(Gate().Expected());
    EXPECT_TRUE(Gate().IsOpen()) << "typing alone sends nothing";
    // Letting go early drops the hold but not the digits: the longer hold below succeeds without
    // typing them again.
    Hold(0.4f);
    EXPECT_TRUE(Opened().empty()) << "nor does a hold shorter than the scene's holdSeconds";
    EXPECT_EQ(Get<Image>("Gate/Panel/Pad/Confirm/Fill").fillAmount, 0.0f) << "a let-go empties the bar";
    Gate().HoldDown();
    // Half of the 0.5 s fills half the bar. The tolerance of 0.05 stands for 0.025 s of frame
    // rounding.
    Seconds(0.25f);
    EXPECT_NEAR(Get<Image>("Gate/Panel/Pad/Confirm/Fill").fillAmount, 0.5f, 0.05f);
    // That makes 0.55 s, so the gate passes while the key is still down. The HoldUp that follows
    // must not send a second time.
    Seconds(0.3f);
    EXPECT_FALSE(Gate().IsOpen());
    EXPECT_THAT(Opened(), ::testing::ElementsAre("https://play.google.com/store/apps/developer?id=Zintaro%20games"));
    Gate().HoldUp();
    EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(GateTest, TheQuestionIsWrittenInWordsAndNewEachTime) {
    std::set<std::string> questions;
    for (int i = 0; i < 12; ++i) {
        Get<Button>("More").Press();
        const std::string q = Get<Text>("Gate/Panel/Question").text;
        EXPECT_EQ(q.find_first_of("0123456789"), std::string::npos) << q;
        questions.insert(q);
        Get<Button>("Gate/Panel/Close").Press();
    }
    // Twelve rounds need just four different questions, which leaves room for repeats.
    EXPECT_GT(questions.size(), 3u);
    EXPECT_TRUE(Opened().empty()) << "the way out opens nothing";
    EXPECT_EQ(ParentsGate::Words(17), "seventeen");
}

TEST_F(GateTest, KeysAfterTheWayOutDoNothing) {
    Get<Button>("More").Press();
    const int sum = Gate().Expected();
    Answer(sum);
    // Closing interrupts a hold that would have sent the right answer. Neither that hold, given
    // 0.6 s to run out, nor a full second try on the closed gate may open the address.
    Gate().HoldDown();
    Get<Button>("Gate/Panel/Close").Press();
    Seconds(0.6f);
    Answer(sum);
    Hold();
    EXPECT_TRUE(Opened().empty());
}

TEST_F(GateTest, TheGateGuardsASwitchTheSameWay) {
    Toggle& sw = Get<Toggle>("Switch");
    ASSERT_TRUE(sw.IsOn());
    // Called directly, as the Switch object has no click binding. After the wrong answer the gate
    // is still asking, so the right one follows without another Ask.
    Get<GatedButton>("Switch").Ask();
    AnswerWrong();
    Hold();
    EXPECT_TRUE(sw.IsOn());
    Answer(Gate().Expected());
    Hold();
    EXPECT_FALSE(sw.IsOn());
    EXPECT_TRUE(Opened().empty()) << "the switch's gate passes only the switch";
}

TEST_F(GateTest, TwoWrongAnswersRestForTheScenesRestSecondsWhateverTheTimeScale) {
    // The holds must run on real time as well, or with a scale of 0 no answer would ever be sent.
    engine.SetTimeScale(0);  // the rest runs on real time
    Get<Button>("More").Press();
    AnswerWrong();
    Hold();
    AnswerWrong();
    Hold();
    ASSERT_TRUE(Gate().Resting());
    EXPECT_FALSE(At("Gate/Panel/Pad").ActiveSelf());
    EXPECT_TRUE(At("Gate/Panel/Rest").ActiveSelf());
    EXPECT_EQ(Shown(), "");
    // The right digits are used on purpose: a wrong answer would open nothing even if the keys
    // still worked.
    Answer(Gate().Expected());
    Hold();
    EXPECT_TRUE(Opened().empty()) << "keys do nothing during the rest";
    // The second hold had 0.1 s left when the rest began, the hold during the rest took 0.6 s, and
    // this adds 2.1 s: 2.8 s plus a few frames. The next 0.3 s passes the 3 s.
    Seconds(2.1f);  // 2.85 s since the rest began
    EXPECT_TRUE(Gate().Resting());
    Seconds(0.3f);
    EXPECT_FALSE(Gate().Resting());
    EXPECT_TRUE(At("Gate/Panel/Pad").ActiveSelf());
    EXPECT_FALSE(At("Gate/Panel/Rest").ActiveSelf());
    Answer(Gate().Expected());
    Hold();
    EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(GateTest, TheLoaderNamesWhatTheGateLacks) {
    const struct {
        const char* field;
        Json value;  // null: left out
        const char* problem;
    } cases[] = {{"Pad", nullptr, "Pad is not set"},
                 {"Hold", nullptr, "Hold is not set"},
                 {"Rest", nullptr, "Rest is not set"},
                 {"holdSeconds", 0, "holdSeconds must lie in (0, 10]"},
                 {"holdSeconds", 11, "holdSeconds must lie in (0, 10]"},
                 {"restSeconds", -1, "restSeconds must lie in [0, 600]"}};
    // Each case spoils one field of valid data, so exactly one problem is expected; a second would
    // mean that one fault trips another check too.
    for (const auto& c : cases) {
        Json data = GateData();
        if (c.value.is_null())
            data.erase(c.field);
        else
            data[c.field] = c.value;
        const auto problems = Problems(GateScene(data));
        ASSERT_EQ(problems.size(), 1u) << c.field << ": " << ::testing::PrintToString(problems);
        EXPECT_THAT(problems[0], ::testing::HasSubstr(c.problem)) << c.field;
    }
    Json data = GateData();
    data.erase("RestBar");
    EXPECT_TRUE(Problems(GateScene(data)).empty()) << "the rest's bar may be left out";
}

}  // namespace
}  // namespace fs::game::testing

namespace fs::game::testing {
namespace {

// Every slider of the game's own scene data moves: one that looked like a slider but took no
// finger (the settings popup's volume gauges did) is either made to move or goes.
TEST(EverySlider, ThatAChildSeesMovesAndDoesSomething) {
    namespace sfs = std::filesystem;
    std::vector<std::string> gauges;
    std::size_t sliders = 0;
    // A std::function, so that the lambda can call itself. The flag is passed by value: a
    // CanvasGroup that clears it affects its own object and those below, while siblings keep what
    // their parent had.
    const std::function<void(const nlohmann::json&, const std::string&, bool)> walk =
        [&](const nlohmann::json& o, const std::string& where, bool interactable) {
            if (!o.is_object()) return;
            bool slider = false, bound = false;
            // All components are read before the verdict below, so a CanvasGroup listed after the
            // Slider still counts.
            for (const auto& c : o.value("components", nlohmann::json::array())) {
                if (!c.is_object()) continue;
                if (c.value("type", "") == "CanvasGroup" && !c.value("interactable", true)) interactable = false;
                if (c.value("type", "") == "Slider") {
                    slider = true;
                    bound = c.contains("onValueChanged") && !c["onValueChanged"].empty();
                }
            }
            const std::string path = where + "/" + o.value("name", "?");
            if (slider) {
                ++sliders;
                if (!interactable || !bound) gauges.push_back(path);
            }
            for (const auto& child : o.value("children", nlohmann::json::array())) walk(child, path, interactable);
        };
    for (const char* folder : {"/assets/scenes", "/assets/resources"})
        for (const auto& entry : sfs::recursive_directory_iterator(std::string(FS_SOURCE_DIR) + folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // The last argument turns exceptions off: text that is not JSON gives a discarded
            // value, and the file is passed over.
            const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
            if (data.is_discarded() || !data.is_object()) continue;
            // Two shapes of file are walked: one with a list under "objects", and one whose root
            // is itself an object with components or children.
            for (const auto& o : data.value("objects", nlohmann::json::array()))
                walk(o, entry.path().filename().string(), true);
            if (data.contains("components") || data.contains("children"))
                walk(data, entry.path().filename().string(), true);
        }
    // Without this floor the test would also pass if the walk found no slider at all.
    EXPECT_GE(sliders, 2u) << "the Menu's volume panel has two";
    EXPECT_TRUE(gauges.empty()) << ::testing::PrintToString(gauges);
}

}  // namespace
}  // namespace fs::game::testing
