// What the engine says is due, and frames left out while nothing is: a back end that stops its
// frames on a still picture must play the same game as one that runs every frame.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/scene/components.h"

namespace fs::testing {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

/// Notes the game clock at each step of its timed work.
class Clockwork : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    std::vector<std::string> steps;
    std::vector<double> at;  // game clock of each step
    void Mark() { Note("call"); }
    void Note(const std::string& what) {
        steps.push_back(what);
        at.push_back(Engine::Current().GameClock());
    }
    BOOST_DESCRIBE_CLASS(Clockwork, (Behaviour), (Mark), (), ())
};

Sequence timed(Clockwork& c) {
    co_await WaitSeconds{1.0f};
    c.Note("one second");
    co_await WaitRealSeconds{0.5f};
    c.Note("half a real second later");
    co_await WaitSeconds{2.0f};
    c.Note("two more");
}

std::shared_ptr<AudioClip> clip(float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = "clip";
    c->length = length;
    return c;
}

class CalmTest : public EngineTest {
protected:
    CalmTest() { RegisterType<Clockwork>("Clockwork"); }
    Clockwork& Make() { return engine.CreateObject("Clock").AddComponent<Clockwork>(); }
};

TEST_F(CalmTest, NextDueNamesTheSoonestTimedThing) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Clockwork&)> arrange;
        double due;
    };
    const std::vector<Case> cases{
        {"nothing", [](Engine&, Clockwork&) {}, kNever},
        {"a delayed call", [](Engine&, Clockwork& c) { c.Invoke("Mark", 2); }, 2},
        {"a delayed call at half speed",
         [](Engine& e, Clockwork& c) {
             c.Invoke("Mark", 2);
             e.SetTimeScale(0.5f);
         },
         4},
        {"a repeating call and a sooner one",
         [](Engine&, Clockwork& c) {
             c.InvokeRepeating("Mark", 3, 1);
             c.Invoke("Mark", 1.5f);
         },
         1.5},
        {"a cancelled call",
         [](Engine&, Clockwork& c) {
             c.Invoke("Mark", 1);
             c.CancelInvoke("Mark");
         },
         kNever},
        {"a sequence's wait", [](Engine&, Clockwork& c) { c.StartSequence(timed(c)); }, 1},
        {"a game-time wait with the game stopped",
         [](Engine& e, Clockwork& c) {
             c.StartSequence(timed(c));
             e.SetTimeScale(0);
         },
         kNever},
        {"a sequence waiting a frame",
         [](Engine&, Clockwork& c) { c.StartSequence([](Clockwork&) -> Sequence { co_await NextFrame{}; }(c)); }, 0},
        {"a one-shot sound",
         [](Engine&, Clockwork& c) { c.Owner().AddComponent<AudioSource>().PlayOneShot(clip(0.75f)); }, 0.75},
        {"a clip that ends",
         [](Engine&, Clockwork& c) {
             auto& s = c.Owner().AddComponent<AudioSource>();
             s.clip = clip(1.25f);
             s.Play();
         },
         1.25},
        {"a looping clip",
         [](Engine&, Clockwork& c) {
             auto& s = c.Owner().AddComponent<AudioSource>();
             s.clip = clip(1.25f);
             s.loop = true;
             s.Play();
         },
         kNever},
        {"an animation playing",
         [](Engine&, Clockwork& c) {
             auto& a = c.Owner().AddComponent<Animator>();
             a.states["Go"] = {0.5f, false, {}};
             a.Play("Go");
         },
         0},
        {"an animation played to its end",
         [](Engine& e, Clockwork& c) {
             auto& a = c.Owner().AddComponent<Animator>();
             a.states["Go"] = {0.5f, false, {}};
             a.Play("Go");
             e.Step(0.6f);
         },
         kNever},
        {"a looping animation",
         [](Engine& e, Clockwork& c) {
             auto& a = c.Owner().AddComponent<Animator>();
             a.states["Round"] = {0.5f, true, {}};
             a.Play("Round");
             e.Step(0.6f);
         },
         0},
        {"a fade", [](Engine&, Clockwork& c) { c.Owner().AddComponent<Image>().CrossFadeAlpha(0, 1, false); }, 0},
        {"a held pointer",
         [](Engine& e, Clockwork&) {
             e.Input().PointerDown({10, 10});
             e.Step(0);
         },
         0},
        {"a quit asked for", [](Engine& e, Clockwork&) { e.Services().Quit(); }, 0},
        {"queued input",
         [](Engine& e, Clockwork&) {
             e.Input().PointerMove({10, 10});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e{std::make_unique<RecordingServices>()};
        Clockwork& clock = e.CreateObject("Clock").AddComponent<Clockwork>();
        e.Step(0);  // the behaviour's Start is behind it
        c.arrange(e, clock);
        if (std::isinf(c.due))
            EXPECT_TRUE(std::isinf(e.NextDue())) << e.NextDue();
        else
            EXPECT_NEAR(e.NextDue(), c.due, 1e-5);
    }
}

TEST_F(CalmTest, ABehaviourYetToStartIsDueAtOnceOneOnAnInactiveObjectIsNot) {
    Clockwork& c = Make();
    EXPECT_EQ(engine.NextDue(), 0) << "its Start comes on the next frame";
    engine.Step(0);
    EXPECT_TRUE(std::isinf(engine.NextDue()));
    SceneObject& off = engine.CreateObject("Off");
    off.SetActive(false);
    off.AddComponent<Clockwork>();
    EXPECT_TRUE(std::isinf(engine.NextDue())) << "it starts when its object is shown, which a frame brings";
    c.Invoke("Mark", 0.25f);
    EXPECT_NEAR(engine.NextDue(), 0.25, 1e-6);
}

// The page's way: after a frame, while nothing is due soon, sleep until a frame before it and
// wake (`late` seconds after the due time, as a busy browser does); the clocks catch up with
// what was left out, never past what was due, and one ordinary frame follows.
struct Play {
    std::vector<std::string> steps;
    std::vector<double> at;
    long long frames = 0;
};

Play play(Engine& engine, Clockwork& c, bool calm, double late, double seconds) {
    const float dt = 1.0f / 60;
    // Until a game time: a late wake-up is a stall, which the game does not catch up on.
    while (engine.GameClock() < seconds) {
        engine.Step(dt);
        if (!calm) continue;
        const double due = engine.NextDue();
        if (due < 0.05) continue;
        const double elapsed = std::isinf(due) ? seconds - engine.GameClock() + dt : due + late;
        const double skipped = engine.SkipIdle(std::min(elapsed, due) - dt);
        EXPECT_LE(skipped, due + 1e-9) << "never past what was due";
    }
    return {c.steps, c.at, engine.FrameCount()};
}

TEST_F(CalmTest, FramesLeftOutPlayTheSameTimedWorkAtTheSameGameTimes) {
    for (const double late : {0.0, 0.004, 0.3}) {
        SCOPED_TRACE("woken " + std::to_string(late) + " s late");
        const auto run = [&](bool calm) {
            Engine e{std::make_unique<RecordingServices>()};
            Clockwork& c = e.CreateObject("Clock").AddComponent<Clockwork>();
            c.StartSequence(timed(c));
            c.Invoke("Mark", 0.8f);
            c.InvokeRepeating("Mark", 5, 1.5f);
            auto& sound = c.Owner().AddComponent<AudioSource>();
            sound.clip = clip(2);
            sound.loop = true;
            sound.Play();
            Play p = play(e, c, calm, late, 10);
            EXPECT_TRUE(sound.IsPlaying());
            // The looping sound counted the time left out: it is where the real clock says.
            const double lag = std::fmod(e.RealClock() - sound.Time() + 1, 2.0) - 1;
            EXPECT_NEAR(lag, 0, 1e-3) << sound.Time() << " at " << e.RealClock();
            return p;
        };
        const Play every = run(false);
        const Play calm = run(true);
        EXPECT_EQ(calm.steps, every.steps);
        ASSERT_EQ(calm.at.size(), every.at.size());
        for (std::size_t i = 0; i < calm.at.size(); ++i)
            EXPECT_NEAR(calm.at[i], every.at[i], 1.0 / 60 + 1e-4) << calm.steps[i] << ": within a frame";
        EXPECT_LT(calm.frames * 10, every.frames) << "most frames were left out";
    }
}

TEST_F(CalmTest, TheFrameAfterASleepIsAnOrdinaryOne) {
    // A sleep far past what was due (a busy tab) skips only up to it: what the due work starts
    // gets an ordinary frame, not the whole stretch at once.
    Clockwork& c = Make();
    engine.Step(1.0f / 60);
    c.Invoke("Mark", 2);
    EXPECT_NEAR(engine.SkipIdle(30), 2, 1e-5);
    EXPECT_TRUE(c.steps.empty()) << "skipping runs nothing";
    EXPECT_EQ(engine.SkipIdle(1), 0) << "nothing more to skip: the call is due";
    const long long frames = engine.FrameCount();
    engine.Step(1.0f / 60);
    EXPECT_EQ(c.steps, std::vector<std::string>{"call"});
    EXPECT_EQ(engine.FrameCount(), frames + 1);
    EXPECT_NEAR(engine.GameClock(), 2 + 2.0 / 60, 1e-5);
}

TEST_F(CalmTest, NothingIsSkippedWhileSomethingNeedsEveryFrame) {
    Clockwork& c = Make();
    engine.Step(0);
    c.Owner().AddComponent<Image>().CrossFadeAlpha(0, 1, false);
    const double clock = engine.GameClock();
    EXPECT_EQ(engine.SkipIdle(5), 0);
    EXPECT_EQ(engine.GameClock(), clock);
}

}  // namespace
}  // namespace fs::testing
