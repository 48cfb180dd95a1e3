/*
 * Drives the tween system through a real engine and compares object positions, scales, message
 * notes and tween counts with values worked out by hand. Apart from the curve tests and the
 * threaded one at the end, the tests share a fixture: it owns an engine, one object to be tweened
 * and a probe on a second object that receives the messages. A test starts tweens from a request,
 * advances time by stepping the engine with chosen frame times, then reads the object and the
 * probe's notes. The order matters throughout, because a tween takes its start value at the call
 * to Start and changes its object during later steps.
 */
#include "platform/tween/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/log.h"
#include "platform/data/registration.h"
#include "platform/engine/engine.h"
#include "platform/scene/mover.h"

namespace fs {
namespace {

using ::testing::ElementsAre;

/// Receives tween messages and notes them, with what it saw of its object at the time.
class TweenProbe : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    struct Note {
        std::string what;
        // Filled by OnDoneWith alone; for the other handlers it stays empty, which lets a test
        // check that no argument came along.
        std::optional<int> intArg;
        std::optional<float> floatArg;
        // Taken while the handler runs, so it shows whether the tween had already written its new
        // value when the message went out. Keeps its default if watched refers to nothing.
        Vec3 position;
        Vec3 scale;
    };
    // In order of arrival; tests rely on this to check that updates come before the completion.
    std::vector<Note> notes;
    Ref<SceneObject> watched;                       // whose position and scale go into each note
    std::function<void(const std::string&)> react;  // what a handler does besides noting

    void OnDone() { Add({"OnDone"}); }
    void OnDoneWith(int n) { Add({"OnDoneWith", n}); }
    void OnValue(float v) { Add({"OnValue", std::nullopt, v}); }
    void OnStep() { Add({"OnStep"}); }

    // Adds up the comparisons as 0 or 1. When called from react, the message being handled is
    // already counted, since Add stores the note first.
    int CountOf(const std::string& what) const {
        int n = 0;
        for (const auto& note : notes) n += note.what == what;
        return n;
    }

    // The handlers are described under the same names that the tests put into their messages as
    // strings. Renaming one here means changing those strings too, or the messages will find no
    // receiver and be dropped without a log line.
    BOOST_DESCRIBE_CLASS(TweenProbe, (Behaviour), (OnDone, OnDoneWith, OnValue, OnStep), (), ())

private:
    // Fills in the snapshot, stores the note, and calls react last. A handler that stops or starts
    // tweens therefore can't alter what its own note recorded. React gets the name from the local
    // parameter and not from the vector, so it stays valid even if notes is cleared or grows
    // meanwhile.
    void Add(Note note) {
        if (SceneObject* o = watched.Get()) note.position = o->Position(), note.scale = o->LocalScale();
        notes.push_back(note);
        if (react) react(note.what);
    }
};

class TweenTest : public ::testing::Test {
protected:
    // Clears the log so that tests expecting no lines see just their own. The probe sits on an
    // object of its own: destroying obj, or stopping its tweens, leaves the receiver alive to show
    // which messages still arrive.
    TweenTest() {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        RegisterType<TweenProbe>("TweenProbe");
        obj = &engine.CreateObject("Obj");
        probe = &engine.CreateObject("Script").AddComponent<TweenProbe>();
        probe->watched = obj;
    }

    // Advances n * dt seconds of game time while the time scale is 1.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // Addresses the message to the object that carries the probe, with the handler given by name.
    // Without arg the message carries no integer.
    TweenMessage To(std::string name, std::optional<int> arg = std::nullopt) {
        return {&probe->Owner(), std::move(name), arg};
    }

    Engine engine;
    // Plain pointers to things the engine holds: a test that destroys obj must not use it
    // afterwards.
    SceneObject* obj = nullptr;
    TweenProbe* probe = nullptr;
};

// Compares the components one by one with an absolute tolerance. Exact arrivals are checked with
// EXPECT_EQ instead.
void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// ---- Curves ---------------------------------------------------------------------------

TEST(TweenEase, CurvesHitTheirMarks) {
    struct Case {
        Ease ease;
        float v;
        float want;
        float tolerance;
    } const cases[] = {
        {Ease::Linear, 0, 0, 0},
        {Ease::Linear, 0.25f, 0.25f, 0},
        {Ease::Linear, 1, 1, 0},
        {Ease::Linear, 1.5f, 1, 0},  // clamped
        {Ease::Linear, -1, 0, 0},
        {Ease::Spring, 0, 0, 0},
        {Ease::Spring, 0.5f, 1.0510f, 1e-4f},
        {Ease::Spring, 0.58f, 1.0842f, 1e-4f},
        {Ease::Spring, 0.8f, 0.9724f, 1e-4f},
        {Ease::Spring, 0.9f, 1.0042f, 1e-4f},
        {Ease::Spring, 1, 1, 0},
        {Ease::Spring, 2, 1, 0},
        {Ease::Spring, -0.5f, 0, 0},
    };
    for (const auto& c : cases) {
        const float got = Evaluate(c.ease, c.v);
        // A tolerance of 0 asks for the exact value. The ends of both curves are held to this,
        // because a tween that ends must leave its object on precisely the requested value.
        if (c.tolerance == 0)
            EXPECT_EQ(got, c.want) << "ease " << static_cast<int>(c.ease) << " at " << c.v;
        else
            EXPECT_NEAR(got, c.want, c.tolerance) << "ease " << static_cast<int>(c.ease) << " at " << c.v;
    }
}

// Searches the curve in steps of 0.001 for its highest point and the low that follows, so a change
// of shape between the marks of the table above shows up too.
TEST(TweenEase, SpringPeaksNearFiftyEightHundredthsAndDipsNearEightTenths) {
    // The dip starts at 2, above the curve's peak of about 1.084, so the first sample that
    // qualifies replaces it.
    float peak = 0, peakAt = 0, dip = 2, dipAt = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float v = static_cast<float>(i) / 1000;
        const float f = Evaluate(Ease::Spring, v);
        if (f > peak) peak = f, peakAt = v;
        // Samples up to 0.6 are left out, since the rise from 0 holds lower values than the dip:
        // without the condition the answer would be 0 at v = 0.
        if (v > 0.6f && f < dip) dip = f, dipAt = v;
    }
    EXPECT_NEAR(peak, 1.084f, 1e-3f);
    EXPECT_NEAR(peakAt, 0.58f, 0.01f);
    EXPECT_NEAR(dip, 0.972f, 1e-3f);
    EXPECT_NEAR(dipAt, 0.8f, 0.01f);
}

// ---- Arrival --------------------------------------------------------------------------

TEST_F(TweenTest, LinearMoveArrivesExactlyAtItsDuration) {
    // Frame times that are not exact in binary: the sum misses the duration by rounding.
    struct Case {
        // For each case dt times frames comes to 1 s, the duration, apart from rounding.
        float dt;
        int frames;
        Vec3 from, to;
    } const cases[] = {
        {1.0f / 60, 60, {0.1f, -2.3f, 0}, {1.7f, 0.3f, 5}},
        {0.02f, 50, {-7, 3, 1}, {0.3f, 0.1f, 0.7f}},
        {0.25f, 4, {0, 0, 0}, {4, -8, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        // The cases reuse one object, so it must be put back before Start reads its position.
        obj->SetPosition(c.from);
        Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = c.to, .duration = 1});
        // Half the frames make half the duration: 30 of 60, 25 of 50 or 2 of 4.
        Frames(c.frames / 2, c.dt);
        ExpectNear(obj->Position(), Vec3::Lerp(c.from, c.to, 0.5f), 1e-4f);
        // Stops one frame short of the end: with 60 frames this adds 29 to the 30 already run,
        // which makes 59.
        Frames(c.frames - c.frames / 2 - 1, c.dt);
        EXPECT_NE(obj->Position(), c.to) << "one frame early";
        EXPECT_EQ(Tweens::Count(engine, obj), 1);
        Frames(1, c.dt);
        EXPECT_EQ(obj->Position(), c.to) << "the end value exactly";
        EXPECT_EQ(Tweens::Count(engine, obj), 0) << "a tween without loop ends and is removed";
        // Further frames must not push the object past its end, now that the tween is gone.
        Frames(3, c.dt);
        EXPECT_EQ(obj->Position(), c.to);
    }
}

// The parent's offset and scale make local and world coordinates differ, so mixing them up
// anywhere would give other numbers.
TEST_F(TweenTest, MoveWorksInWorldCoordinatesFromWhereTheObjectIsAtTheCall) {
    auto& parent = engine.CreateObject("Parent");
    parent.SetPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 2});
    obj->SetParent(&parent);
    obj->SetPosition({12, 2, 0});
    Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = {14, 6, 0}, .duration = 1});
    obj->SetPosition({0, 0, 0});  // after the call: the start is already taken
    Frames(1, 0.5f);
    // Half way from (12, 2, 0) to (14, 6, 0). Had the start been read at the first step, after the
    // jump to the origin, this would be (7, 3, 0).
    ExpectNear(obj->Position(), {13, 4, 0});
    Frames(1, 0.5f);
    ExpectNear(obj->Position(), {14, 6, 0});
    // The same place seen from the parent: (14 - 10) / 2 = 2 and 6 / 2 = 3.
    ExpectNear(obj->LocalPosition(), {2, 3, 0});
}

// Going from 0 to 1 makes the scale equal to the curve's own value, so the numbers of the curve
// table can be used directly.
TEST_F(TweenTest, PopUpSpringsPastItsEndAndSettlesOnItExactly) {
    // popUp(obj, 0, 1, 1): scale set to 0 at once, then a spring to 1 over 1 s.
    obj->SetLocalScale({0, 0, 0});
    Tweens::Start({.owner = obj, .kind = TweenKind::Scale, .to = {1, 1, 1}, .duration = 1, .ease = Ease::Spring});
    // Start itself writes nothing to the object; the first change comes with a step.
    EXPECT_EQ(obj->LocalScale(), (Vec3{0, 0, 0}));
    Frames(29, 0.02f);  // 0.58 s
    ExpectNear(obj->LocalScale(), {1.0842f, 1.0842f, 1.0842f}, 1e-3f);
    Frames(11, 0.02f);  // 0.8 s
    ExpectNear(obj->LocalScale(), {0.9724f, 0.9724f, 0.9724f}, 1e-3f);
    Frames(10, 0.02f);  // 1 s
    EXPECT_EQ(obj->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(Tweens::Count(engine), 0);
}

// Even a duration of 0 needs a step: the scale is still 1 after Start, and a frame of a mere 10 ms
// then sets the end value, sends the completion and removes the tween.
TEST_F(TweenTest, ATweenWithNoDurationEndsOnTheNextFrame) {
    Tweens::Start({.owner = obj, .kind = TweenKind::Scale, .to = {3, 3, 3}, .duration = 0, .onComplete = To("OnDone")});
    EXPECT_EQ(obj->LocalScale(), (Vec3{1, 1, 1}));
    Frames(1, 0.01f);
    EXPECT_EQ(obj->LocalScale(), (Vec3{3, 3, 3}));
    EXPECT_EQ(probe->CountOf("OnDone"), 1);
    EXPECT_EQ(Tweens::Count(engine), 0);
}

// ---- Loops ----------------------------------------------------------------------------

TEST_F(TweenTest, LoopStartsEveryPassAgainAtTheStart) {
    obj->SetPosition({0, 0, 0});
    Tweens::Start({.owner = obj,
                   .kind = TweenKind::Move,
                   .to = {4, 0, 0},
                   .duration = 1,
                   .loop = LoopMode::Loop,
                   .onComplete = To("OnDone")});
    // The end value 4 is missing on purpose. At exactly 1 s the pass is over and the phase is back
    // at 0, so x reads 0 there.
    const float want[] = {1, 2, 3, 0, 1, 2, 3, 0, 1};  // x after each quarter second
    for (float x : want) {
        engine.Step(0.25f);
        EXPECT_FLOAT_EQ(obj->Position().x, x) << "at frame " << engine.FrameCount();
    }
    // A frame time that does not divide the pass: the phase carries over.
    engine.Step(0.5f);  // 2.75 s in
    EXPECT_FLOAT_EQ(obj->Position().x, 3);
    engine.Step(0.5f);  // 3.25 s
    // The pass ends at 3 s, and the remaining 0.25 s count towards the next one: 4 * 0.25 = 1.
    // Restarting at 0 on the frame that crosses the end would lose them.
    EXPECT_FLOAT_EQ(obj->Position().x, 1);
    // A hundred more passes, with neither an end nor a completion message.
    Frames(400, 0.25f);
    EXPECT_EQ(Tweens::Count(engine, obj), 1) << "a loop never ends by itself";
    EXPECT_EQ(probe->CountOf("OnDone"), 0);
}

// A pass out takes the duration and the way back takes it again, so a full cycle here is 2 s.
// Unlike a loop, it does show its end value: x reads 3 after 1 s and is on its way back from
// there.
TEST_F(TweenTest, PingPongRunsToTheEndAndBackForever) {
    obj->SetLocalScale({1, 1, 1});
    Tweens::Start({.owner = obj,
                   .kind = TweenKind::Scale,
                   .to = {3, 5, 1},
                   .duration = 1,
                   .loop = LoopMode::PingPong,
                   .onComplete = To("OnDone")});
    const float want[] = {1.5f, 2, 2.5f, 3, 2.5f, 2, 1.5f, 1, 1.5f, 2, 2.5f, 3, 2.5f};  // x per 0.25 s
    for (float x : want) {
        engine.Step(0.25f);
        EXPECT_FLOAT_EQ(obj->LocalScale().x, x) << "at frame " << engine.FrameCount();
        // Y covers 4 units while x covers 2, so its distance from 1 is twice that of x: x = 1.5
        // goes with y = 2. Z has the same start and end and must stay put.
        EXPECT_FLOAT_EQ(obj->LocalScale().y, 1 + (x - 1) * 2);
        EXPECT_FLOAT_EQ(obj->LocalScale().z, 1);
    }
    Frames(400, 0.25f);
    EXPECT_EQ(Tweens::Count(engine, obj), 1);
    EXPECT_EQ(probe->CountOf("OnDone"), 0);
}

// ---- Messages -------------------------------------------------------------------------

TEST_F(TweenTest, CompletionComesOnceAfterArrival) {
    // Each argument is paired with a handler whose signature takes it: none for OnDone, an int for
    // OnDoneWith.
    struct Case {
        std::optional<int> arg;
        std::string receiver;
    } const cases[] = {{std::nullopt, "OnDone"}, {7, "OnDoneWith"}, {-3, "OnDoneWith"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receiver);
        // Notes of the previous case would spoil the checks for an empty list and for exactly one
        // note.
        probe->notes.clear();
        obj->SetPosition({0, 0, 0});
        Tweens::Start({.owner = obj,
                       .kind = TweenKind::Move,
                       .to = {2, 1, 0},
                       .duration = 0.5f,
                       .onComplete = To(c.receiver, c.arg)});
        // Three frames reach 0.375 s of 0.5 s; the fourth lands on the end exactly, as these
        // values are exact in binary.
        Frames(3, 0.125f);
        EXPECT_TRUE(probe->notes.empty()) << "nothing before the end";
        Frames(1, 0.125f);
        ASSERT_EQ(probe->notes.size(), 1u);
        EXPECT_EQ(probe->notes[0].what, c.receiver);
        // Compares the optionals themselves, so the first case also checks that no integer was
        // delivered.
        EXPECT_EQ(probe->notes[0].intArg, c.arg);
        EXPECT_EQ(probe->notes[0].position, (Vec3{2, 1, 0})) << "sent after the end value is set";
        Frames(10, 0.125f);
        EXPECT_EQ(probe->notes.size(), 1u) << "exactly once";
    }
    EXPECT_TRUE(DebugLog::Lines().empty());
}

// Covers two ways for a message to go nowhere: its target object is destroyed, or the target lives
// but has no handler of that name. In both the owner stays alive, so the tweens themselves run to
// their end.
TEST_F(TweenTest, MessagesWithoutReceiverOrTargetAreDropped) {
    auto& gone = engine.CreateObject("Gone");
    gone.AddComponent<TweenProbe>();
    Tweens::Start({.owner = obj,
                   .kind = TweenKind::Value,
                   .to = {1},
                   .duration = 0.5f,
                   .onComplete = {&gone, "OnDone"},
                   .onUpdate = {&gone, "OnValue"}});
    Tweens::Start({.owner = obj,
                   .kind = TweenKind::Value,
                   .to = {1},
                   .duration = 0.5f,
                   .onComplete = To("NoSuchOperation"),
                   .onUpdate = To("NoSuchEither")});
    engine.DestroyImmediate(gone);  // its refs now read as none; a send would touch freed memory
    // A full second, twice the duration, so the updates and the completions both come due.
    Frames(4, 0.25f);
    EXPECT_TRUE(probe->notes.empty());
    EXPECT_TRUE(DebugLog::Lines().empty()) << "dropped silently";
    EXPECT_EQ(Tweens::Count(engine), 0);
}

TEST_F(TweenTest, ValueTweenSendsItsValueEveryFrameThenCompletes) {
    Tweens::Start({.owner = obj,
                   .kind = TweenKind::Value,
                   .from = {10},
                   .to = {20},
                   .duration = 1,
                   .onComplete = To("OnDone"),
                   .onUpdate = To("OnValue")});
    Frames(4, 0.25f);
    std::vector<std::string> order;
    std::vector<float> values;
    // OnDone carries no float, so it appears in order but adds nothing to values: five names, four
    // numbers.
    for (const auto& n : probe->notes) {
        order.push_back(n.what);
        if (n.floatArg) values.push_back(*n.floatArg);
    }
    EXPECT_THAT(order, ElementsAre("OnValue", "OnValue", "OnValue", "OnValue", "OnDone"));
    // From 10 to 20 in quarters. The last update delivers the end value itself, in the same frame
    // as the completion.
    EXPECT_THAT(values, ElementsAre(12.5f, 15, 17.5f, 20));
    Frames(2, 0.25f);
    EXPECT_EQ(probe->notes.size(), 5u);
}

TEST_F(TweenTest, MoveAndScaleUpdatesComeAfterTheNewValueIsSet) {
    obj->SetPosition({0, 0, 0});
    Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = {2, 0, 0}, .duration = 1, .onUpdate = To("OnStep")});
    Frames(2, 0.5f);
    ASSERT_EQ(probe->notes.size(), 2u);
    // An update sent before the write would have noted 0 here and 1 in the second note.
    EXPECT_FLOAT_EQ(probe->notes[0].position.x, 1);
    EXPECT_FLOAT_EQ(probe->notes[1].position.x, 2);
}

// ---- Stopping and lifetime -----------------------------------------------------------

TEST_F(TweenTest, StopAllStopsEveryTweenOfThatObjectAndNoOther) {
    auto& other = engine.CreateObject("Other");
    obj->SetPosition({0, 0, 0});
    Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = {1, 0, 0}, .duration = 1, .onComplete = To("OnDone")});
    Tweens::Start({.owner = obj, .kind = TweenKind::Scale, .to = {2, 2, 2}, .duration = 1, .loop = LoopMode::PingPong});
    Tweens::Start({.owner = obj,
                   .kind = TweenKind::Value,
                   .to = {1},
                   .duration = 1,
                   .onComplete = To("OnDone"),
                   .onUpdate = To("OnValue")});
    Tweens::Start(
        {.owner = &other, .kind = TweenKind::Move, .to = {5, 0, 0}, .duration = 1, .onComplete = To("OnDoneWith", 1)});
    EXPECT_EQ(Tweens::Count(engine, obj), 3);
    EXPECT_EQ(Tweens::Count(engine), 4);
    Frames(2, 0.25f);
    const Vec3 position = obj->Position(), scale = obj->LocalScale();
    // No tween has finished after 0.5 s, so the notes so far are all OnValue. That is why this
    // total can be compared with CountOf("OnValue") later.
    const auto notesBefore = probe->notes.size();

    Tweens::StopAll(*obj);
    EXPECT_EQ(Tweens::Count(engine, obj), 0);
    EXPECT_EQ(Tweens::Count(engine), 1);
    // Two more seconds, well past the end of every tween started above, so a completion that was
    // merely delayed would show.
    Frames(8, 0.25f);
    EXPECT_EQ(obj->Position(), position) << "stopped where it was";
    EXPECT_EQ(obj->LocalScale(), scale);
    EXPECT_EQ(probe->CountOf("OnDone"), 0) << "no completion for stopped tweens";
    EXPECT_EQ(probe->CountOf("OnValue"), static_cast<int>(notesBefore));
    EXPECT_EQ(probe->CountOf("OnDoneWith"), 1) << "the other object's tween ran on";
    EXPECT_EQ(other.Position(), (Vec3{5, 0, 0}));
}

// Both tweens have the same owner, so stopping by id has to leave the owner's other tween running,
// which StopAll would not.
TEST_F(TweenTest, StopOneTweenByItsId) {
    const TweenId move = Tweens::Start(
        {.owner = obj, .kind = TweenKind::Move, .to = {1, 0, 0}, .duration = 1, .onComplete = To("OnDone")});
    Tweens::Start(
        {.owner = obj, .kind = TweenKind::Scale, .to = {2, 2, 2}, .duration = 1, .onComplete = To("OnDoneWith", 2)});
    Frames(1, 0.5f);
    Tweens::Stop(engine, move);
    Tweens::Stop(engine, move);  // twice: nothing more
    EXPECT_EQ(Tweens::Count(engine, obj), 1);
    Frames(1, 0.5f);
    // Still where the first 0.5 s took it, while the scale went on to its end.
    EXPECT_FLOAT_EQ(obj->Position().x, 0.5f);
    EXPECT_EQ(obj->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(probe->CountOf("OnDone"), 0);
    EXPECT_EQ(probe->CountOf("OnDoneWith"), 1);
    Tweens::Stop(engine, move);  // long gone
    // 0 is the id Start returns when it starts nothing, so passing it to Stop must be harmless.
    Tweens::Stop(engine, 0);
}

TEST_F(TweenTest, TweensOfADestroyedObjectVanish) {
    auto& child = engine.CreateObject("Child");
    child.SetParent(obj);
    Tweens::Start({.owner = obj,
                   .kind = TweenKind::Move,
                   .to = {1, 0, 0},
                   .duration = 1,
                   .loop = LoopMode::Loop,
                   .onUpdate = To("OnStep")});
    Tweens::Start({.owner = &child,
                   .kind = TweenKind::Value,
                   .to = {1},
                   .duration = 1,
                   .onComplete = To("OnDone"),
                   .onUpdate = To("OnValue")});
    // Brings two notes, one OnStep and one OnValue.
    Frames(1, 0.25f);
    const auto notes = probe->notes.size();
    // The object lives on through the next step, so both tweens send once more in that frame. This
    // accounts for the two extra notes expected below.
    engine.Destroy(*obj);  // with its child, at the end of the frame
    Frames(1, 0.25f);
    EXPECT_EQ(Tweens::Count(engine), 0);
    Frames(4, 0.25f);
    EXPECT_EQ(probe->notes.size(), notes + 2) << "only the frame of the destroy call";
    EXPECT_EQ(probe->CountOf("OnDone"), 0);
}

TEST_F(TweenTest, ANewObjectInTheSlotOfADestroyedOneHasNoTweens) {
    Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = {1, 0, 0}, .duration = 1});
    engine.DestroyImmediate(*obj);
    auto& fresh = engine.CreateObject("Fresh");
    // The new object may get the very place of the old one, so a tween must belong to the object
    // it was started on and not to the place.
    EXPECT_EQ(Tweens::Count(engine, &fresh), 0);
    Frames(4, 0.25f);
    EXPECT_EQ(fresh.Position(), (Vec3{0, 0, 0}));
}

// An object can also go without the engine hearing of it (taken out of its scene and dropped):
// its tweens must end all the same, and never move what takes its slot next.
TEST_F(TweenTest, TweensOfAnObjectDroppedBehindTheEnginesBackEndAndMoveNothingElse) {
    // The request leaves out its owner, because the object to be dropped is made anew for each
    // case and filled in on a copy.
    struct Case {
        const char* name;
        TweenRequest request;
        bool nextIsAComponent;  // else a new object takes the slot
    };
    const Case cases[] = {
        {"a looping move, its slot taken by a component",
         {.kind = TweenKind::Move, .to = {4, 0, 0}, .duration = 1, .loop = LoopMode::Loop},
         true},
        {"a looping move, its slot taken by an object",
         {.kind = TweenKind::Move, .to = {4, 0, 0}, .duration = 1, .loop = LoopMode::Loop},
         false},
        {"a ping-pong move, its slot taken by a component",
         {.kind = TweenKind::Move, .to = {4, 0, 0}, .duration = 1, .loop = LoopMode::PingPong},
         true},
        {"a ping-pong move, its slot taken by an object",
         {.kind = TweenKind::Move, .to = {4, 0, 0}, .duration = 1, .loop = LoopMode::PingPong},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& doomed = engine.CreateObject("Doomed");
        TweenRequest request = c.request;
        request.owner = &doomed;
        ASSERT_NE(Tweens::Start(request), 0u);
        Frames(1, 0.25f);
        EXPECT_FLOAT_EQ(doomed.Position().x, 1);
        // Read now, as doomed is gone after the next statement.
        const std::uint32_t slot = doomed.Slot();
        // RemoveRoot hands over ownership, and reset destroys the object right there, without a
        // call to either of the engine's destroy functions.
        engine.ActiveScene().RemoveRoot(doomed).reset();
        SceneObject* fresh = nullptr;
        // Either the component or the new object must be what gets the freed slot; the checks make
        // sure the case tests what its name says. With a component in the slot, the object made
        // next serves as a further witness that nothing is moved.
        if (c.nextIsAComponent) {
            EXPECT_EQ(obj->AddComponent<TweenProbe>().Slot(), slot) << "the freed slot is taken again first";
            fresh = &engine.CreateObject("Fresh");
        } else {
            fresh = &engine.CreateObject("Fresh");
            EXPECT_EQ(fresh->Slot(), slot) << "the freed slot is taken again first";
        }
        // A stray step of the old move would put y and z at 0, which can't be mistaken for (7, 7,
        // 7).
        fresh->SetLocalPosition({7, 7, 7});
        Frames(4, 0.25f);
        EXPECT_EQ(Tweens::Count(engine), 0);
        EXPECT_EQ(fresh->Position(), (Vec3{7, 7, 7}));
        EXPECT_EQ(obj->Position(), (Vec3{0, 0, 0}));
        // Leaves the next case without this object. Components added to obj stay, which does no
        // harm to the slot checks, since each case reads its slot afresh.
        engine.DestroyImmediate(*fresh);
    }
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweens) {
    obj->SetPosition({0, 0, 0});
    Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = {4, 0, 0}, .duration = 1, .onComplete = To("OnDone")});
    Frames(1, 0.25f);
    // Frames still run but no game time passes, so x stays at the 1 it reached after 0.25 s.
    engine.SetTimeScale(0);
    Frames(100, 0.25f);
    EXPECT_FLOAT_EQ(obj->Position().x, 1);
    EXPECT_EQ(probe->CountOf("OnDone"), 0);
    engine.SetTimeScale(0.5f);
    Frames(2, 0.25f);  // 0.25 s of game time
    // Two frames of 0.25 s at half speed add 0.25 s, which takes x from 1 to 2. The time frozen at
    // scale 0 is not caught up.
    EXPECT_FLOAT_EQ(obj->Position().x, 2);
    engine.SetTimeScale(1);
    Frames(2, 0.25f);
    EXPECT_EQ(obj->Position(), (Vec3{4, 0, 0}));
    EXPECT_EQ(probe->CountOf("OnDone"), 1);
}

// ---- Starting and stopping from inside -------------------------------------------------

/// Starts a tween in its own Start, as a scene behaviour does before its first frame. A looping
/// one is of the kind stepped in a row of its own.
class StartsATween : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    LoopMode loop = LoopMode::None;
    BOOST_DESCRIBE_CLASS(StartsATween, (Behaviour), (), (), ())

protected:
    void Start() override {
        // Must come before the tween starts, since the tween takes its start from the object's
        // position at that call.
        Owner().SetPosition({0, 0, 0});
        Tweens::Start({.owner = &Owner(), .kind = TweenKind::Move, .to = {4, 0, 0}, .duration = 1, .loop = loop});
    }
};

// If the tween took part in the step that started it, x would already be 1 after the first frame.
// Instead the whole duration follows that frame, and x reaches 4 on the fifth step.
TEST_F(TweenTest, ATweenStartedDuringAFrameFirstAdvancesOnTheNext) {
    RegisterType<StartsATween>("StartsATween");
    auto& walker = engine.CreateObject("Walker");
    walker.AddComponent<StartsATween>();
    engine.Step(0.25f);  // Start runs here: the tween begins now, at 0
    EXPECT_EQ(Tweens::Count(engine, &walker), 1);
    EXPECT_EQ(walker.Position(), (Vec3{0, 0, 0}));
    const float want[] = {1, 2, 3, 4};
    for (float x : want) {
        engine.Step(0.25f);
        EXPECT_FLOAT_EQ(walker.Position().x, x);
    }
    EXPECT_EQ(Tweens::Count(engine, &walker), 0);
}

TEST_F(TweenTest, ALoopStartedDuringAFrameFirstAdvancesOnTheNextAndOneStoppedBeforeThatNever) {
    RegisterType<StartsATween>("StartsATween");
    auto& walker = engine.CreateObject("Walker");
    // Set before the first step, because the component's Start reads it during that step.
    walker.AddComponent<StartsATween>().loop = LoopMode::Loop;
    obj->SetPosition({0, 0, 0});
    const TweenId stopped =
        Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = {4, 0, 0}, .duration = 1, .loop = LoopMode::Loop});
    // Stopped before any frame has run, so obj must not move at all, not even by a first step.
    Tweens::Stop(engine, stopped);
    engine.Step(0.25f);  // Start runs here: the loop begins now, at 0
    EXPECT_EQ(walker.Position(), (Vec3{0, 0, 0}));
    // The same sequence as for a loop started between frames, one frame later: the pass wraps to 0
    // on the fourth advance.
    const float want[] = {1, 2, 3, 0, 1};
    for (float x : want) {
        engine.Step(0.25f);
        EXPECT_FLOAT_EQ(walker.Position().x, x) << "at frame " << engine.FrameCount();
    }
    EXPECT_EQ(obj->Position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Tweens::Count(engine), 1);
}

TEST_F(TweenTest, LoopsUnderAParentMovedEarlierInTheSameStepLandWhereTheyAreHeaded) {
    // One row of looping moves: a child, its parent, another child of it, then a child of a
    // scaled parent and a root. Each move sets a world position as its step computes it.
    auto& parent = engine.CreateObject("Parent");
    parent.SetPosition({10, 0, 0});
    auto& first = engine.CreateObject("First");
    first.SetParent(&parent);
    first.SetPosition({10, 0, 0});
    auto& second = engine.CreateObject("Second");
    second.SetParent(&parent);
    second.SetPosition({10, 0, 0});
    auto& scaled = engine.CreateObject("Scaled");
    scaled.SetLocalScale({2, 2, 2});
    auto& third = engine.CreateObject("Third");
    third.SetParent(&scaled);
    third.SetPosition({0, 0, 0});
    obj->SetPosition({0, 0, 0});
    const auto loop = [](SceneObject& o, Vec3 to) {
        Tweens::Start({.owner = &o, .kind = TweenKind::Move, .to = to, .duration = 1, .loop = LoopMode::Loop});
    };
    // The order of these calls is the order in which the moves are stepped, and the expected
    // numbers depend on it: first goes before its parent, second after it.
    loop(first, {14, 0, 0});
    loop(parent, {20, 0, 0});
    loop(second, {14, 4, 0});
    loop(third, {4, 8, 0});
    loop(*obj, {0, 4, 0});
    engine.Step(0.25f);
    ExpectNear(parent.Position(), {12.5f, 0, 0});
    // First is headed for world x = 11 while the parent is still at 10, which gives a local x of
    // 1. The parent's own step then carries it along to 13.5 in the world.
    ExpectNear(first.LocalPosition(), {1, 0, 0});  // set before its parent moved on
    // Stepped after the parent moved to 12.5, so its local position has to be worked out from the
    // parent's new place for it to land on (11, 1, 0).
    ExpectNear(second.Position(), {11, 1, 0});
    // World (1, 2, 0) under a parent scaled by 2: the local position has to be half of that.
    ExpectNear(third.Position(), {1, 2, 0});
    ExpectNear(obj->Position(), {0, 1, 0});
    engine.Step(0.25f);
    ExpectNear(parent.Position(), {15, 0, 0});
    // First is headed for world x = 12, and the parent stands at 12.5 from the previous step, so
    // the local x is -0.5.
    ExpectNear(first.LocalPosition(), {12 - 12.5f, 0, 0});
    ExpectNear(second.Position(), {12, 2, 0});
    ExpectNear(third.Position(), {2, 4, 0});
}

TEST_F(TweenTest, ACompletionHandlerCanStartTheNextTweenOnTheSameObject) {
    obj->SetPosition({0, 0, 0});
    int legs = 0;
    probe->react = [&](const std::string&) {
        EXPECT_EQ(Tweens::Count(engine, obj), 0) << "the finished tween is gone when its message comes";
        // The handler runs at the end of each leg and starts another after the first and the
        // second. The third call brings legs to 3 and starts nothing, which ends the chain.
        if (++legs < 3)
            Tweens::Start({.owner = obj,
                           .kind = TweenKind::Move,
                           .to = {obj->Position().x + 1, 0, 0},
                           .duration = 0.5f,
                           .onComplete = To("OnDone")});
    };
    Tweens::Start(
        {.owner = obj, .kind = TweenKind::Move, .to = {1, 0, 0}, .duration = 0.5f, .onComplete = To("OnDone")});
    Frames(2, 0.25f);
    EXPECT_EQ(legs, 1);
    EXPECT_FLOAT_EQ(obj->Position().x, 1);
    EXPECT_EQ(Tweens::Count(engine, obj), 1);
    // Half of the second leg's 0.5 s, so x goes from 1 to 1.5. The frame in which the handler
    // started the leg gave it no advance.
    engine.Step(0.25f);
    EXPECT_FLOAT_EQ(obj->Position().x, 1.5f) << "the new leg began when the old one ended";
    // One frame finishes the second leg and two make up the third: six frames in all for three
    // legs of two.
    Frames(3, 0.25f);
    EXPECT_EQ(legs, 3);
    EXPECT_FLOAT_EQ(obj->Position().x, 3);
    EXPECT_EQ(Tweens::Count(engine), 0);
    EXPECT_EQ(probe->CountOf("OnDone"), 3);
}

TEST_F(TweenTest, AHandlerCanStopEveryTweenOfTheObjectMidStep) {
    auto& other = engine.CreateObject("Other");
    obj->SetLocalScale({1, 1, 1});
    // The first to finish stops the others: a ping-pong that has had its turn this frame and
    // a move that has not.
    probe->react = [&](const std::string&) { Tweens::StopAll(*obj); };
    Tweens::Start({.owner = obj, .kind = TweenKind::Scale, .to = {2, 2, 2}, .duration = 1, .loop = LoopMode::PingPong});
    Tweens::Start({.owner = obj, .kind = TweenKind::Value, .to = {1}, .duration = 0.25f, .onComplete = To("OnDone")});
    // Started after the tween that finishes, so its turn has not come when StopAll runs. Had it
    // been stepped, x would be 9 * 0.25 = 2.25.
    Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = {9, 0, 0}, .duration = 1, .onComplete = To("OnDone")});
    Tweens::Start({.owner = &other, .kind = TweenKind::Move, .to = {1, 0, 0}, .duration = 0.5f});
    engine.Step(0.25f);
    EXPECT_EQ(probe->CountOf("OnDone"), 1);
    EXPECT_EQ(Tweens::Count(engine, obj), 0);
    EXPECT_EQ(Tweens::Count(engine), 1);
    EXPECT_FLOAT_EQ(obj->LocalScale().x, 1.25f) << "stepped before the stop, in start order";
    EXPECT_FLOAT_EQ(obj->Position().x, 0) << "stopped before its turn";
    // Long enough for each stopped tween to have moved on or finished, and for the other object's
    // move to arrive undisturbed.
    Frames(8, 0.25f);
    EXPECT_EQ(probe->CountOf("OnDone"), 1);
    EXPECT_FLOAT_EQ(obj->LocalScale().x, 1.25f);
    EXPECT_EQ(other.Position(), (Vec3{1, 0, 0}));
}

// The handler stops the tween while that tween is sending its update, at 0.5 s. The note is stored
// before react runs, so a count of 2 means the second update itself.
TEST_F(TweenTest, AnUpdateHandlerThatStopsItsTweenGetsNoCompletion) {
    probe->react = [&](const std::string& what) {
        if (what == "OnValue" && probe->CountOf("OnValue") == 2) Tweens::StopAll(*obj);
    };
    Tweens::Start({.owner = obj,
                   .kind = TweenKind::Value,
                   .to = {1},
                   .duration = 1,
                   .onComplete = To("OnDone"),
                   .onUpdate = To("OnValue")});
    // 1.5 s, past the point at which the completion would have come.
    Frames(6, 0.25f);
    EXPECT_EQ(probe->CountOf("OnValue"), 2);
    EXPECT_EQ(probe->CountOf("OnDone"), 0);
    EXPECT_EQ(Tweens::Count(engine), 0);
}

TEST_F(TweenTest, NewerTweenWinsWhenTwoDriveTheSameValue) {
    obj->SetPosition({0, 0, 0});
    Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = {10, 0, 0}, .duration = 1});
    Tweens::Start({.owner = obj, .kind = TweenKind::Move, .to = {0, 10, 0}, .duration = 1});
    Frames(1, 0.5f);
    // Both tweens write the position in this step and the later one's value stands whole. The two
    // are not blended: a mix would leave some of the older tween's x = 5.
    ExpectNear(obj->Position(), {0, 5, 0});
}

TEST_F(TweenTest, ATweenWithoutOwnerDoesNothing) {
    // Start reports the refusal by returning 0 as the id, and no tween is kept, so the completion
    // message is not sent either.
    EXPECT_EQ(Tweens::Start({.owner = nullptr, .kind = TweenKind::Value, .to = {1}, .onComplete = To("OnDone")}), 0u);
    Frames(3, 0.5f);
    EXPECT_EQ(Tweens::Count(engine), 0);
    EXPECT_TRUE(probe->notes.empty());
}

// Objects are made on loader threads while the main thread moves others through their
// placements (and a looping move tests a slot that may just have been given back): the table of
// placements grows and hands out entries without a race (also run under ThreadSanitizer).
TEST(ThreadsPlacements, ObjectsMadeOnAnotherThreadWhileMovesRunAndObjectsGo) {
    DebugLog::SetEcho(false);
    Engine engine;
    std::vector<SceneObject*> moving;
    for (int i = 0; i < 64; ++i) {
        auto& o = engine.CreateObject("Moving");
        // Mover and the looping tween both act on the same object, so the main thread has
        // placements to work on in each frame.
        o.AddComponent<Mover>().speed = 0.25f;
        Tweens::Start({.owner = &o, .kind = TweenKind::Move, .to = {0, 4, 0}, .duration = 1, .loop = LoopMode::Loop});
        moving.push_back(&o);
    }
    // Both threads use these flags, so they must be atomic: with plain bools the waiting loops
    // would be data races.
    std::atomic<bool> started{false}, finished{false};
    std::thread loader([&] {
        started = true;
        // More than one chunk of the table at a time, made and dropped again and again.
        for (int round = 0; round < 4; ++round) {
            // Belongs to one round, so its 5000 objects are destroyed at the end of that round and
            // the next one makes new ones. The loader makes objects without an engine and leaves
            // the main thread's engine alone.
            std::vector<std::unique_ptr<SceneObject>> built;
            for (int i = 0; i < 5000; ++i) {
                built.push_back(std::make_unique<SceneObject>("Built"));
                built.back()->SetLocalPosition({static_cast<float>(i), 0, 0});
            }
            // Each object got its own number, so an entry handed to two objects at once would show
            // as a wrong x.
            for (int i = 0; i < 5000; ++i) EXPECT_EQ(built[i]->LocalPosition().x, static_cast<float>(i));
        }
        finished = true;
    });
    while (!started) std::this_thread::yield();
    // Half of the moving objects go, some with the engine hearing of it and some behind its back;
    // frames run until the loader is through.
    for (int frame = 0; frame < 200 || !finished; ++frame) {
        engine.Step(1.0f / 60);
        // One object goes every fourth frame until 32 are left. The last goes at frame 124, well
        // within the 200 frames that run at the least.
        if (frame % 4 == 0 && moving.size() > 32) {
            // Taken off the list before it is destroyed, so that moving holds living objects alone
            // for the final check.
            SceneObject* gone = moving.back();
            moving.pop_back();
            // Removals fall on multiples of 4, so this alternates between the two ways: 16 objects
            // go by each.
            if (frame % 8 == 0)
                engine.DestroyImmediate(*gone);
            else
                engine.ActiveScene().RemoveRoot(*gone).reset();
        }
    }
    // The loader refers to local variables of this test, and a std::thread destroyed while still
    // joinable ends the program.
    loader.join();
    engine.Step(1.0f / 60);
    // One loop for each object left. The tweens of the 32 removed ones are gone, whichever way
    // their objects went.
    EXPECT_EQ(Tweens::Count(engine), 32);
    for (SceneObject* o : moving) EXPECT_EQ(Tweens::Count(engine, o), 1);
}

}  // namespace
}  // namespace fs
