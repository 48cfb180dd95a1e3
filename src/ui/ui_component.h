#pragma once
// The framework's base of screen elements: an on/off state that also switches the behaviour
// itself, with an event raised after every change of it.

#include <boost/describe.hpp>

#include "framework/event.h"
#include "platform/scene/behaviour.h"

namespace Tormeli::Common::Api {

class ITogglable {
public:
    virtual ~ITogglable() = default;
    /// Raised with the new state after every SetState, also when the state stays the same.
    virtual IEvent<bool>& OnStateChanged() = 0;
    virtual bool State() const = 0;
    virtual void SetState(bool state) = 0;
    virtual void Toggle() = 0;
};

}  // namespace Tormeli::Common::Api

namespace Tormeli::UI::Api {

/// Main thread, as every behaviour. `State` starts false while the behaviour starts enabled;
/// they agree after the first SetState.
class UIComponent : public fs::Behaviour, public Common::Api::ITogglable {
public:
    UIComponent() = default;
    /// A copy has the state but none of the subscribers.
    UIComponent(const UIComponent& other) : fs::Behaviour(other), _state(other._state) {}
    Common::IEvent<bool>& OnStateChanged() override { return _onStateChanged; }
    bool State() const override { return _state; }
    /// Stores the state, enables or disables the behaviour to match (its enable or disable
    /// step runs at once), then raises OnStateChanged.
    void SetState(bool state) override;
    void Toggle() override { SetState(!_state); }

    BOOST_DESCRIBE_CLASS(UIComponent, (fs::Behaviour), (SetState, Toggle), (), ())

private:
    bool _state = false;
    Common::Event<bool> _onStateChanged;
};

}  // namespace Tormeli::UI::Api
