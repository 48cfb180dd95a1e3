#pragma once
// Callbacks that have an identity. std::function cannot tell whether two callables are the same
// one, yet an event must be able to unsubscribe exactly the callback it was given; an Action is a
// shared handle to one callable, and copies of the handle are the same callback.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Tormeli::Common {

/// A callable taking `Args`, or absent. Copies compare equal and share the callable; two Actions
/// made separately (even from the same lambda) are different callbacks, so keep the Action you
/// subscribed in order to unsubscribe it. Calling an absent Action does nothing. Immutable once
/// made: copies may be passed to and called from any thread the callable itself allows.
template <class... Args>
class Action {
public:
    using Function = std::function<void(Args...)>;

    Action() = default;
    Action(std::nullptr_t) {}

    /// Wraps `callable` as a new callback; an empty std::function or null function pointer gives
    /// an absent Action.
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, Action> &&
                 !std::same_as<std::remove_cvref_t<F>, std::nullptr_t> &&
                 std::invocable<std::decay_t<F>&, Args...>)
    Action(F&& callable) {
        Function function(std::forward<F>(callable));
        if (function) {
            _target = std::make_shared<const Function>(std::move(function));
        }
    }

    explicit operator bool() const noexcept { return _target != nullptr; }

    void operator()(Args... args) const {
        if (_target) {
            (*_target)(std::forward<Args>(args)...);
        }
    }

    friend bool operator==(const Action& a, const Action& b) noexcept {
        return a._target == b._target;
    }

private:
    std::shared_ptr<const Function> _target;
};

/// A callback with no arguments; may be absent.
using Callback = Action<>;
/// A callback taking one message (the reporting network or a reason).
using MessageCallback = Action<const std::string&>;

}  // namespace Tormeli::Common
