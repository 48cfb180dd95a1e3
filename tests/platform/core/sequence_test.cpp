/*
 * Checks how coroutine sequences run on a behaviour: when they start, what wakes them, and what
 * ends them early. The coroutines append words to the runner's steps, so the order and number of
 * entries show when each part ran. A test starts a coroutine with StartSequence, advances the
 * engine with Frames and compares steps. Code before the first co_await has already run when
 * StartSequence returns; the rest waits for frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/engine/scene_file_loader.h"

namespace fs::testing {
namespace {

class Runner : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    std::vector<std::string> steps;
    BOOST_DESCRIBE_CLASS(Runner, (Behaviour), (), (), ())
};

class SequenceTest : public EngineTest {
protected:
    SequenceTest() { RegisterType<Runner>("Runner"); }
    Runner& MakeRunner() { return engine.CreateObject("R").AddComponent<Runner>(); }
};

// The coroutine holds only a reference to the runner, so the runner must outlive every resumption.
Sequence waitGame(Runner& r, float seconds) {
    r.steps.push_back("begin");
    co_await WaitSeconds{seconds};
    r.steps.push_back("end");
}

TEST_F(SequenceTest, FirstStepRunsAtOnceAndAWaitEndsWhenItsTimeHasPassed) {
    auto& r = MakeRunner();
    r.StartSequence(waitGame(r, 0.5f));
    EXPECT_EQ(r.steps, std::vector<std::string>{"begin"});
    Frames(29, 0.01f);  // at 0.49 s the wait still holds
    EXPECT_EQ(r.steps.size(), 1u);
    Frames(30, 0.01f);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"begin", "end"}));
}

// Logs before it waits, so n frames give n entries; after the last entry it still waits one more
// frame before it finishes.
Sequence counter(Runner& r, int frames) {
    for (int i = 0; i < frames; ++i) {
        r.steps.push_back("frame " + std::to_string(Engine::Current().FrameCount()));
        co_await NextFrame{};
    }
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrame) {
    auto& r = MakeRunner();
    // Moves the frame count to 1, so the step run inside StartSequence logs "frame 1". The next
    // two frames log 2 and 3, the third ends the loop, and the rest show that nothing more is
    // added.
    Frames(1);
    r.StartSequence(counter(r, 3));
    Frames(5);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
}

Sequence child(Runner& r) {
    r.steps.push_back("child begins");
    co_await WaitSeconds{0.1f};
    r.steps.push_back("child ends");
}

Sequence parent(Runner& r) {
    r.steps.push_back("parent begins");
    co_await child(r);
    r.steps.push_back("parent resumes");
    co_await child(r);
    r.steps.push_back("parent ends");
}

TEST_F(SequenceTest, ASequenceWaitsForAnother) {
    auto& r = MakeRunner();
    r.StartSequence(parent(r));
    EXPECT_EQ(r.steps, (std::vector<std::string>{"parent begins", "child begins"}));
    // Eleven frames make 0.11 s, one step beyond the child's 0.1 s, so float rounding cannot leave
    // the wait just short.
    Frames(11, 0.01f);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes",
                                                 "child begins"}))
        << "the parent resumes in the frame the child ends";
    Frames(11, 0.01f);
    EXPECT_EQ(r.steps.back(), "parent ends");
}

Sequence realTime(Runner& r) {
    co_await WaitRealSeconds{0.2f};
    r.steps.push_back("real");
}

TEST_F(SequenceTest, GameTimeStopsWithTheTimeScaleRealTimeDoesNot) {
    auto& r = MakeRunner();
    engine.SetTimeScale(0);
    r.StartSequence(waitGame(r, 0.1f));
    r.StartSequence(realTime(r));
    // 0.3 s of frames outlasts the 0.2 s real wait, while game time stands still at scale 0.
    Frames(30, 0.01f);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"begin", "real"}));
    engine.SetTimeScale(1);
    Frames(11, 0.01f);
    EXPECT_EQ(r.steps.back(), "end");
}

TEST_F(SequenceTest, SequencesStopWithTheirObject) {
    auto& r = MakeRunner();
    Ref<Runner> ref(&r);
    r.StartSequence(counter(r, 100));
    Frames(3);
    auto& obj = r.Owner();
    obj.SetActive(false);  // deactivating the object stops them
    Frames(3);
    EXPECT_EQ(r.steps.size(), 4u) << "the step at the start and one per frame before deactivation";
    obj.SetActive(true);
    r.StartSequence(counter(r, 100));
    Frames(2);
    engine.Destroy(obj);
    Frames(3);
    EXPECT_FALSE(ref);
}

TEST_F(SequenceTest, StopSequenceStopsOnlyThatOne) {
    auto& r = MakeRunner();
    // The first step runs before the stop, so "frame 0" stays in the list.
    auto a = r.StartSequence(counter(r, 100));
    r.StartSequence(waitGame(r, 0.05f));
    r.StopSequence(a);
    Frames(10, 0.01f);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"frame 0", "begin", "end"}));
}

Sequence failing(Runner& r) {
    // Waiting first makes the throw happen while a frame runs, not inside StartSequence.
    co_await NextFrame{};
    r.steps.push_back("before");
    throw SceneDataError("DressArr is missing");
}

TEST_F(SequenceTest, AnErrorInASequenceIsLoggedOnce) {
    auto& r = MakeRunner();
    r.StartSequence(failing(r));
    Frames(3);
    // One entry after three frames shows that the failed sequence is not resumed.
    EXPECT_EQ(r.steps, std::vector<std::string>{"before"});
    EXPECT_EQ(DebugLog::Lines(), std::vector<std::string>{"Runner on R: sequence skipped: DressArr is missing"});
}

// The handle is taken by value, so the coroutine shares ownership of it across the wait.
Sequence waitLoad(Runner& r, std::shared_ptr<const LoadHandle> h) {
    co_await WaitLoad{h};
    r.steps.push_back(h->Failed() ? "failed" : "loaded");
}

TEST_F(SequenceTest, WaitsForALoadHandle) {
    auto& r = MakeRunner();
    DebugLog::Clear();
    std::shared_ptr<const LoadHandle> h = engine.Loader().LoadSceneAsync("NoSuchScene");
    r.StartSequence(waitLoad(r, h));
    EXPECT_TRUE(r.steps.empty());
    // A failed load ends the wait too; the coroutine then reads the outcome from the handle.
    Frames(1);
    EXPECT_EQ(r.steps, std::vector<std::string>{"failed"});
}

}  // namespace
}  // namespace fs::testing
