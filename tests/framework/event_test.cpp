/*
 * Checks callbacks that can be compared and the events that hold them. A callback has an identity
 * which its copies share, and an event uses it to find what to unsubscribe. A raise works on the
 * list as it stood when the raise began, in subscription order, so handlers may change the list
 * meanwhile. The last tests do the same from several threads and compare exact counts, where a
 * lost update would show as a number too low.
 */
#include "framework/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Tormeli::Common {
namespace {

using Calls = std::vector<std::string>;

// The list is held by reference and must outlive the callback; the name is copied. Each call makes
// a callback with an identity of its own, even for the same name.
MessageCallback Recorder(Calls& calls, std::string name) {
    return [&calls, name](const std::string& message) { calls.push_back(name + ":" + message); };
}

TEST(Action, CopiesAreTheSameCallbackAndSeparateOnesAreNot) {
    int calls = 0;
    auto body = [&calls] { ++calls; };
    Callback a = body;
    Callback copy = a;
    // Built from the same lambda as `a` but wrapped a second time, which makes it a different
    // callback.
    Callback other = body;
    EXPECT_EQ(a, copy);
    EXPECT_NE(a, other);
    copy();
    EXPECT_EQ(calls, 1);
}

TEST(Action, AbsentCallbacksAreSkipped) {
    Callback absent;
    Callback fromNull = nullptr;
    // An empty function must be recognised when it is converted. Wrapped as if it were a body, it
    // would throw std::bad_function_call when called.
    Callback fromEmptyFunction = std::function<void()>();
    void (*nullPointer)() = nullptr;
    Callback fromNullPointer = nullPointer;
    for (const Callback* callback : {&absent, &fromNull, &fromEmptyFunction, &fromNullPointer}) {
        EXPECT_FALSE(*callback);
        (*callback)();  // must not throw
    }
    // Absent callbacks have no identity to tell them apart, so they compare equal.
    EXPECT_EQ(absent, fromNull);
}

TEST(Event, RaisesInSubscriptionOrderAndTwiceForADoubleSubscription) {
    Event<const std::string&> event;
    Calls calls;
    auto a = Recorder(calls, "a");
    auto b = Recorder(calls, "b");
    event.Subscribe(a);
    event.Subscribe(b);
    event.Subscribe(a);
    event.Raise("m");
    EXPECT_EQ(calls, (Calls{"a:m", "b:m", "a:m"}));

    // Unsubscribing once removes the last occurrence only.
    calls.clear();
    event.Unsubscribe(a);
    event.Raise("n");
    EXPECT_EQ(calls, (Calls{"a:n", "b:n"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, IgnoresUnknownAndAbsentCallbacksAndEmptyRaises) {
    Event<const std::string&> event;
    Calls calls;
    event.Raise("nobody");
    auto a = Recorder(calls, "a");
    // An absent callback is not stored, which is why the count below is 0 and not 1.
    event.Subscribe(MessageCallback());
    event.Unsubscribe(Recorder(calls, "a"));  // same body, different callback
    event.Unsubscribe(MessageCallback());
    EXPECT_EQ(event.Count(), 0u);
    event.Subscribe(a);
    // It would record the same text as `a`, but it is another callback, so `a` stays subscribed.
    event.Unsubscribe(Recorder(calls, "a"));
    event.Raise("m");
    EXPECT_EQ(calls, (Calls{"a:m"}));
}

TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<const std::string&> event;
    Calls calls;
    // Declared before it gets its body, so that the lambda can capture it by reference and
    // unsubscribe itself by name.
    MessageCallback self;
    auto late = Recorder(calls, "late");
    self = [&](const std::string& message) {
        calls.push_back("self:" + message);
        event.Unsubscribe(self);
        event.Subscribe(late);
    };
    auto after = Recorder(calls, "after");
    event.Subscribe(self);
    event.Subscribe(after);

    // The list is self, after when this raise starts, and both run. Meanwhile self leaves and late
    // joins at the end, so the next raise runs after, late.
    event.Raise("1");
    EXPECT_EQ(calls, (Calls{"self:1", "after:1"}));
    calls.clear();
    event.Raise("2");
    EXPECT_EQ(calls, (Calls{"after:2", "late:2"}));
}

TEST(Event, AHandlerThatUnsubscribesAnotherDuringARaiseDoesNotStopIt) {
    Event<> event;
    Calls calls;
    Callback second = [&] { calls.push_back("second"); };
    Callback first = [&] {
        calls.push_back("first");
        event.Unsubscribe(second);
    };
    event.Subscribe(first);
    event.Subscribe(second);
    event.Raise();
    // The second raise runs `first` alone, and its repeated unsubscribe finds nothing to remove.
    event.Raise();
    EXPECT_EQ(calls, (Calls{"first", "second", "first"}));
}

// The handlers run in order: the first records 3, the second throws, and the third would record -3
// but is never reached.
TEST(Event, AThrowingHandlerStopsTheRaiseAndReachesTheCaller) {
    Event<int> event;
    std::vector<int> seen;
    event.Subscribe([&](int value) { seen.push_back(value); });
    event.Subscribe([](int) { throw std::runtime_error("boom"); });
    event.Subscribe([&](int value) { seen.push_back(-value); });
    EXPECT_THROW(event.Raise(3), std::runtime_error);
    EXPECT_EQ(seen, (std::vector<int>{3}));
}

TEST(Event, ClearDropsEverySubscription) {
    Event<bool> event;
    int calls = 0;
    event.Subscribe([&](bool) { ++calls; });
    event.Clear();
    event.Raise(true);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(event.Count(), 0u);
}

constexpr int kThreads = 8;
constexpr int kPerThread = 200;

/// `step` done kPerThread times on each of kThreads threads at once; back once every thread is.
template <class Step>
void OnThreadsAtOnce(const Step& step) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The step is used by reference, which holds because all threads are joined before this
        // function returns.
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                step();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

TEST(Event, ConcurrentSubscribersAreAllKept) {
    Event<> event;
    std::atomic<int> calls{0};
    OnThreadsAtOnce([&] { event.Subscribe([&calls] { ++calls; }); });
    // 8 threads times 200 subscriptions make 1600.
    EXPECT_EQ(event.Count(), static_cast<std::size_t>(kThreads * kPerThread));
    event.Raise();
    EXPECT_EQ(calls.load(), kThreads * kPerThread);
}

TEST(Event, ConcurrentSubscribeAndUnsubscribeLeaveExactlyTheKeptOnes) {
    Event<> event;
    std::atomic<int> calls{0};
    OnThreadsAtOnce([&] {
        // Made anew in each step, so each thread removes its own temporary callback and not that
        // of another thread.
        Callback temporary = [] {};
        Callback kept = [&calls] { ++calls; };
        event.Subscribe(temporary);
        event.Subscribe(kept);
        event.Unsubscribe(temporary);
        event.Raise();  // raising meanwhile is allowed; the count below is what matters
    });
    // 3200 subscriptions were made and the 1600 temporary ones removed again.
    EXPECT_EQ(event.Count(), static_cast<std::size_t>(kThreads * kPerThread));
    // The raises made during the threads' work added an amount that depends on timing, so the
    // count starts again before the one raise that is checked.
    calls = 0;
    event.Raise();
    EXPECT_EQ(calls.load(), kThreads * kPerThread);
}

}  // namespace
}  // namespace Tormeli::Common
