/*
 * Stores code listeners under increasing ids and delivers an event's value to the scene-data
 * bindings first, then to those listeners.
 */
#include "platform/core/events.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace fs {

EventList::ListenerId EventList::AddListener(Listener l) {
    const ListenerId id = next_++;
    listeners_.emplace_back(id, std::move(l));
    return id;
}

void EventList::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

void EventList::Invoke(const MessageArg& value) const {
    // Copies: a handler may change the list (a button removing its own listeners).
    const auto bindings_ = bindings;
    // A listener removed by a handler during this call therefore still runs once more.
    const auto listeners = listeners_;
    for (const auto& b : bindings_) {
        SceneObject* target = b.target.Get();
        if (!target) continue;
        const MessageArg& arg = b.dynamic ? value : b.arg;
        // Without a receiver for it, SetActive switches the object directly; an argument that is
        // not a bool is ignored silently.
        if (b.operation == "SetActive" && !HasReceiver(*target, "SetActive")) {
            if (auto* on = std::get_if<bool>(&arg)) target->SetActive(*on);
            continue;
        }
        SendMessage(*target, b.operation, arg);
    }
    for (const auto& [id, l] : listeners) l(value);
}

}  // namespace fs
