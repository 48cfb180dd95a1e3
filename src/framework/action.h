#pragma once
// Callbacks that have an identity: the engine's own (platform/core/callback.h), under the
// framework's names.

#include <string>

#include "platform/base/callback.h"

namespace Tormeli::Common {

/// A callable taking `Args`, or absent; copies are the same callback (see fs::Action).
template <class... Args>
using Action = fs::Action<Args...>;

/// A callback with no arguments; may be absent.
using Callback = Action<>;
/// A callback taking one message (the reporting network or a reason).
using MessageCallback = Action<const std::string&>;

}  // namespace Tormeli::Common
