#include "platform/scene/events.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace fs {

void EventList::Invoke(const MessageArg& value) const {
    // Copies: a handler may change the list (a button removing its own listeners).
    const auto bindings_ = bindings;
    for (const auto& b : bindings_) {
        SceneObject* target = b.target.Get();
        if (!target) continue;
        const MessageArg& arg = b.dynamic ? value : b.arg;
        if (b.operation == "SetActive" && !HasReceiver(*target, "SetActive")) {
            if (auto* on = std::get_if<bool>(&arg)) target->SetActive(*on);
            continue;
        }
        SendMessage(*target, b.operation, arg);
    }
    listeners_.Raise(value);
}

}  // namespace fs
