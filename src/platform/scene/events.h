#pragma once
// Event lists of components (button click, slider and toggle changes, drag events): bindings
// from scene data that send an operation by name to a target object, plus listeners added by
// code (the engine's one event type, platform/core/callback.h).

#include <string>
#include <vector>

#include "platform/base/callback.h"
#include "platform/base/object.h"
#include "platform/scene/message.h"

namespace fs {

class SceneObject;

struct EventBinding {
    Ref<SceneObject> target;
    std::string operation;
    MessageArg arg;        // the fixed argument, when not dynamic
    bool dynamic = false;  // pass the event's own value (dragged object, slider value…)
};

class EventList {
public:
    /// A listener; keep the one AddListener returns to remove it again.
    using Listener = Action<const MessageArg&>;

    std::vector<EventBinding> bindings;

    EventList() = default;
    EventList(const EventList& other) : bindings(other.bindings) { listeners_.Assign(other.listeners_); }
    EventList& operator=(const EventList& other) {
        bindings = other.bindings;
        listeners_.Assign(other.listeners_);
        return *this;
    }

    Listener AddListener(Listener l) {
        listeners_.Subscribe(l);
        return l;
    }
    void RemoveListener(const Listener& l) { listeners_.Unsubscribe(l); }
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }
    /// Subscribe/unsubscribe side, for code that takes any event.
    IEvent<const MessageArg&>& Listeners() { return listeners_; }
    /// Runs the bindings in order, then the listeners (as they were when the call began).
    void Invoke(const MessageArg& value = {}) const;
    bool Empty() const { return bindings.empty() && listeners_.Count() == 0; }

private:
    Event<const MessageArg&> listeners_;
};

}  // namespace fs
