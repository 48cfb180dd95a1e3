#pragma once
// Event lists of components (button click, slider and toggle changes, drag events): bindings
// from scene data that send an operation by name to a target object, plus listeners added by
// code.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/message.h"
#include "platform/core/object.h"

namespace fs {

class SceneObject;

struct EventBinding {
    Ref<SceneObject> target;
    std::string operation;
    MessageArg arg;           // the fixed argument, when not dynamic
    bool dynamic = false;     // pass the event's own value (dragged object, slider value…)
};

class EventList {
public:
    using Listener = std::function<void(const MessageArg&)>;
    using ListenerId = std::uint64_t;

    std::vector<EventBinding> bindings;

    ListenerId AddListener(Listener l);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    /// Runs the bindings in order, then the listeners (as they were when the call began).
    void Invoke(const MessageArg& value = {}) const;
    bool Empty() const { return bindings.empty() && listeners_.empty(); }

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId next_ = 1;
};

}  // namespace fs
