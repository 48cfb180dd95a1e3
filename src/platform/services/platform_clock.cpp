/*
 * Lets threads sleep until a deadline on either wall time or a time that a caller steps forward.
 * Registering a deadline gives an id; waiting on that id ends in a turn that says whether the
 * deadline was reached, the clock stopped, or a wake cut it short. The stepped clock also counts
 * registered waits and open turns, and Advance blocks on that count until the due ones have
 * finished. Each clock guards its state with one mutex.
 */
#include "platform/services/platform_clock.h"

namespace fs {

ClockTurn& ClockTurn::operator=(ClockTurn&& o) noexcept {
    if (this != &o) {
        // A turn still held here ends first; otherwise the stepped clock would go on counting it.
        End();
        clock_ = std::exchange(o.clock_, nullptr);
        reached_ = o.reached_;
    }
    return *this;
}

void ClockTurn::End() {
    // Clearing the pointer before the call means a second End, or the destructor after it, does
    // nothing, so the clock counts the turn down once.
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
    ClockTurn turn = clock_->Wait(id_, deadline_);
    // Clearing the clock also keeps the destructor from cancelling an id that is already gone.
    // After a wake it stays set, so Wait can be called again.
    if (!turn.woken_) clock_ = nullptr;  // reached or stopped: over
    return turn;
}

void ClockWait::Cancel() {
    if (clock_) std::exchange(clock_, nullptr)->Cancel(id_);
}

// ---- Wall time -------------------------------------------------------------------------

double WallClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::uint64_t WallClock::Register(double) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextId_++;
    // After Stop the id is handed out but not recorded; waiting on it returns at once because
    // stopped_ is set.
    if (!stopped_) waits_.emplace(id, false);
    return id;
}

ClockTurn WallClock::Wait(std::uint64_t id, double deadline) {
    std::unique_lock lock(mutex_);
    const auto until = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(deadline));
    const auto woken = [&] {
        const auto it = waits_.find(id);
        return it != waits_.end() && it->second;
    };
    const bool early = wake_.wait_until(lock, until, [&] { return stopped_ || woken(); });
    // A wake that comes when the deadline has already passed counts as reached, not as woken.
    if (early && !stopped_ && std::chrono::steady_clock::now() < until) {
        // Clears the flag, or the next Wait on this id would return immediately.
        waits_[id] = false;
        return MakeTurn(nullptr, false, true);
    }
    waits_.erase(id);
    return MakeTurn(nullptr, !stopped_);
}

void WallClock::Cancel(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    waits_.erase(id);
}

void WallClock::Wake(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        const auto it = waits_.find(id);
        if (it == waits_.end()) return;
        // The flag outlasts the notification, so a wake sent between two waits is seen by the next
        // one.
        it->second = true;
    }
    wake_.notify_all();
}

void WallClock::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        waits_.clear();
    }
    wake_.notify_all();
}

// ---- The engine's time -----------------------------------------------------------------

double SteppedClock::Now() const { return now_.load(std::memory_order_acquire); }

// Two expected waits and one open turn give 3; only 0 lets Advance skip the lock.
void SteppedClock::Recount() { busy_.store(expected_.size() + turns_, std::memory_order_release); }

std::uint64_t SteppedClock::Register(double deadline) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextId_++;
    if (!stopped_) expected_.emplace(id, Expected{deadline, false});
    Recount();
    return id;
}

ClockTurn SteppedClock::Wait(std::uint64_t id, double deadline) {
    std::unique_lock lock(mutex_);
    const auto reached = [&] { return now_.load(std::memory_order_relaxed) >= deadline; };
    wake_.wait(lock, [&] {
        if (stopped_ || reached()) return true;
        const auto it = expected_.find(id);
        return it != expected_.end() && it->second.woken;
    });
    if (!stopped_ && !reached()) {
        expected_[id].woken = false;  // still expected: Advance waits for it when it falls due
        return MakeTurn(nullptr, false, true);
    }
    expected_.erase(id);
    if (stopped_) {
        Recount();
        // Dropping this wait may be what Advance is blocked on.
        settled_.notify_all();
        return MakeTurn(nullptr, false);
    }
    ++turns_;  // in the same step as leaving expected_: Advance never sees the wait as over
    Recount();
    return MakeTurn(this, true);
}

void SteppedClock::Cancel(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        expected_.erase(id);
        Recount();
    }
    settled_.notify_all();
}

void SteppedClock::Wake(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        const auto it = expected_.find(id);
        if (it == expected_.end()) return;
        it->second.woken = true;
    }
    wake_.notify_all();
}

void SteppedClock::EndTurn() {
    {
        std::lock_guard lock(mutex_);
        --turns_;
        Recount();
    }
    settled_.notify_all();
}

void SteppedClock::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        expected_.clear();
        Recount();
    }
    wake_.notify_all();
    settled_.notify_all();
}

bool SteppedClock::Settled() const {
    // Once stopped, nothing holds Advance back; otherwise one open turn is enough to.
    if (stopped_ || turns_ > 0) return stopped_;
    const double now = now_.load(std::memory_order_relaxed);
    // At time 5.0 a wait due at 4.8 still blocks, while one due at 6.0 does not.
    for (const auto& [id, wait] : expected_)
        if (wait.deadline <= now) return false;
    return true;
}

void SteppedClock::Advance(double now) {
    // Nothing waits on the clock (the usual frame): no lock. A wait expected meanwhile by
    // another thread sees the new time when it is waited for.
    if (busy_.load(std::memory_order_acquire) == 0) {
        if (now > now_.load(std::memory_order_relaxed)) now_.store(now, std::memory_order_release);
        if (onAdvance_) onAdvance_();
        return;
    }
    std::unique_lock lock(mutex_);
    // Time never runs backwards: a smaller value is ignored.
    if (now > now_.load(std::memory_order_relaxed)) now_.store(now, std::memory_order_release);
    if (expected_.empty() && turns_ == 0) return;
    wake_.notify_all();
    // Waiting releases the mutex, which the woken threads need to take their turns.
    settled_.wait_for(lock, std::chrono::seconds(1), [&] { return Settled(); });
}

}  // namespace fs
