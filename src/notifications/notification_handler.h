#pragma once
// The game's notification service: whether notifications are on (kept in the preferences
// store), building notifications, and posting, scheduling and cancelling them through the
// local service.

#include <memory>
#include <string>

#include "framework/action.h"
#include "notifications/notification_builder.h"
#include "notifications/notification_services.h"

namespace Tormeli::Notifications::Api {

class INotificationHandler {
public:
    virtual ~INotificationHandler() = default;
    virtual void SetEnabledState(bool isEnabled) = 0;
    virtual bool GetEnabledState() = 0;
    virtual NotificationBuilder CreateNotification() = 0;
    virtual void PostLocalNotification(std::shared_ptr<Notification> notification) = 0;
    virtual void ScheduleNotification(LocalDateTime dateTime, std::shared_ptr<Notification> notification) = 0;
    virtual void ScheduleRepeatingNotification(LocalDateTime dateTime, NotificationRepeatInterval interval,
                                               std::shared_ptr<Notification> notification) = 0;
    virtual void CancelNotification(const std::string& notificationID) = 0;
    virtual void CancelAllNotifications() = 0;
};

/// Main thread (it reads and writes the preferences store). Either service may be absent;
/// calls meant for an absent service are skipped.
class NotificationHandler final : public INotificationHandler {
public:
    /// Owns both services; gives each the stored enabled state (local first) and subscribes
    /// to their events, which it only logs.
    NotificationHandler(std::unique_ptr<ILocalNotification> localNotification,
                        std::unique_ptr<IRemoteNotification> remoteNotification);
    /// Unsubscribes from the services' events.
    ~NotificationHandler() override;

    NotificationHandler(const NotificationHandler&) = delete;
    NotificationHandler& operator=(const NotificationHandler&) = delete;

    /// Stores the state, then passes it to the local and then the remote service.
    void SetEnabledState(bool isEnabled) override;
    /// The stored state, not what the services answer.
    bool GetEnabledState() override;
    NotificationBuilder CreateNotification() override;
    void PostLocalNotification(std::shared_ptr<Notification> notification) override;
    void ScheduleNotification(LocalDateTime dateTime, std::shared_ptr<Notification> notification) override;
    void ScheduleRepeatingNotification(LocalDateTime dateTime, NotificationRepeatInterval interval,
                                       std::shared_ptr<Notification> notification) override;
    void CancelNotification(const std::string& notificationID) override;
    void CancelAllNotifications() override;

private:
    static constexpr const char* _isEnabledPrefKey = "Notification_Manager_Enabled";
    static constexpr int _defaultEnabledState = 1;

    bool IsEnabled() const;
    void SetIsEnabled(bool isEnabled);

    std::unique_ptr<ILocalNotification> _localNotificationService;
    std::unique_ptr<IRemoteNotification> _remoteNotificationService;

    Common::Action<const std::string&, const std::string&> _onFinishedRegister;
    Common::Action<const Notification&> _onRemoteNotificationClicked;
    Common::Action<const Notification&> _onRemoteNotificationReceived;
    Common::Action<const Notification&> _onLocalNotificationClicked;
    Common::Action<const Notification&> _onLocalNotificationReceived;
};

}  // namespace Tormeli::Notifications::Api
