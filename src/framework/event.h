#pragma once
// Events: ordered lists of Actions. The list is immutable and replaced as a whole, so a raise
// walks the list as it was when the raise began, and subscribers may come and go from any thread.

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "framework/action.h"

namespace Tormeli::Common {

/// The subscribe/unsubscribe side of an event, which is what contracts expose. Any thread:
/// each change installs a new list with a compare-and-swap, retrying if another thread won.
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
        auto list = _handlers.load();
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
        auto current = _handlers.load();
        for (;;) {
            auto next = change(current);
            if (next == current) {
                return;
            }
            if (_handlers.compare_exchange_weak(current, next)) {
                return;
            }
        }
    }

    std::atomic<std::shared_ptr<const List>> _handlers;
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
        auto list = this->_handlers.load();
        if (!list) {
            return;
        }
        for (const auto& handler : *list) {
            handler(args...);
        }
    }

    /// Drops every subscription.
    void Clear() { this->_handlers.store(nullptr); }
};

}  // namespace Tormeli::Common
