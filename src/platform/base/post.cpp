/*
 * Carries work from any thread to the main thread in batches: Post appends under the lock, and Run
 * takes the whole batch and executes it unlocked.
 */
#include "platform/base/post.h"

#include <exception>
#include <string>

#include "platform/base/log.h"

namespace fs {

bool PostQueue::Post(const WorkOwner& owner, Work work) {
    if (!work) return false;
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    pending_.push_back({owner, std::move(work)});
    anyPending_.store(true, std::memory_order_release);
    return true;
}

void PostQueue::Run() {
    if (!anyPending_.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(mutex_);
        anyPending_.store(false, std::memory_order_relaxed);
        if (pending_.empty()) return;
        // Work runs after the lock is released, so it may call Post without deadlocking on mutex_.
        running_.swap(pending_);
    }
    for (auto& entry : running_) {
        // Tested just before each piece, so work is skipped even when an earlier piece of the same
        // batch destroyed its owner.
        if (!entry.owner.Alive()) continue;
        try {
            entry.work();
        } catch (const std::exception& e) {
            DebugLog::Log(std::string("Posted work failed: ") + e.what());
        } catch (...) {
            DebugLog::Log("Posted work failed: an exception that is not a std::exception");
        }
    }
    running_.clear();
}

void PostQueue::Close() {
    // Outlives the locked block, so dropped work is destroyed with mutex_ free and a destructor
    // that posts is refused, not deadlocked.
    std::vector<Entry> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(pending_);
        anyPending_.store(false, std::memory_order_relaxed);
    }
}

std::size_t PostQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace fs
