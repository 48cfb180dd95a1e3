#pragma once
// Raising event callbacks (sender and event arguments) that may be absent.

#include <any>
#include <concepts>
#include <type_traits>

#include "framework/action.h"

namespace Tormeli::Common {

/// The base of event-argument types; Empty for events that carry nothing.
struct EventArgs {
    virtual ~EventArgs() = default;
    static const EventArgs Empty;
};
inline const EventArgs EventArgs::Empty{};

/// A callback taking the sender (any object, empty when absent) and the event's arguments.
template <class TEventArgs = EventArgs>
requires std::derived_from<TEventArgs, EventArgs>
using EventHandler = Action<const std::any&, const TEventArgs&>;

}  // namespace Tormeli::Common

namespace Tormeli::Common::Extentions {

struct EventExtentions {
    EventExtentions() = delete;

    /// Calls `eventHandler(sender, args)` when it is set.
    template <class T>
    requires std::derived_from<T, EventArgs>
    static void Raise(const EventHandler<T>& eventHandler, const std::any& sender,
                      const std::type_identity_t<T>& args) {
        if (eventHandler) {
            eventHandler(sender, args);
        }
    }

    /// Calls `eventHandler` with no sender when it is set.
    template <class T>
    requires std::derived_from<T, EventArgs>
    static void Raise(const EventHandler<T>& eventHandler, const std::type_identity_t<T>& args) {
        Raise<T>(eventHandler, std::any{}, args);
    }
};

}  // namespace Tormeli::Common::Extentions
