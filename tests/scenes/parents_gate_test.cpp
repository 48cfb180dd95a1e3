// The parents' gate on the game's own Home scene, played through the pointer at screen points:
// children's random taps never open the store page, a parent gets through at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>

#include "platform/headless/recording_services.h"
#include "scene_fixture.h"
#include "support/more_games.h"

namespace fs::game::testing {
namespace {

using ::testing::ElementsAre;

constexpr const char* kStorePage = "https://play.google.com/store/apps/developer?id=Zintaro%20games";
constexpr const char* kPanel = "Settings/Gate/Panel";

/// Home in an engine of its own, at a phone's screen size, played by one pointer.
class Home : public ScenePlayer {
public:
    Home(const Json& scene, std::uint32_t seed) {
        engine.SetScreenSize({1280, 720});
        engine.Seed(seed);
        BuiltScene built = engine.Loader().Build(scene.dump(), "Home.json", "Home");
        if (!built) throw std::runtime_error(built.errors.empty() ? "Home did not load" : built.errors.front());
        engine.AddScene(std::move(built.scene), false);
        Frames(30);  // started, and the settings popup has found its audio manager
    }

    bool Active(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
    std::string TextOf(const std::string& path) { return Obj(path).GetComponent<Text>()->text; }
    ParentsGate& Gate() { return *Obj("Settings/Gate").GetComponent<ParentsGate>(); }
    Vec2 ScreenOf(const std::string& path) {
        const Vec3 s = MainCamera(engine)->WorldToScreenPoint(Obj(path).Position());
        return {s.x, s.y};
    }
    /// A press at a screen point held for `frames` frames, then the release and one frame.
    void Tap(Vec2 at, int frames = 1) {
        engine.Input().PointerDown(at);
        Frames(frames);
        engine.Input().PointerUp(at);
        Frames(1);
    }
    void Tap(const std::string& path, int frames = 1) { Tap(ScreenOf(path), frames); }
    void Key(const std::string& key, int frames = 1) { Tap(std::string(kPanel) + "/Pad/" + key, frames); }
    void Type(const std::string& digits) {
        for (char d : digits) Key(std::string(1, d));
    }
    /// The confirm key held for `seconds`.
    void HoldConfirm(float seconds) { Key("Confirm", static_cast<int>(seconds / kDt + 0.5f)); }
    const std::vector<std::string>& Opened() { return Recorded(engine).openedUrls; }
    Vec2 ScreenSize() const { return engine.ScreenSize(); }
};

/// A number written in words ("three hundred and forty-two"), as a parent reads it; -1 for a
/// word that is no number.
int NumberOf(const std::string& words) {
    static const std::map<std::string, int> kValues = {
        {"zero", 0},      {"one", 1},       {"two", 2},       {"three", 3},    {"four", 4},     {"five", 5},
        {"six", 6},       {"seven", 7},     {"eight", 8},     {"nine", 9},     {"ten", 10},     {"eleven", 11},
        {"twelve", 12},   {"thirteen", 13}, {"fourteen", 14}, {"fifteen", 15}, {"sixteen", 16}, {"seventeen", 17},
        {"eighteen", 18}, {"nineteen", 19}, {"twenty", 20},   {"thirty", 30},  {"forty", 40},   {"fifty", 50},
        {"sixty", 60},    {"seventy", 70},  {"eighty", 80},   {"ninety", 90}};
    std::string spaced = words;
    for (char& c : spaced)
        if (c == '-') c = ' ';
    std::istringstream in(spaced);
    int n = 0;
    bool any = false;
    for (std::string w; in >> w;) {
        if (w == "and") continue;
        if (w == "hundred") {
            n *= 100;
        } else if (auto it = kValues.find(w); it != kValues.end()) {
            n += it->second;
        } else {
            return -1;
        }
        any = true;
    }
    return any ? n : -1;
}

/// The sum the gate's question asks for, worked out from its words.
int AnswerTo(const std::string& question) {
    const std::string lead = "For grown-ups: what is ", plus = " plus ";
    const auto p = question.find(plus);
    if (question.rfind(lead, 0) != 0 || p == std::string::npos || question.back() != '?') return -1;
    const int a = NumberOf(question.substr(lead.size(), p - lead.size()));
    const int b = NumberOf(question.substr(p + plus.size(), question.size() - 1 - p - plus.size()));
    return a < 0 || b < 0 ? -1 : a + b;
}

/// What a child's mashing did.
struct Mashing {
    int opened = 0;   // store pages opened
    int reopens = 0;  // times the gate was shut and the child found the button again
};

/// `taps` random taps anywhere on the screen, from the more-games button; whenever the gate is
/// shut, the next tap is the button again, so that every random tap lands while the gate asks.
/// Most taps are quick, one in eight a long press of up to 2.5 s.
Mashing Mash(const Json& scene, std::uint32_t child, int taps) {
    Home home(scene, child);
    std::mt19937 rng(child);
    std::uniform_real_distribution<float> x(0, home.ScreenSize().x), y(0, home.ScreenSize().y);
    std::uniform_int_distribution<int> quick(1, 12), press(13, 150), kind(0, 7);
    Mashing m;
    home.Tap("Canvas/MoreGames");
    for (int i = 0; i < taps; ++i) {
        if (!home.Gate().IsOpen()) {
            home.Tap("Canvas/MoreGames");
            ++m.reopens;
        }
        const Vec2 at{x(rng), y(rng)};
        home.Tap(at, kind(rng) == 0 ? press(rng) : quick(rng));
    }
    m.opened = static_cast<int>(home.Opened().size());
    return m;
}

/// The debug log, the preferences and the game's types of the scene tests; each child or parent
/// plays a Home of their own.
class ParentsGatePlay : public SceneTest {
protected:
    const Json home = SceneData("Home");
};

TEST_F(ParentsGatePlay, TwentyChildrenMashingFifteenHundredTapsEachNeverOpenTheStorePage) {
    int opened = 0, reopens = 0;
    for (std::uint32_t child = 1; child <= 20; ++child) {
        const Mashing m = Mash(home, child, 1500);
        opened += m.opened;
        reopens += m.reopens;
    }
    EXPECT_EQ(opened, 0);
    // The mashing reached everything the gate has: its way out, its keys, answers sent by long
    // presses on the confirm key, and rests.
    const auto wrong = DebugLog::Count("Parents' gate: a wrong answer");
    const auto rests = DebugLog::Count("Parents' gate: two wrong answers, a rest of 10 s");
    EXPECT_GT(reopens, 20);
    EXPECT_GT(wrong, 20u);
    EXPECT_GT(rests, 5u);
    std::printf("20 children: %zu wrong answers sent, %zu rests, %d reopenings, %d store pages opened\n", wrong, rests,
                reopens, opened);
}

TEST_F(ParentsGatePlay, AParentReadsTypesAndHoldsAndTheStorePageOpensAtOnce) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        Home h(home, seed);
        h.Tap("Canvas/MoreGames");
        ASSERT_TRUE(h.Active(kPanel)) << seed;
        const int sum = AnswerTo(h.TextOf(std::string(kPanel) + "/Question"));
        ASSERT_GE(sum, 100) << h.TextOf(std::string(kPanel) + "/Question");
        ASSERT_LE(sum, 999) << h.TextOf(std::string(kPanel) + "/Question");
        EXPECT_EQ(h.TextOf(std::string(kPanel) + "/Answer"), "___");
        h.Type(std::to_string(sum));
        EXPECT_EQ(h.TextOf(std::string(kPanel) + "/Answer"), std::to_string(sum));
        // A tap on the confirm key, or a hold let go too soon, sends nothing.
        h.Key("Confirm");
        h.HoldConfirm(1.0f);
        EXPECT_TRUE(h.Opened().empty()) << seed;
        EXPECT_TRUE(h.Active(kPanel)) << seed;
        EXPECT_EQ(h.TextOf(std::string(kPanel) + "/Answer"), std::to_string(sum)) << "the answer stays typed";
        h.HoldConfirm(1.6f);
        EXPECT_FALSE(h.Active(kPanel)) << seed;
        EXPECT_THAT(h.Opened(), ElementsAre(kStorePage)) << seed;
    }
    EXPECT_EQ(DebugLog::Count("Parents' gate: a wrong answer"), 0u);
}

TEST_F(ParentsGatePlay, DigitsGoInOrderAndTheBackKeyTakesTheLastAway) {
    const struct {
        const char* keys;  // digits, and B for the back key
        const char* shown;
    } cases[] = {{"", "___"},    {"4", "4__"},    {"42", "42_"},  {"421", "421"},    {"4217", "421"},
                 {"42B", "4__"}, {"42B7", "47_"}, {"BB3", "3__"}, {"123BBB", "___"}, {"123BBB987", "987"}};
    Home h(home, 1);
    for (const auto& c : cases) {
        h.Tap("Canvas/MoreGames");
        for (const char* k = c.keys; *k; ++k) h.Key(*k == 'B' ? "Back" : std::string(1, *k));
        EXPECT_EQ(h.TextOf(std::string(kPanel) + "/Answer"), c.shown) << c.keys;
        h.Tap(std::string(kPanel) + "/Close");
        EXPECT_FALSE(h.Active(kPanel)) << c.keys;
    }
    EXPECT_TRUE(h.Opened().empty());
}

TEST_F(ParentsGatePlay, TwoWrongAnswersGiveARestThatShuttingTheGateDoesNotEndAndThenItWorksAgain) {
    Home h(home, 3);
    const std::string panel = kPanel;
    auto wrong = [&] {
        const int sum = AnswerTo(h.TextOf(panel + "/Question"));
        h.Type(std::to_string(sum == 999 ? 998 : sum + 1));
        h.HoldConfirm(1.6f);
    };
    h.Tap("Canvas/MoreGames");
    wrong();
    EXPECT_TRUE(h.Active(panel + "/Pad")) << "one wrong answer: another question at once";
    EXPECT_EQ(h.TextOf(panel + "/Answer"), "___");
    wrong();
    ASSERT_TRUE(h.Active(panel + "/Rest"));
    EXPECT_FALSE(h.Active(panel + "/Pad"));
    EXPECT_EQ(DebugLog::Count("Parents' gate: two wrong answers, a rest of 10 s"), 1u);
    const Image& bar = *h.Obj(panel + "/Rest/Bar/Fill").GetComponent<Image>();
    EXPECT_NEAR(bar.fillAmount, 1.0f, 0.02f);

    // During the rest, taps where the keys were and a long press where the confirm key was do
    // nothing; shutting and opening the gate again shows the rest.
    h.Wait(4);
    EXPECT_NEAR(bar.fillAmount, 0.6f, 0.02f) << "the bar drains with the rest";
    h.Tap(h.ScreenOf(panel + "/Pad/1"));
    h.Tap(h.ScreenOf(panel + "/Pad/Confirm"), 120);
    h.Tap(panel + "/Close");
    h.Tap("Canvas/MoreGames");
    EXPECT_TRUE(h.Active(panel + "/Rest"));
    EXPECT_FALSE(h.Active(panel + "/Pad"));
    EXPECT_TRUE(h.Opened().empty());

    // After 10 s in all, a new question; the right answer passes.
    h.Wait(3);
    EXPECT_TRUE(h.Active(panel + "/Rest"));
    h.Wait(1.2f);
    ASSERT_TRUE(h.Active(panel + "/Pad"));
    EXPECT_FALSE(h.Active(panel + "/Rest"));
    EXPECT_EQ(h.TextOf(panel + "/Answer"), "___");
    const int sum = AnswerTo(h.TextOf(panel + "/Question"));
    ASSERT_GT(sum, 0) << h.TextOf(panel + "/Question");
    h.Type(std::to_string(sum));
    h.HoldConfirm(1.6f);
    EXPECT_THAT(h.Opened(), ElementsAre(kStorePage));
}

TEST_F(ParentsGatePlay, AfterARestOneWrongAnswerAsksAgainAndTheNextRestTakesTwo) {
    Home h(home, 4);
    const std::string panel = kPanel;
    auto wrong = [&] {
        h.Type("000");
        h.HoldConfirm(1.6f);
    };
    h.Tap("Canvas/MoreGames");
    wrong();
    wrong();
    ASSERT_TRUE(h.Active(panel + "/Rest"));
    h.Wait(10.2f);
    wrong();
    EXPECT_TRUE(h.Active(panel + "/Pad")) << "the rest counted the wrong answers afresh";
    wrong();
    EXPECT_TRUE(h.Active(panel + "/Rest"));
    EXPECT_EQ(DebugLog::Count("Parents' gate: two wrong answers, a rest of 10 s"), 2u);
    EXPECT_EQ(DebugLog::Count("Parents' gate: a wrong answer"), 4u);
    EXPECT_TRUE(h.Opened().empty());
}

TEST(ParentsGateWords, NumbersAreWrittenAsAParentReadsThem) {
    const struct {
        int n;
        const char* words;
    } cases[] = {{0, "zero"},
                 {7, "seven"},
                 {17, "seventeen"},
                 {20, "twenty"},
                 {42, "forty-two"},
                 {100, "one hundred"},
                 {110, "one hundred and ten"},
                 {305, "three hundred and five"},
                 {819, "eight hundred and nineteen"},
                 {999, "nine hundred and ninety-nine"},
                 {1000, "1000"},
                 {-1, "-1"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParentsGate::Words(c.n), c.words) << c.n;
        if (c.n >= 0 && c.n < 1000) {
            EXPECT_EQ(NumberOf(ParentsGate::Words(c.n)), c.n) << c.n;
        }
    }
}

}  // namespace
}  // namespace fs::game::testing
