#pragma once
// Messages by name: an operation name sent to a scene object, run by every behaviour on it
// that has an operation of that name. The same path serves delayed calls, tween messages and
// the event bindings of scene data.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/object.h"

namespace fs {

class SceneObject;
class Behaviour;
class Component;

/// The optional argument of a message. An operation that takes a component (`Slider*`) is
/// given that component, or an object that carries one.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>, Ref<Component>>;

/// Sends `operation` to every behaviour on `target` that declares it; with no receiver
/// nothing happens. An argument the operation cannot take is logged and that call skipped.
void SendMessage(SceneObject& target, std::string_view operation, const MessageArg& arg = {});

/// True when some behaviour on `target` declares `operation`.
bool HasReceiver(const SceneObject& target, std::string_view operation);

/// Thrown by game code when its scene data does not hold what it needs (an index past an
/// array, a missing reference or component). The engine catches it where it called into the
/// behaviour, logs one line naming behaviour, object and operation, and goes on.
class SceneDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Runs `call` as operation `operation` of `behaviour`; a SceneDataError (or any other
/// exception) it throws is logged as one line and swallowed.
template <class F>
void GuardedCall(const Behaviour& behaviour, std::string_view operation, F&& call);

/// Logs the line for a call of `operation` of `behaviour` that was skipped for `reason`.
void ReportSkippedCall(const Behaviour& behaviour, std::string_view operation, std::string_view reason);

template <class F>
void GuardedCall(const Behaviour& behaviour, std::string_view operation, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        ReportSkippedCall(behaviour, operation, e.what());
    } catch (...) {
        // Whatever a behaviour throws ends that step only, never the program.
        ReportSkippedCall(behaviour, operation, "an exception that is not a std::exception");
    }
}

/// 64-bit FNV-1a: operation names are hashed once per send and compared by hash first.
constexpr std::uint64_t HashName(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace fs
