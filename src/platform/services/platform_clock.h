#pragma once
// The clock of platform services that stand for the outside world (the ads SDK's network
// latency). Their threads wait on it: on the desktop it is wall time; headless it is the
// engine's real-time clock, advanced once per frame, so what such a thread does at a given
// time happens in the same frame on every run.
//
// The deadline is taken where the request is made (the main thread, say in a load call), and
// waited for on the service's own thread:
//     ClockWait wait = clock.Expect(clock.Now() + latency);    // requesting thread
//     …hand `wait` to the service thread…
//     if (ClockTurn turn = wait.Wait()) {                        // service thread
//         target.Post(owner, [] { …the event… });               // while `turn` lives
//     }
// Headless, the frame that reaches the deadline waits until the turn has ended before it runs
// posted work, so the event runs in that frame whatever the threads' timing.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace fs {

class PlatformClock;

/// The time a service thread acts in, from a wait that reached its deadline until it is
/// destroyed. False when the wait ended because the clock stopped.
class ClockTurn {
public:
    ClockTurn() = default;
    ClockTurn(ClockTurn&& o) noexcept
        : clock_(std::exchange(o.clock_, nullptr)), reached_(o.reached_), woken_(o.woken_) {}
    ClockTurn& operator=(ClockTurn&& o) noexcept;
    ClockTurn(const ClockTurn&) = delete;
    ClockTurn& operator=(const ClockTurn&) = delete;
    ~ClockTurn() { End(); }

    explicit operator bool() const { return reached_; }
    /// Ends the turn early.
    void End();

private:
    friend class PlatformClock;
    friend class ClockWait;
    ClockTurn(PlatformClock* clock, bool reached, bool woken) : clock_(clock), reached_(reached), woken_(woken) {}
    PlatformClock* clock_ = nullptr;  // set while a stepped clock waits for this turn
    bool reached_ = false;
    bool woken_ = false;  // ended early by Wake: the wait still stands
};

/// A deadline expected on a clock, to be waited for once (on any thread). Dropped unwaited, it
/// is forgotten.
class ClockWait {
public:
    ClockWait() = default;
    ClockWait(ClockWait&& o) noexcept : clock_(std::exchange(o.clock_, nullptr)), id_(o.id_), deadline_(o.deadline_) {}
    ClockWait& operator=(ClockWait&& o) noexcept;
    ClockWait(const ClockWait&) = delete;
    ClockWait& operator=(const ClockWait&) = delete;
    ~ClockWait() { Cancel(); }

    double Deadline() const { return deadline_; }
    /// Names this wait for PlatformClock::Wake.
    std::uint64_t Id() const { return id_; }
    /// Blocks until the clock reaches the deadline (or stops: the turn then reads false), or
    /// until the wait is woken (the turn reads false too, and the wait still stands: Pending).
    ClockTurn Wait();
    /// Expected and not yet over: not waited for, or woken before its deadline.
    bool Pending() const { return clock_ != nullptr; }
    void Cancel();

private:
    friend class PlatformClock;
    ClockWait(PlatformClock* clock, std::uint64_t id, double deadline) : clock_(clock), id_(id), deadline_(deadline) {}
    PlatformClock* clock_ = nullptr;
    std::uint64_t id_ = 0;
    double deadline_ = 0;
};

class PlatformClock {
public:
    virtual ~PlatformClock() = default;
    /// Seconds since the clock began. Any thread.
    virtual double Now() const = 0;
    /// Registers `deadline` now; wait for it with the result. Any thread.
    ClockWait Expect(double deadline) { return ClockWait(this, Register(deadline), deadline); }
    /// Expect and wait at once: for a thread that takes the deadline itself.
    ClockTurn WaitUntil(double deadline) { return Expect(deadline).Wait(); }
    /// Wakes every waiter for good; later waits return at once, false.
    virtual void Stop() = 0;
    /// Any thread: the wait `id` (ClockWait::Id), being waited for now or next, returns early
    /// and still stands, its deadline still expected. What a service thread waiting for its
    /// soonest deadline needs when a sooner one comes (or it is told to stop). Nothing once
    /// the wait is over.
    virtual void Wake(std::uint64_t id) = 0;

protected:
    static ClockTurn MakeTurn(PlatformClock* heldBy, bool reached, bool woken = false) {
        return ClockTurn(heldBy, reached, woken);
    }
    virtual std::uint64_t Register(double deadline) = 0;
    /// Blocks until `deadline` of wait `id` is reached or the clock stops.
    virtual ClockTurn Wait(std::uint64_t id, double deadline) = 0;
    virtual void Cancel(std::uint64_t /*id*/) {}
    /// Called once for a turn made with this clock.
    virtual void EndTurn() {}
    friend class ClockTurn;
    friend class ClockWait;
};

/// Wall time (std::chrono::steady_clock) since the clock was made.
class WallClock final : public PlatformClock {
public:
    WallClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override;
    void Stop() override;
    void Wake(std::uint64_t id) override;

private:
    std::uint64_t Register(double) override;
    ClockTurn Wait(std::uint64_t id, double deadline) override;
    void Cancel(std::uint64_t id) override;

    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::uint64_t, bool> waits_;  // waits not over, by id: woken
    std::uint64_t nextId_ = 1;
    bool stopped_ = false;
};

/// Time the engine sets: Advance is called by the main thread at the start of each frame and
/// returns once every wait whose deadline it reached has had its turn (or after a second of
/// wall time, so a stuck service cannot hang the game).
class SteppedClock final : public PlatformClock {
public:
    double Now() const override;
    void Stop() override;
    void Wake(std::uint64_t id) override;
    void Advance(double now);
    /// Called by Advance once the time is set (main thread): where a build without threads
    /// does a service's turn, at the moment its thread would. Empty: none.
    void SetOnAdvance(std::function<void()> f) { onAdvance_ = std::move(f); }

private:
    std::function<void()> onAdvance_;
    struct Expected {
        double deadline = 0;
        bool woken = false;
    };
    std::uint64_t Register(double deadline) override;
    ClockTurn Wait(std::uint64_t id, double deadline) override;
    void Cancel(std::uint64_t id) override;
    void EndTurn() override;
    bool Settled() const;  // with the mutex held
    void Recount();        // with the mutex held

    mutable std::mutex mutex_;
    std::condition_variable wake_;                // waiters
    std::condition_variable settled_;             // Advance
    std::atomic<double> now_{0};                  // written under the lock while anything waits
    std::map<std::uint64_t, Expected> expected_;  // waits whose deadline has not had its turn
    std::uint64_t nextId_ = 1;
    std::size_t turns_ = 0;  // turns not ended
    bool stopped_ = false;
    // Waits expected plus turns not ended, readable without the lock: a frame in which no
    // service waits on the clock takes no lock.
    std::atomic<std::size_t> busy_{0};
};

}  // namespace fs
