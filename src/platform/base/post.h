#pragma once
// Work handed to the main thread from other threads (the ads SDK's events), with the owner
// whose work it is.
//
// The engine owns one PostQueue and hands out PostTargets, which hold it weakly: a thread that
// posts after the engine is gone is refused, and nothing it touches has been freed. Work runs
// at the start of the next frame, in the order it was posted, unless its owner is gone by then.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/function.h"
#include "platform/base/object.h"

namespace fs {

/// Whose work a posted piece of work is: an engine object (a behaviour, a scene object) or
/// something kept by a shared_ptr. Make it on the main thread (it reads the object's identity),
/// then copy it to any thread; whether the owner lives is read on the main thread, when the
/// work is due.
class WorkOwner {
public:
    /// Work nobody owns: it runs as long as the engine does.
    WorkOwner() = default;
    WorkOwner(const Object& object) : slot_(object.Slot()), generation_(object.Generation()) {}
    WorkOwner(const Object* object) {
        if (object)
            *this = WorkOwner(*object);
        else
            orphan_ = true;
    }
    template <class T>
    WorkOwner(const Ref<T>& ref) : WorkOwner(static_cast<const Object*>(ref.Get())) {}
    template <class T>
    WorkOwner(const std::shared_ptr<T>& owner) : shared_(owner), isShared_(true) {}
    template <class T>
    WorkOwner(const std::weak_ptr<T>& owner) : shared_(owner), isShared_(true) {}

    /// Main thread.
    bool Alive() const {
        if (orphan_) return false;
        if (isShared_) return !shared_.expired();
        return slot_ == 0 || Object::CurrentGeneration(slot_) == generation_;
    }

private:
    std::weak_ptr<const void> shared_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    bool isShared_ = false;
    bool orphan_ = false;  // made from an object already gone
};

using Work = Function<void()>;

/// The main thread's queue. Thread safe; the engine runs it and closes it when it goes.
class PostQueue {
public:
    /// Queues `work` for `owner`; false (and `work` dropped) once the queue is closed.
    bool Post(const WorkOwner& owner, Work work);
    /// Main thread: runs what was posted before the call whose owner lives; work posted while
    /// it runs waits for the next call. A piece that throws is logged and the rest goes on.
    void Run();
    /// Refuses every later post and drops what waits (main thread, with the engine).
    void Close();
    std::size_t Pending() const;

private:
    struct Entry {
        WorkOwner owner;
        Work work;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> pending_;
    std::vector<Entry> running_;  // kept to reuse its storage
    bool closed_ = false;
    // Set with pending_ under the lock: a frame with nothing posted takes no lock.
    std::atomic<bool> anyPending_{false};
};

/// What other threads keep to post to an engine: holds its queue weakly.
class PostTarget {
public:
    PostTarget() = default;
    explicit PostTarget(std::weak_ptr<PostQueue> queue) : queue_(std::move(queue)) {}
    /// Any thread. False when the engine is gone (or never was): the work is not run.
    bool Post(const WorkOwner& owner, Work work) const {
        if (auto q = queue_.lock()) return q->Post(owner, std::move(work));
        return false;
    }

private:
    std::weak_ptr<PostQueue> queue_;
};

}  // namespace fs
