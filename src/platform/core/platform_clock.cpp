/*
 * Lets threads wait for a deadline on one of two clocks: steady wall time, or a time that moves
 * only through Advance. On the stepped clock a registered deadline becomes a turn when its wait
 * ends, and Advance holds its caller until due waits and open turns are finished. Stop releases
 * waiters on either clock.
 */
#include "platform/core/platform_clock.h"

namespace fs {

ClockTurn& ClockTurn::operator=(ClockTurn&& o) noexcept {
    if (this != &o) {
        // Ends the turn already held before taking the other; otherwise it would stay counted and
        // keep Advance waiting.
        End();
        clock_ = std::exchange(o.clock_, nullptr);
        reached_ = o.reached_;
    }
    return *this;
}

void ClockTurn::End() {
    if (clock_) std::exchange(clock_, nullptr)->EndTurn();
}

ClockWait& ClockWait::operator=(ClockWait&& o) noexcept {
    if (this != &o) {
        Cancel();
        clock_ = std::exchange(o.clock_, nullptr);
        id_ = o.id_;
        deadline_ = o.deadline_;
    }
    return *this;
}

ClockTurn ClockWait::Wait() {
    if (!clock_) return {};
    // The handle is emptied before the call, so a later Cancel does nothing and a second Wait
    // returns an empty turn.
    return std::exchange(clock_, nullptr)->Wait(id_, deadline_);
}

void ClockWait::Cancel() {
    if (clock_) std::exchange(clock_, nullptr)->Cancel(id_);
}

// ---- Wall time -------------------------------------------------------------------------

double WallClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

ClockTurn WallClock::Wait(std::uint64_t, double deadline) {
    std::unique_lock lock(mutex_);
    // Deadlines are seconds since start_: 2.5 means two and a half seconds after it.
    const auto until = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(deadline));
    wake_.wait_until(lock, until, [&] { return stopped_; });
    return MakeTurn(nullptr, !stopped_);
}

void WallClock::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a waiter cannot test the flag, miss the notification and
        // sleep on to its deadline.
        stopped_ = true;
    }
    wake_.notify_all();
}

// ---- The engine's time -----------------------------------------------------------------

double SteppedClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::uint64_t SteppedClock::Register(double deadline) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextId_++;
    // After Stop the id is still issued but not recorded, since Wait will return at once.
    if (!stopped_) expected_.emplace(id, deadline);
    return id;
}

ClockTurn SteppedClock::Wait(std::uint64_t id, double deadline) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return stopped_ || now_ >= deadline; });
    expected_.erase(id);
    if (stopped_) {
        settled_.notify_all();
        return MakeTurn(nullptr, false);
    }
    ++turns_;  // in the same step as leaving expected_: Advance never sees the wait as over
    return MakeTurn(this, true);
}

void SteppedClock::Cancel(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        expected_.erase(id);
    }
    // This may have been the last due wait that Advance was blocked on.
    settled_.notify_all();
}

void SteppedClock::EndTurn() {
    {
        std::lock_guard lock(mutex_);
        --turns_;
    }
    settled_.notify_all();
}

void SteppedClock::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        expected_.clear();
    }
    wake_.notify_all();
    settled_.notify_all();
}

// Call with mutex_ held. At time 5, a registered deadline of 5 keeps the clock unsettled while one
// of 7 does not; once stopped, it counts as settled even with turns open.
bool SteppedClock::Settled() const {
    if (stopped_ || turns_ > 0) return stopped_;
    for (const auto& [id, deadline] : expected_)
        if (deadline <= now_) return false;
    return true;
}

void SteppedClock::Advance(double now) {
    std::unique_lock lock(mutex_);
    if (now > now_) now_ = now;
    if (expected_.empty() && turns_ == 0) return;
    wake_.notify_all();
    // Waiting releases the mutex so that woken threads can take their turns. The one-second limit
    // means a turn that is never ended delays the caller instead of hanging it.
    settled_.wait_for(lock, std::chrono::seconds(1), [&] { return Settled(); });
}

}  // namespace fs
