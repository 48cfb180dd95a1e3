#pragma once
// Callbacks with an identity, and events: ordered lists of them with subscribe and unsubscribe.
// One kind for every listener of the engine (component event lists), of the framework
// (`Action`, `Event`) and of platform services.
//
// A callable cannot tell whether two of its kind are the same one, yet an event must be able
// to unsubscribe exactly the callback it was given: an Action is a shared handle to one
// fs::Function, and copies of the handle are the same callback.

#include <concepts>
#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/function.h"

namespace fs {

/// A callable taking `Args`, or absent. Copies compare equal and share the callable; two Actions
/// made separately (even from the same lambda) are different callbacks, so keep the Action you
/// subscribed in order to unsubscribe it. Calling an absent Action does nothing. Immutable once
/// made: copies may be passed to and called from any thread the callable itself allows.
template <class... Args>
class Action {
public:
    using Callable = Function<void(Args...)>;

    Action() = default;
    Action(std::nullptr_t) {}

    /// Wraps `callable` as a new callback; an empty std::function or null function pointer gives
    /// an absent Action.
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Action> && !std::same_as<std::remove_cvref_t<F>, std::nullptr_t> &&
             std::invocable<std::decay_t<F>&, Args...>) Action(F&& callable) {
        Callable function(std::forward<F>(callable));
        if (function) target_ = std::make_shared<const Callable>(std::move(function));
    }

    explicit operator bool() const noexcept { return target_ != nullptr; }

    void operator()(Args... args) const {
        if (target_) (*target_)(std::forward<Args>(args)...);
    }

    friend bool operator==(const Action& a, const Action& b) noexcept { return a.target_ == b.target_; }

private:
    std::shared_ptr<const Callable> target_;
};

namespace detail {

/// A shared_ptr that threads load, store and compare-and-swap. The mutex is held only to copy
/// or swap the pointer; what the old value frees is freed after it is released. (libstdc++ 12's
/// std::atomic<std::shared_ptr> unlocks with relaxed order after a load, which lets a reader pair
/// a stale count with a new pointer on weakly ordered CPUs.)
template <class T>
class SharedSlot {
public:
    std::shared_ptr<T> Load() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    void Store(std::shared_ptr<T> value) {
        std::lock_guard lock(mutex_);
        value_.swap(value);
    }

    /// Installs `desired` if the slot still holds `expected`; otherwise loads the current value
    /// into `expected` and returns false.
    bool CompareExchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::lock_guard lock(mutex_);
        if (value_ != expected) {
            expected = value_;
            return false;
        }
        value_.swap(desired);  // the old list is released with `desired`, after the lock
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

}  // namespace detail

/// The subscribe/unsubscribe side of an event, which is what contracts expose. Any thread:
/// each change builds a new list and installs it with a compare-and-swap, retrying if another
/// thread changed the list meanwhile.
template <class... Args>
class IEvent {
public:
    using Handler = Action<Args...>;

    IEvent(const IEvent&) = delete;
    IEvent& operator=(const IEvent&) = delete;

    /// Appends `handler`; the same handler subscribed twice is called twice. Absent: ignored.
    void Subscribe(Handler handler) {
        if (!handler) return;
        Update([&](const std::shared_ptr<const List>& current) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            next->push_back(handler);
            return std::shared_ptr<const List>(std::move(next));
        });
    }

    /// Removes the last occurrence of `handler`; a handler that is not subscribed is ignored.
    void Unsubscribe(const Handler& handler) {
        if (!handler) return;
        Update([&](const std::shared_ptr<const List>& current) -> std::shared_ptr<const List> {
            if (!current) return current;
            for (auto it = current->rbegin(); it != current->rend(); ++it) {
                if (*it == handler) {
                    auto next = std::make_shared<List>(*current);
                    next->erase(next->begin() + (current->rend() - it - 1));
                    return next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
                }
            }
            return current;
        });
    }

    /// Number of subscriptions right now.
    std::size_t Count() const {
        auto list = handlers_.Load();
        return list ? list->size() : 0;
    }

protected:
    using List = std::vector<Handler>;

    IEvent() = default;
    ~IEvent() = default;

    /// `change` maps the current list (null when empty) to the next one; returning `current`
    /// itself means nothing changes.
    template <class Change>
    void Update(Change change) {
        auto current = handlers_.Load();
        for (;;) {
            auto next = change(current);
            if (next == current) return;
            if (handlers_.CompareExchange(current, std::move(next))) return;
        }
    }

    detail::SharedSlot<const List> handlers_;
};

/// An event owned by the class that raises it; the owner hands out the IEvent side.
template <class... Args>
class Event final : public IEvent<Args...> {
public:
    Event() = default;

    /// Calls, in subscription order, the handlers subscribed when the raise began; changes made
    /// meanwhile (also by the handlers) apply from the next raise. A handler that throws ends
    /// the raise and the exception reaches the caller.
    void Raise(Args... args) const {
        auto list = this->handlers_.Load();
        if (!list) return;
        for (const auto& handler : *list) handler(args...);
    }

    /// Drops every subscription.
    void Clear() { this->handlers_.Store(nullptr); }

    /// Takes the subscriptions of `other` in place of its own (a copied component keeps the
    /// listeners of its original).
    void Assign(const Event& other) { this->handlers_.Store(other.handlers_.Load()); }
};

}  // namespace fs
