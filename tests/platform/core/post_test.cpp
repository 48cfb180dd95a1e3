// Work handed over from other threads (the Threads* tests also run under ThreadSanitizer), the
// engine's small-buffer callable and the clock of outside-world services.
#include "platform/base/post.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "platform/base/function.h"
#include "platform/services/platform_clock.h"

namespace fs::testing {
namespace {

// Small callables live inside the Function and large ones outside it, but both must behave alike
// when called, moved or empty.
TEST(Function, HoldsSmallCallablesInPlaceAndLargeOrMoveOnlyOnesToo) {
    void* a = nullptr;
    void* b = nullptr;
    // Two equal null pointers make (a == b) count as 1, so the call returns 3 + 1 = 4.
    auto small = [a, b, n = 3] { return n + (a == b); };
    static_assert(Function<int()>::Fits<decltype(small)>());
    struct Big {
        char bytes[200] = {};
        int operator()() const { return 200; }
    };
    static_assert(!Function<int()>::Fits<Big>());

    Function<int()> f = small;
    EXPECT_TRUE(f.IsInline());
    EXPECT_EQ(f(), 4);
    Function<int()> g = Big{};
    EXPECT_FALSE(g.IsInline());
    // Moving hands over the large callable and leaves the source empty, which its bool conversion
    // shows.
    Function<int()> moved = std::move(g);
    EXPECT_FALSE(g);
    EXPECT_EQ(moved(), 200);
    auto owned = std::make_unique<int>(9);
    // The lambda holds a unique_ptr and cannot be copied, which std::function would refuse.
    Function<int()> moveOnly = [p = std::move(owned)] { return *p; };
    f = std::move(moveOnly);
    EXPECT_EQ(f(), 9);
    // An empty std::function must give an empty Function, not one that wraps it and looks
    // callable.
    EXPECT_FALSE(Function<int()>(std::function<int()>()));
    Function<int()> empty;
    EXPECT_THROW(empty(), std::bad_function_call);
}

TEST_F(EngineTest, WorkWhoseOwnerIsGoneIsDropped) {
    SceneObject& holder = engine.CreateObject("Holder");
    Recorder& owner = AddRecorder(holder, "owner");
    auto shared = std::make_shared<int>(0);
    std::vector<std::string> ran;
    engine.Post(owner, [&] { ran.push_back("behaviour"); });
    engine.Post(shared, [&] { ran.push_back("shared"); });
    // An empty owner means the work belongs to nobody and runs regardless; compare the null Object
    // pointer below, which means an owner that has already gone.
    engine.Post({}, [&] { ran.push_back("nobody's"); });
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"behaviour", "shared", "nobody's"}));

    ran.clear();
    engine.Post(owner, [&] { ran.push_back("behaviour"); });
    engine.Post(shared, [&] { ran.push_back("shared"); });
    engine.DestroyImmediate(holder);
    // This drops the last reference, so it works as a test only if the posted work does not keep
    // its owner alive.
    shared.reset();
    Frames(2);
    EXPECT_TRUE(ran.empty()) << "owners gone before their work was due";
    // The post is accepted, returning true, although its work will never run: true says that the
    // engine took it, not that it will happen.
    EXPECT_TRUE(engine.Post(static_cast<const Object*>(nullptr), [&] { ran.push_back("x"); }));
    Frames(1);
    EXPECT_TRUE(ran.empty()) << "an owner already gone when posting owns nothing alive";
}

TEST(PostTarget, APostAfterTheEngineIsGoneIsRefused) {
    PostTarget target;
    EXPECT_FALSE(target.Post({}, [] {})) << "no engine yet";
    int ran = 0;
    {
        Engine engine;
        target = engine.Target();
        EXPECT_TRUE(target.Post({}, [&] { ++ran; }));
        engine.Step(0.1f);
        EXPECT_TRUE(target.Post({}, [&] { ++ran; }));  // never runs: the engine goes first
    }
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(target.Post({}, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

// Four threads post for eight owners while the main thread steps 200 frames and destroys owner 0
// in frame 10, owner 1 in frame 30 and so on to owner 7 in frame 150. The work must never run
// after its owner went, and posting must stay possible after the engine itself is gone.
TEST(ThreadsPost, OwnedWorkFromManyThreadsWhileFramesRunAndOwnersGo) {
    DebugLog::SetEcho(false);
    RegisterType<Recorder>("Recorder");
    constexpr int kThreads = 4;
    constexpr int kOwners = 8;
    // An optional, so that the engine can be destroyed at a chosen moment while the threads still
    // hold its target.
    std::optional<Engine> engine(std::in_place);
    std::vector<Ref<SceneObject>> objects;
    std::vector<WorkOwner> owners;
    for (int i = 0; i < kOwners; ++i) {
        SceneObject& o = engine->CreateObject("Owner" + std::to_string(i));
        o.AddComponent<Recorder>();
        objects.emplace_back(&o);
        owners.emplace_back(o);  // made on the main thread, copied to the posting threads
    }
    std::vector<int> runs(kOwners, 0);  // main thread only
    // -1 means still alive, -2 destroyed in the current frame, and 0 or more the number of runs
    // when it went.
    std::vector<int> runsAtDeath(kOwners, -1);
    const PostTarget target = engine->Target();
    std::atomic<bool> stop{false};
    std::atomic<int> refused{0};
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; !stop.load(); ++n) {
                const int i = (n + t) % kOwners;
                if (!target.Post(owners[i], [&runs, i] { ++runs[i]; })) refused.fetch_add(1);
                // Counted after the first post, so once all threads are counted, work is waiting
                // before the first frame. Thread 0 posts first for owner 0, which is why runs[0]
                // must be above zero at the end.
                if (n == 0) started.fetch_add(1);
                std::this_thread::yield();
            }
        });
    while (started.load() < kThreads) std::this_thread::yield();
    for (int frame = 0; frame < 200; ++frame) {
        if (frame % 20 == 10 && frame / 20 < kOwners) {
            const int i = frame / 20;
            engine->Destroy(*objects[i]);
            runsAtDeath[i] = -2;  // counted once the destroy is done, at the end of the frame
        }
        engine->Step(1.0f / 60);
        for (int i = 0; i < kOwners; ++i)
            if (runsAtDeath[i] == -2) runsAtDeath[i] = runs[i];
        std::this_thread::yield();
    }
    for (int i = 0; i < kOwners; ++i)
        if (runsAtDeath[i] >= 0) {
            EXPECT_EQ(runs[i], runsAtDeath[i]) << "owner " << i << " ran after it was gone";
        }
    EXPECT_GT(runs[0], 0) << "work posted before the first frame, its owner alive until frame 10";
    engine.reset();  // the threads still post
    // Waits for 40 more refusals, so the threads are known to have posted to the destroyed engine
    // before they are stopped.
    const int refusedBefore = refused.load();
    while (refused.load() < refusedBefore + kThreads * 10) std::this_thread::yield();
    stop = true;
    for (auto& t : threads) t.join();
}

TEST(ThreadsClock, AServiceThreadActsInTheFrameThatReachesItsDeadline) {
    // The same frame on every run: the latency is counted on the engine's clock.
    for (int run = 0; run < 20; ++run) {
        Engine engine;
        long long postedIn = -1;
        const PostTarget target = engine.Target();
        PlatformClock& clock = engine.OutsideClock();
        // The deadline is registered on the main thread before the other thread exists; otherwise
        // the frames could pass it before the thread asked. Steps of 0.1 reach 0.5 in frame 5.
        ClockWait wait = clock.Expect(clock.Now() + 0.5);  // where the request is made
        std::thread sdk([&] {
            // The turn lives until the end of the if statement, so the post is made while the
            // thread still holds it.
            if (auto turn = wait.Wait()) target.Post({}, [&] { postedIn = Engine::Current().FrameCount(); });
        });
        for (int frame = 0; frame < 10; ++frame) engine.Step(0.1f);
        sdk.join();
        EXPECT_EQ(postedIn, 5) << "run " << run;
    }
}

TEST(ThreadsClock, AWokenWaitStillStandsAndActsInTheFrameThatReachesItsDeadline) {
    // A service thread waiting for a late deadline is woken to take a sooner one; its first
    // wait keeps its deadline and still lands in its own frame.
    for (int run = 0; run < 20; ++run) {
        Engine engine;
        PlatformClock& clock = engine.OutsideClock();
        const PostTarget target = engine.Target();
        ClockWait late = clock.Expect(0.75);
        ClockWait soon = clock.Expect(0.25);
        const std::uint64_t lateId = late.Id();
        long long lateIn = -1, soonIn = -1;
        std::atomic<bool> waiting{false};
        std::thread sdk([&] {
            waiting = true;
            ClockTurn first = late.Wait();
            EXPECT_FALSE(first);
            EXPECT_TRUE(late.Pending());
            if (auto turn = soon.Wait()) target.Post({}, [&] { soonIn = Engine::Current().FrameCount(); });
            if (auto turn = late.Wait()) target.Post({}, [&] { lateIn = Engine::Current().FrameCount(); });
        });
        while (!waiting) std::this_thread::yield();
        // The flag is set before Wait() is entered, so this wake may come first and must then be
        // remembered. Afterwards 0.25 is reached in frame 3 (0.3) and 0.75 in frame 8 (0.8).
        clock.Wake(lateId);
        for (int frame = 0; frame < 10; ++frame) engine.Step(0.1f);
        sdk.join();
        EXPECT_EQ(soonIn, 3) << "run " << run;
        EXPECT_EQ(lateIn, 8) << "run " << run;
    }
}

// A service of the engine that owns a thread, as the ads SDK does.
struct ServiceThread {
    std::thread thread;
    ~ServiceThread() {
        if (thread.joinable()) thread.join();
    }
};

TEST(ThreadsClock, AServiceThreadWaitingWhenItsEngineGoesIsWokenAndItsPostRefused) {
    std::atomic<int> outcome{0};
    {
        Engine engine;
        PlatformClock& clock = engine.OutsideClock();
        engine.Local<ServiceThread>().thread = std::thread([&outcome, &clock, target = engine.Target()] {
            auto turn = clock.WaitUntil(1000);
            const bool posted = target.Post({}, [] {});
            // Encodes both results in one number: 22 is 2 for no turn plus 20 for a refused post.
            outcome = (turn ? 1 : 2) + (posted ? 10 : 20);
        });
        engine.Step(0.1f);
    }  // stops the clock, then joins the thread with the service
    EXPECT_EQ(outcome.load(), 22);
}

TEST(WallClock, WaitsForRealTimeAndStops) {
    WallClock clock;
    const double start = clock.Now();
    EXPECT_TRUE(clock.WaitUntil(start + 0.01));
    EXPECT_GE(clock.Now(), start + 0.01);
    // Whether Stop() comes before or after the thread begins to wait, the wait must end with
    // false.
    std::thread waiter([&] { EXPECT_FALSE(clock.WaitUntil(1e6)); });
    clock.Stop();
    waiter.join();
    EXPECT_FALSE(clock.WaitUntil(0)) << "stopped for good";
}

}  // namespace
}  // namespace fs::testing
