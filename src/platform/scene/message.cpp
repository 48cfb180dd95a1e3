/*
 * Delivers a message by walking the target's behaviours in order and invoking the matching
 * operation on each. The name is hashed once per send, and each call runs inside GuardedCall, so
 * one that fails is logged and the next behaviour still gets the message.
 */
#include "platform/scene/message.h"

#include <stdexcept>

#include "platform/base/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/reflect.h"

namespace fs {

void SendMessage(SceneObject& target, std::string_view operation, const MessageArg& arg) {
    const std::uint64_t hash = HashName(operation);
    const auto& behaviours = target.Behaviours();
    // Index loop: an operation may add behaviours to its own object.
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        const OperationInfo* op = b->Type().Operation(operation, hash);
        if (!op) continue;
        Ref<Behaviour> alive(b);
        GuardedCall(*b, operation, [&] {
            // Throwing the error text lets an unsuitable argument share the log line GuardedCall
            // writes for exceptions.
            const std::string error = op->invoke(*b, arg);
            if (!error.empty()) throw std::invalid_argument(error);
        });
        // The operation may have destroyed its own behaviour, and the list being walked may have
        // gone too.
        if (!alive) break;
    }
}

bool HasReceiver(const SceneObject& target, std::string_view operation) {
    const std::uint64_t hash = HashName(operation);
    for (Behaviour* b : target.Behaviours())
        if (b->Type().Operation(operation, hash)) return true;
    return false;
}

void ReportSkippedCall(const Behaviour& behaviour, std::string_view operation, std::string_view reason) {
    DebugLog::Log(behaviour.LogName() + ": " + std::string(operation) + " skipped: " + std::string(reason));
}

}  // namespace fs
