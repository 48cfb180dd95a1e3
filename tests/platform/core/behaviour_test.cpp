/*
 * Steps an engine frame by frame and checks what behaviours do and when: their lifecycle,
 * messages, delayed calls, copies, lookups and scene changes. Most tests add Recorders, whose
 * moments go into a journal as "label:Moment", and compare what Take() hands back with the
 * expected entries. Take() also empties the journal, so each check covers only what happened since
 * the one before, and a bare call throws away the setup's entries. Errors raised inside behaviours
 * are read from DebugLog instead. Two small behaviours defined here throw on purpose or run a
 * test's code in the middle of the update step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "engine_fixture.h"

namespace fs::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(EngineTest, MomentsRunInTheirOrder) {
    auto& o = engine.CreateObject("A");
    // Awake and OnEnable run while the component is attached; the label is set afterwards,
    // so they are journalled under the default label.
    AddRecorder(o, "a");
    EXPECT_THAT(Take(), ElementsAre("r:Awake", "r:OnEnable"));
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update", "a:Update"));
    engine.Destroy(o);
    EXPECT_TRUE(Take().empty()) << "destroy is deferred to the end of the frame";
    Frames(1);
    // An object marked for destruction still gets its Update in that last frame; OnDisable then
    // comes before OnDestroy.
    EXPECT_THAT(Take(), ElementsAre("a:Update", "a:OnDisable", "a:OnDestroy"));
}

TEST_F(EngineTest, EnableAndDisableRunAtOnce) {
    auto& parent = engine.CreateObject("P");
    auto& child = engine.CreateObject("C");
    child.SetParent(&parent);
    auto& r = AddRecorder(child, "c");
    r.label = "c";
    Frames(1);
    // Drops the entries from attaching and from the first frame, so the lists below hold only what
    // each switch causes.
    Take();

    r.SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("c:OnDisable"));
    r.SetEnabled(false);
    EXPECT_TRUE(Take().empty()) << "no second disable";
    r.SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("c:OnEnable"));

    // Switching the parent off disables the child's behaviour but leaves the child's own flag set,
    // which is why switching the parent on again is enough to enable it.
    parent.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("c:OnDisable"));
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    Frames(1);
    EXPECT_TRUE(Take().empty()) << "an inactive object's behaviours do not update";
    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c:OnEnable"));
}

TEST_F(EngineTest, BehaviourOnInactiveObjectWakesWhenActivated) {
    auto& o = engine.CreateObject("A");
    o.SetActive(false);
    // Nothing wakes while the object is inactive, so the label is in place before Awake runs and
    // the journal shows "a:Awake", not the default label.
    AddRecorder(o, "a").label = "a";
    EXPECT_TRUE(Take().empty());
    Frames(1);
    EXPECT_TRUE(Take().empty());
    o.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update"));
}

TEST_F(EngineTest, MessagesReachEveryReceiverAndNothingElse) {
    auto& o = engine.CreateObject("A");
    auto& r1 = AddRecorder(o, "1");
    auto& r2 = AddRecorder(o, "2");
    r1.label = "1";
    r2.label = "2";
    Take();

    SendMessage(o, "Ping");
    EXPECT_THAT(Take(), ElementsAre("1:Ping", "2:Ping"));
    SendMessage(o, "NoSuchOperation", 3);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(DebugLog::Lines().empty()) << "no receiver: nothing reported";

    auto& empty = engine.CreateObject("Empty");
    SendMessage(empty, "Ping");  // no behaviours at all

    // Each argument type is read back from one of the two receivers, alternating between them.
    SendMessage(o, "TakeInt", 7);
    EXPECT_EQ(r1.lastInt, 7);
    SendMessage(o, "TakeFloat", 2);  // an int widens to a float
    EXPECT_FLOAT_EQ(r2.lastFloat, 2.0f);
    SendMessage(o, "TakeString", std::string("hi"));
    EXPECT_EQ(r1.lastString, "hi");
    SendMessage(o, "TakeObject", Ref<SceneObject>(&empty));
    EXPECT_EQ(r2.lastObject.Get(), &empty);
}

TEST_F(EngineTest, AMessageWithAnArgumentThatDoesNotFitIsLoggedAndSkipped) {
    auto& o = engine.CreateObject("Shop");
    AddRecorder(o, "1");
    Take();
    // Widening an int to a float is accepted, but 2.5 is not cut down to 2 for an int: the call is
    // dropped and the log names the component, object, operation and both types.
    SendMessage(o, "TakeInt", 2.5f);
    EXPECT_TRUE(Take().empty());
    // ASSERT stops the test here if the log is empty, as the next line reads its first entry.
    ASSERT_EQ(DebugLog::Lines().size(), 1u);
    EXPECT_EQ(DebugLog::Lines()[0], "Recorder on Shop: TakeInt skipped: takes an int, was given a float");
}

TEST_F(EngineTest, SceneDataErrorsAreOneLineAndTheFrameGoesOn) {
    auto& o = engine.CreateObject("Shop");
    auto& r = AddRecorder(o, "1");
    r.label = "1";
    Take();
    SendMessage(o, "Fail");
    EXPECT_EQ(DebugLog::Lines(),
              std::vector<std::string>{"Recorder on Shop: Fail skipped: index 9 is outside PriceVal (8 entries)"});
    // The failed message costs the behaviour nothing else: its Start and Update still come in the
    // next frame.
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("1:Start", "1:Update"));
}

// Throws from its first frame and from a sequence, with something that is no std::exception.
class Thrower final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    BOOST_DESCRIBE_CLASS(Thrower, (Behaviour), (), (), ())

protected:
    // The sequence has to be started before the throw, since nothing after it runs. It waits a
    // frame before throwing itself, so the two failures happen in separate steps and give a log
    // line each.
    void Start() override {
        StartSequence(Later());
        // An int does not derive from std::exception, so a handler for that type alone would let
        // it through.
        throw 42;
    }
    Sequence Later() {
        co_await NextFrame{};
        throw std::string("later");
    }
};

TEST_F(EngineTest, AStepThatThrowsAnythingIsOneLineWithTheBehavioursNameAndTheFramesGoOn) {
    RegisterType<Thrower>("Thrower");
    auto& o = engine.CreateObject("Bridge");
    o.AddComponent<Thrower>();
    AddRecorder(o, "r");
    Take();
    // Three frames leave room for a repeat: two log lines in all show that neither the Start nor
    // the sequence is tried again.
    Frames(3);
    EXPECT_EQ(
        DebugLog::Lines(),
        (std::vector<std::string>{"Thrower on Bridge: Start skipped: an exception that is not a std::exception",
                                  "Thrower on Bridge: sequence skipped: an exception that is not a std::exception"}));
    EXPECT_THAT(Take(), ElementsAre("r:Start", "r:Update", "r:Update", "r:Update"));
}

TEST_F(EngineTest, DelayedCallsOnceRepeatingCancelledAndDroppedWithTheirObject) {
    auto& o = engine.CreateObject("A");
    auto& r = AddRecorder(o, "a");
    r.label = "a";
    Frames(1);
    Take();
    // Counts the pings since the last Take(), so every call starts again from zero; other entries,
    // such as updates, are dropped with them.
    const auto pings = [&] {
        int n = 0;
        for (auto& j : Take()) n += j == "a:Ping";
        return n;
    };

    r.Invoke("Ping", 0.1f);
    EXPECT_TRUE(r.IsInvoking("Ping"));
    Frames(5, 0.01f);  // 0.05 s
    EXPECT_EQ(pings(), 0);
    Frames(6, 0.01f);  // 0.11 s
    EXPECT_EQ(pings(), 1);
    Frames(20, 0.01f);
    EXPECT_EQ(pings(), 0) << "once means once";
    EXPECT_FALSE(r.IsInvoking("Ping"));

    r.InvokeRepeating("Ping", 0.0f, 0.1f);
    Frames(50, 0.01f);  // calls at 0, 0.1, 0.2, 0.3, 0.4 s
    EXPECT_EQ(pings(), 5);
    r.CancelInvoke("Ping");
    Frames(50, 0.01f);
    EXPECT_EQ(pings(), 0);

    r.Invoke("NoSuchOperation", 0.0f);
    Frames(2);
    EXPECT_TRUE(DebugLog::Lines().empty()) << "a delayed call with no receiver does nothing";

    // The first call would be due after 0.1 s, but the object goes at the end of the first 0.01 s
    // frame. The remaining frames run to 0.3 s, time enough for three calls if any had outlived
    // it.
    r.InvokeRepeating("Ping", 0.1f, 0.1f);
    engine.Destroy(o);
    Frames(30, 0.01f);
    EXPECT_EQ(pings(), 0);
}

TEST_F(EngineTest, DelayedCallsFollowTheGameClock) {
    auto& o = engine.CreateObject("A");
    auto& r = AddRecorder(o, "a");
    r.label = "a";
    Frames(1);
    Take();
    r.Invoke("Ping", 0.1f);
    engine.SetTimeScale(0);
    Frames(100, 0.01f);
    // The label's Start was taken earlier, so 100 frames give exactly 100 updates; a ping would
    // make it 101.
    EXPECT_TRUE(Take().size() == 100u) << "only updates while the clock stands";
    engine.SetTimeScale(1);
    // The stopped second counted for nothing: the full 0.1 s delay still has to pass, and 11
    // frames give 0.11 s.
    Frames(11, 0.01f);
    auto j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:Ping"), 1);
}

TEST_F(EngineTest, WeakReferencesReadAsNoneAfterDestroy) {
    auto& o = engine.CreateObject("A");
    auto& r = AddRecorder(o, "a");
    Ref<SceneObject> obj(&o);
    Ref<Recorder> rec(&r);
    // A reference converted to the base type must follow the same object and turn to none with the
    // others.
    Ref<Behaviour> asBase = rec;
    EXPECT_TRUE(obj && rec && asBase);
    engine.Destroy(o);
    EXPECT_TRUE(obj) << "still alive until the end of the frame";
    Frames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(rec);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(obj.Get(), nullptr);
    // A new object may reuse the slot; the old reference must not see it.
    auto& again = engine.CreateObject("B");
    EXPECT_FALSE(obj);
    EXPECT_TRUE(Ref<SceneObject>(&again));
}

// Runs a test's code from inside the update step, as a behaviour's Update would.
class InUpdate final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    std::function<void()> run;
    BOOST_DESCRIBE_CLASS(InUpdate, (Behaviour), (), (), ())

protected:
    void Update() override {
        // Emptied before it is called, so the code runs once only, in the next Update, and stays
        // alive as a temporary until it returns.
        if (run) std::exchange(run, nullptr)();
    }
};

TEST_F(EngineTest, BehavioursThatGoWhileUpdatesRunAreSkippedAndTheRestKeepTheirOrder) {
    RegisterType<InUpdate>("InUpdate");
    // Created before the recorders so that its Update comes ahead of theirs; what it destroys has
    // not yet had its turn in that frame.
    auto& hook = engine.CreateObject("Hook").AddComponent<InUpdate>();
    std::vector<SceneObject*> objects;
    std::vector<std::string> labels;
    // Keeps objects and labels in step, so one index serves both. The label is moved last because
    // the lines before still read it.
    const auto add = [&](std::string label) {
        objects.push_back(&engine.CreateObject("O" + label));
        AddRecorder(*objects.back(), label);
        labels.push_back(std::move(label));
    };
    for (int i = 0; i < 60; ++i) add(std::to_string(i));
    std::vector<std::string> expected = labels;  // the labels still updating, in creation order
    // Takes indices, not labels. Only expected shrinks; objects and labels keep their entries, so
    // later indices stay put. The pointer of a destroyed object stays behind too, so no index may
    // be given twice.
    const auto destroy = [&](std::initializer_list<int> which) {
        for (int i : which) {
            engine.DestroyImmediate(*objects[static_cast<std::size_t>(i)]);
            std::erase(expected, labels[static_cast<std::size_t>(i)]);
        }
    };
    // One frame's Starts and Updates, in order.
    const auto frame = [&] {
        // Clears what was journalled between frames; the filter below drops Awake, OnEnable,
        // OnDisable and OnDestroy.
        Take();
        Frames(1);
        std::vector<std::string> ran;
        for (const std::string& e : Take())
            if (e.ends_with(":Update") || e.ends_with(":Start")) ran.push_back(e);
        return ran;
    };
    // A frame runs the Starts given, then the Update of each label still expected.
    const auto expectFrame = [&](std::vector<std::string> want = {}) {
        // The frame must run before expected is read, because the hook destroys objects during it
        // and takes their labels out.
        const std::vector<std::string> ran = frame();
        for (const std::string& label : expected) want.push_back(label + ":Update");
        EXPECT_EQ(ran, want);
    };
    // Gets the 60 Starts out of the way, so that later frames show updates alone unless a Start is
    // asked for.
    frame();

    // Gone before their turn, and one made and gone within the same Update.
    hook.run = [&] {
        destroy({5, 6});
        auto& brief = engine.CreateObject("Brief");
        AddRecorder(brief, "brief");
        engine.DestroyImmediate(brief);
        // Gets index 60. Its label joins expected only after this frame, since a behaviour added
        // during the updates has its Start and first Update in the next one.
        add("late");
    };
    expectFrame();
    expected.push_back("late");
    expectFrame({"late:Start"});

    // Enough gone at once that the list is packed at the end of the frame.
    hook.run = [&] {
        for (int i = 10; i < 50; ++i) destroy({i});
    };
    expectFrame();
    // Going after the packing takes its own slot and no other.
    hook.run = [&] { destroy({9, 52, 0, 60}); };
    expectFrame();
    expectFrame();
    // 60 less 2, plus "late", makes 59; less 40 makes 19; less 4 makes 15.
    EXPECT_EQ(expected.size(), 15u);
}

TEST_F(EngineTest, CopiesBringChildrenBehavioursAndInternalReferences) {
    auto& root = engine.CreateObject("Item");
    auto& child = engine.CreateObject("Label");
    child.SetParent(&root);
    child.SetLocalPosition({1, 2, 0});
    auto& outside = engine.CreateObject("Outside");
    auto& r = AddRecorder(root, "orig");
    r.label = "orig";
    r.link = &child;
    auto& r2 = AddRecorder(child, "c");
    r2.link = &outside;
    Take();

    auto& copy = engine.Instantiate(root);
    EXPECT_EQ(copy.Name(), "Item");
    ASSERT_EQ(copy.ChildCount(), 1u);
    auto* copyRec = copy.GetComponent<Recorder>();
    ASSERT_NE(copyRec, nullptr);
    EXPECT_EQ(copyRec->label, "orig");
    EXPECT_EQ(copyRec->link.Get(), &copy.Child(0)) << "a reference inside the copy points at the copy";
    EXPECT_EQ(copy.Child(0).GetComponent<Recorder>()->link.Get(), &outside) << "one outside stays";
    EXPECT_EQ(copy.Child(0).LocalPosition(), (Vec3{1, 2, 0}));
    // Unlike a freshly added Recorder, the copies wake under the copied labels: fields are copied
    // before Awake runs. The parent's behaviour wakes before the child's.
    EXPECT_THAT(Take(), ElementsAre("orig:Awake", "orig:OnEnable", "c:Awake", "c:OnEnable"));
    EXPECT_EQ(&copy.Child(0).Parent()->Root(), &copy);
}

TEST_F(EngineTest, ReparentingKeepsWorldPositionAndSiblingOrder) {
    auto& a = engine.CreateObject("A");
    a.SetPosition({10, 0, 0});
    a.SetLocalScale({2, 2, 1});
    auto& x = engine.CreateObject("X");
    auto& y = engine.CreateObject("Y");
    x.SetParent(&a);
    y.SetParent(&a);
    x.SetPosition({12, 4, 0});
    // Parent at 10 with scale 2: (12 - 10) / 2 = 1 and (4 - 0) / 2 = 2.
    EXPECT_EQ(x.LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(x.SiblingIndex(), 0);
    auto& layer = engine.CreateObject("Drag");
    x.SetParent(&layer);
    EXPECT_EQ(x.Position(), (Vec3{12, 4, 0}));
    // With x gone, y moves up from 1 to 0; it goes back to 1 once x is put in front again.
    EXPECT_EQ(y.SiblingIndex(), 0);
    x.SetParent(&a);
    x.SetSiblingIndex(0);
    EXPECT_EQ(x.SiblingIndex(), 0);
    EXPECT_EQ(y.SiblingIndex(), 1);
    EXPECT_EQ(x.Position(), (Vec3{12, 4, 0}));
}

TEST_F(EngineTest, FindsByNamePathTagAndType) {
    auto& cam = engine.CreateObject("Main Camera");
    auto& audio = engine.CreateObject("Sound");
    // The tag differs from the object's name, so the lookup below cannot succeed by name.
    audio.SetTag("Audio");
    auto& canvas = engine.CreateObject("Canvas");
    auto& bag = engine.CreateObject("Bag");
    bag.SetParent(&canvas);
    AddRecorder(bag, "b");
    EXPECT_EQ(engine.Find("Main Camera"), &cam);
    EXPECT_EQ(engine.Find("Canvas/Bag"), &bag);
    EXPECT_EQ(engine.Find("Bag"), &bag);
    EXPECT_EQ(engine.FindWithTag("Audio"), &audio);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);
    bag.SetActive(false);
    EXPECT_EQ(engine.Find("Bag"), nullptr) << "inactive objects are not found";
    EXPECT_TRUE(engine.FindObjectsOfType<Recorder>().empty());
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(EngineTest, PostedWorkRunsAtTheStartOfTheNextFrameFromAnyThread) {
    int ran = 0;
    std::thread t([&] { engine.Post({}, [&] { ++ran; }); });
    // Joined before ran is read: a zero then means the work is waiting for a frame, not that the
    // thread has yet to post it.
    t.join();
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1);
    Frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(EngineTest, RandomNumbersRepeatWithTheSeed) {
    engine.Seed(42);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(engine.RandomRange(0, 10));
    engine.Seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(engine.RandomRange(0, 10), a[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        // For ints the upper bound is left out, so 3 to 5 gives 3 or 4; the float check allows
        // both ends.
        const int v = engine.RandomRange(3, 5);
        EXPECT_TRUE(v == 3 || v == 4);
        const float f = engine.RandomRange(-1.0f, 1.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(engine.RandomRange(5, 5), 5);
}

TEST_F(EngineTest, KeptObjectsSurviveASceneLoad) {
    auto& keep = engine.CreateObject("Audio");
    auto& child = engine.CreateObject("Music");
    child.SetParent(&keep);
    engine.DontDestroyOnLoad(child);  // keeps the whole hierarchy from its root
    auto& gone = engine.CreateObject("Shelf");
    Ref<SceneObject> keepRef(&keep), goneRef(&gone);
    // Shelf is gone as soon as this returns, without a frame in between, unlike an object passed
    // to Destroy.
    engine.AddScene(std::make_unique<Scene>("Next", 1), false);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(engine.ActiveScene().Name(), "Next");
    EXPECT_EQ(engine.Find("Audio/Music"), &child);
}

}  // namespace
}  // namespace fs::testing
