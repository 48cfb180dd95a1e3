#pragma once
// Events: ordered lists of Actions. The list is immutable and replaced as a whole, so a raise
// walks the list as it was when the raise began, and subscribers may come and go from any thread.

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/action.h"

namespace Tormeli::Common {

namespace Detail {

/// A shared_ptr that threads load, store and compare-and-swap. The mutex is held only to copy
/// or swap the pointer; what the old value frees is freed after it is released. (libstdc++ 12's
/// std::atomic<std::shared_ptr> unlocks with relaxed order after a load, which lets a reader pair
/// a stale count with a new pointer on weakly ordered CPUs.)
template <class T>
class SharedSlot {
public:
    std::shared_ptr<T> Load() const {
        std::lock_guard lock(_mutex);
        return _value;
    }

    void Store(std::shared_ptr<T> value) {
        {
            std::lock_guard lock(_mutex);
            _value.swap(value);
        }
    }

    /// Installs `desired` if the slot still holds `expected`; otherwise loads the current value
    /// into `expected` and returns false.
    bool CompareExchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::lock_guard lock(_mutex);
        if (_value != expected) {
            expected = _value;
            return false;
        }
        _value.swap(desired);  // the old list is released with `desired`, after the lock
        return true;
    }

private:
    mutable std::mutex _mutex;
    std::shared_ptr<T> _value;
};

}  // namespace Detail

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
        if (!handler) {
            return;
        }
        Update([&](const std::shared_ptr<const List>& current) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            next->push_back(handler);
            return std::shared_ptr<const List>(std::move(next));
        });
    }

    /// Removes the last occurrence of `handler`; a handler that is not subscribed is ignored.
    void Unsubscribe(const Handler& handler) {
        if (!handler) {
            return;
        }
        Update([&](const std::shared_ptr<const List>& current) -> std::shared_ptr<const List> {
            if (!current) {
                return current;
            }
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
        auto list = _handlers.Load();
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
        auto current = _handlers.Load();
        for (;;) {
            auto next = change(current);
            if (next == current) {
                return;
            }
            if (_handlers.CompareExchange(current, std::move(next))) {
                return;
            }
        }
    }

    Detail::SharedSlot<const List> _handlers;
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
        auto list = this->_handlers.Load();
        if (!list) {
            return;
        }
        for (const auto& handler : *list) {
            handler(args...);
        }
    }

    /// Drops every subscription.
    void Clear() { this->_handlers.Store(nullptr); }
};

}  // namespace Tormeli::Common
