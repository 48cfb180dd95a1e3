#pragma once
// Events: ordered lists of Actions, the engine's own (platform/core/callback.h) under the
// framework's names. A raise walks the list as it was when the raise began, and subscribers may
// come and go from any thread.

#include "framework/action.h"
#include "platform/base/callback.h"

namespace Tormeli::Common {

/// The subscribe/unsubscribe side of an event, which is what contracts expose.
template <class... Args>
using IEvent = fs::IEvent<Args...>;

/// An event owned by the class that raises it; the owner hands out the IEvent side.
template <class... Args>
using Event = fs::Event<Args...>;

}  // namespace Tormeli::Common
