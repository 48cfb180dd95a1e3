#pragma once
// Raising callbacks that may be absent.

#include <functional>
#include <type_traits>

#include "framework/action.h"

namespace Tormeli::Common::Extentions {

struct ActionExtentions {
    ActionExtentions() = delete;

    /// Calls `action` with up to four arguments when it is set; an absent one does nothing.
    template <class... T>
    requires(sizeof...(T) <= 4) static void Raise(const Action<T...>& action, std::type_identity_t<T>... args) {
        if (action) {
            action(std::forward<T>(args)...);
        }
    }

    template <class... T>
    requires(sizeof...(T) <= 4) static void Raise(const std::function<void(T...)>& action,
                                                  std::type_identity_t<T>... args) {
        if (action) {
            action(std::forward<T>(args)...);
        }
    }
};

}  // namespace Tormeli::Common::Extentions
