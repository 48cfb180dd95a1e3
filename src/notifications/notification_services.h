/*
 * Separates what the two kinds of service share, which is their events and enabled state, from
 * what is particular to each. Local services post, schedule and cancel; remote ones register the
 * device and report the outcome through an event. NotificationHandler owns one of each through
 * these interfaces. The null classes hold real event objects, so callers can subscribe and
 * unsubscribe without treating them specially.
 */
#pragma once
// The contracts of the platform's local and remote notification services, and their null
// stand-ins, which accept every call and do nothing.

#include <chrono>
#include <memory>
#include <string>

#include "framework/event.h"
#include "notifications/notification.h"

namespace Tormeli::Notifications::Api {

/// A local calendar date and time.
using LocalDateTime = std::chrono::local_seconds;

using NotificationEvent = Common::IEvent<const Notification&>;
using NotificationEventSource = Common::Event<const Notification&>;

// The part common to both kinds of service, through which the handler passes on the enabled state
// and listens for clicked and received notifications.
class INotificationService {
public:
    // Virtual because services are owned and deleted through pointers to the derived interfaces.
    virtual ~INotificationService() = default;
    // Events are returned by reference, so an implementation has to own them and keep them alive
    // as long as itself. Each call must give the same event, or Unsubscribe would not find what
    // Subscribe added.
    virtual NotificationEvent& OnNotificationClickedEvent() = 0;
    virtual NotificationEvent& OnNotificationReceivedEvent() = 0;
    virtual bool GetEnabledState() = 0;
    virtual void SetEnabledState(bool isEnabled) = 0;
};

// The base is virtual so that a class implementing both the local and the remote contract has a
// single INotificationService part, with one pair of events and one enabled state.
class ILocalNotification : public virtual INotificationService {
public:
    virtual void CancelNotification(const std::string& notificationID) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void PostLocalNotification(std::shared_ptr<Notification> notification) = 0;
    virtual void ScheduleNotification(LocalDateTime dateTime, std::shared_ptr<Notification> notification) = 0;
    // The interval is an enum of calendar units, from NONE to YEAR, and not a number of seconds.
    virtual void ScheduleRepeatingNotification(LocalDateTime dateTime, NotificationRepeatInterval interval,
                                               std::shared_ptr<Notification> notification) = 0;
};

/// Subscribers of OnFinishedRegister take the device token and an error text.
using RegistrationEvent = Common::IEvent<const std::string&, const std::string&>;
using RegistrationEventSource = Common::Event<const std::string&, const std::string&>;

// Adds device registration to the common part. Its result arrives through the event and not as a
// return value, so subscribe before registering.
class IRemoteNotification : public virtual INotificationService {
public:
    virtual RegistrationEvent& OnFinishedRegister() = 0;
    // NotificationHandler subscribes to the outcome but does not make this call itself.
    virtual void RegisterForRemoteNotifications() = 0;
    /// Spelled without the second c.
    virtual void UnRegisterForRemoteNotifiations() = 0;
};

// Serves where no real local service is wanted; LocalNotificationFactory names it as its null
// class.
class NullLocalNotificationService final : public ILocalNotification {
public:
    // The class table lists this class with a constructor that takes no arguments, so one has to
    // remain available.
    NullLocalNotificationService() = default;

    NotificationEvent& OnNotificationClickedEvent() override { return _onNotificationClickedEvent; }
    NotificationEvent& OnNotificationReceivedEvent() override { return _onNotificationReceivedEvent; }
    /// Always false.
    bool GetEnabledState() override { return false; }
    // The value is dropped: after SetEnabledState(true), GetEnabledState still returns false.
    // NotificationHandler is unaffected, as it answers from the stored preference.
    void SetEnabledState(bool /*isEnabled*/) override {}
    void CancelNotification(const std::string& /*notificationID*/) override {}
    void CancelAllNotifications() override {}
    // The notification is not kept; this call's share of its ownership ends on return.
    void PostLocalNotification(std::shared_ptr<Notification> /*notification*/) override {}
    void ScheduleNotification(LocalDateTime /*dateTime*/, std::shared_ptr<Notification> /*notification*/) override {}
    void ScheduleRepeatingNotification(LocalDateTime /*dateTime*/, NotificationRepeatInterval /*interval*/,
                                       std::shared_ptr<Notification> /*notification*/) override {}

private:
    // Nothing in this class raises these events, so subscribers are held but not called. They are
    // destroyed with the service, which is why subscribers must let go before that.
    NotificationEventSource _onNotificationClickedEvent;
    NotificationEventSource _onNotificationReceivedEvent;
};

// The remote counterpart, named as the null class by RemoteNotificationFactory.
class NullRemoteNotificationService final : public IRemoteNotification {
public:
    NullRemoteNotificationService() = default;

    NotificationEvent& OnNotificationClickedEvent() override { return _onNotificationClickedEvent; }
    NotificationEvent& OnNotificationReceivedEvent() override { return _onNotificationReceivedEvent; }
    RegistrationEvent& OnFinishedRegister() override { return _onFinishedRegister; }
    /// Always false.
    bool GetEnabledState() override { return false; }
    void SetEnabledState(bool /*isEnabled*/) override {}
    // Does not raise OnFinishedRegister, so code waiting for a token or an error gets neither from
    // this class.
    void RegisterForRemoteNotifications() override {}
    void UnRegisterForRemoteNotifiations() override {}

private:
    NotificationEventSource _onNotificationClickedEvent;
    NotificationEventSource _onNotificationReceivedEvent;
    // Present only so that OnFinishedRegister has an event to return a reference to.
    RegistrationEventSource _onFinishedRegister;
};

}  // namespace Tormeli::Notifications::Api
