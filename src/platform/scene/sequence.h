#pragma once
// Timed sequences: coroutines advanced once per frame by the engine.
//
//   Sequence Blink(SceneObject& o) {
//       o.SetActive(false);
//       co_await WaitSeconds{0.5f};   // game time (slowed by the time scale)
//       o.SetActive(true);
//   }
//   StartSequence(Blink(*obj));
//
// A sequence may wait for the next frame, for a sum of frame times (scaled or real), for
// another sequence (which starts at once and resumes this one when it ends), or for a
// scene-load handle. It is owned by the behaviour that started it and dropped with it.
//
// An awaiter with members that own something needs a constructor: g++ 12 destroys an
// aggregate-initialised temporary in a co_await twice.

#include <exception>
#include <memory>
#include <utility>

#include "platform/base/compat.h"

namespace fs {

class LoadHandle;

/// What a suspended sequence waits for; read by the engine each frame.
struct SequenceWait {
    enum class Kind { NextFrame, GameTime, RealTime, Load, Child } kind = Kind::NextFrame;
    double until = 0;     // engine clock value at which the wait ends (GameTime, RealTime)
    long long frame = 0;  // the frame in which the sequence suspended; resumes on a later one
    std::shared_ptr<const LoadHandle> load;
};

class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        co::coroutine_handle<promise_type> child;   // innermost running sub-sequence
        co::coroutine_handle<promise_type> parent;  // resumed when this one ends
        co::coroutine_handle<promise_type> start;   // a sub-sequence just awaited: it runs next
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        // An ended sequence stays suspended at its end; Resume hands over to its parent.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type>) noexcept {}
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle Raw() const { return handle_; }

    /// Resumes `h`, then in the same frame what it hands over to: a sub-sequence it started,
    /// and a sequence whose sub-sequence ended. The hand-overs are a loop here rather than the
    /// coroutines' own symmetric transfer, which needs tail calls (WebAssembly's are missing
    /// from older browsers).
    static void Resume(Handle h) {
        for (;;) {
            h.resume();
            auto& p = h.promise();
            if (h.done()) {
                const Handle up = p.parent;
                if (!up) return;
                up.promise().child = {};
                h = up;
            } else if (p.start) {
                h = std::exchange(p.start, {});
            } else {
                return;
            }
        }
    }

    /// co_await on a sequence runs it as a sub-sequence: it starts at once and this one
    /// resumes, in the same frame, when it ends.
    struct ChildAwaiter {
        Sequence* child;
        bool await_ready() const { return child->Done(); }
        void await_suspend(Handle parent) {
            auto c = child->handle_;
            c.promise().parent = parent;
            parent.promise().wait.kind = SequenceWait::Kind::Child;
            // The engine resumes the innermost sequence: record it on the whole chain's root.
            parent.promise().child = c;
            parent.promise().start = c;
        }
        void await_resume() const {
            if (child->handle_ && child->handle_.promise().error)
                std::rethrow_exception(child->handle_.promise().error);
        }
    };
    ChildAwaiter operator co_await() & { return ChildAwaiter{this}; }
    ChildAwaiter operator co_await() && { return ChildAwaiter{this}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
template <SequenceWait::Kind K>
struct TimedAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
/// Resumes on the first frame on which the game clock has advanced by `seconds`.
using WaitSeconds = detail::TimedAwaiter<SequenceWait::Kind::GameTime>;
/// As WaitSeconds, on the real (unscaled) clock.
using WaitRealSeconds = detail::TimedAwaiter<SequenceWait::Kind::RealTime>;

/// Resumes on the frame after the load is done.
struct WaitLoad {
    explicit WaitLoad(std::shared_ptr<const LoadHandle> h) : handle(std::move(h)) {}
    std::shared_ptr<const LoadHandle> handle;
    bool await_ready() const noexcept;
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace fs
