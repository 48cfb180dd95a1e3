/*
 * Keeps the stored on/off state and the two notification services in step, and passes posting,
 * scheduling and cancelling to the local service alone. The constructor hands the stored state to
 * the services and then subscribes logging actions to their events; the destructor takes those
 * actions off again. Later changes of state go through SetEnabledState, which writes the store and
 * informs both services.
 */
#include "notifications/notification_handler.h"

#include <utility>

#include "platform/base/log.h"
#include "platform/storage/preferences.h"

namespace Tormeli::Notifications::Api {

namespace {

// The prefix is moved into the lambda, so the returned action owns its text and can run long after
// this call has ended.
Common::Action<const Notification&> LogNotification(std::string prefix) {
    return [prefix = std::move(prefix)](const Notification& notification) {
        fs::DebugLog::Log(prefix + " - Notification : " + notification.Title + " " + notification.Text);
    };
}

}  // namespace

// The actions are members, not temporaries, because the destructor needs the same ones to
// unsubscribe. Initialization follows the declaration order in the header: the services first,
// then the actions, all before the body uses them.
NotificationHandler::NotificationHandler(std::unique_ptr<ILocalNotification> localNotification,
                                         std::unique_ptr<IRemoteNotification> remoteNotification)
    : _localNotificationService(std::move(localNotification)),
      _remoteNotificationService(std::move(remoteNotification)),
      _onFinishedRegister([](const std::string& deviceToken, const std::string& error) {
          fs::DebugLog::Log("OnFinishedRegister - Token : " + deviceToken + " Error : " + error);
      }),
      _onRemoteNotificationClicked(LogNotification("OnRemoteNotificationClickedEvent")),
      _onRemoteNotificationReceived(LogNotification("OnRemoteNotificationReceivedEvent")),
      _onLocalNotificationClicked(LogNotification("OnLocalNotificationClickedEvent")),
      _onLocalNotificationReceived(LogNotification("OnLocalNotificationReceivedEvent")) {
    // Read once, so both services start with the same value. The constructor only reads the store;
    // a first run leaves no entry behind.
    const bool enabled = IsEnabled();
    if (_localNotificationService) {
        _localNotificationService->SetEnabledState(enabled);
    }
    if (_remoteNotificationService) {
        _remoteNotificationService->SetEnabledState(enabled);
    }
    if (_remoteNotificationService) {
        _remoteNotificationService->OnFinishedRegister().Subscribe(_onFinishedRegister);
        _remoteNotificationService->OnNotificationClickedEvent().Subscribe(_onRemoteNotificationClicked);
        _remoteNotificationService->OnNotificationReceivedEvent().Subscribe(_onRemoteNotificationReceived);
    }
    if (_localNotificationService) {
        _localNotificationService->OnNotificationClickedEvent().Subscribe(_onLocalNotificationClicked);
        _localNotificationService->OnNotificationReceivedEvent().Subscribe(_onLocalNotificationReceived);
    }
}

// Mirrors the constructor's subscriptions one for one; an event added there needs its line here.
// The body runs before the members are destroyed, so the services and the actions still exist at
// this point.
NotificationHandler::~NotificationHandler() {
    if (_remoteNotificationService) {
        _remoteNotificationService->OnFinishedRegister().Unsubscribe(_onFinishedRegister);
        _remoteNotificationService->OnNotificationClickedEvent().Unsubscribe(_onRemoteNotificationClicked);
        _remoteNotificationService->OnNotificationReceivedEvent().Unsubscribe(_onRemoteNotificationReceived);
    }
    if (_localNotificationService) {
        _localNotificationService->OnNotificationClickedEvent().Unsubscribe(_onLocalNotificationClicked);
        _localNotificationService->OnNotificationReceivedEvent().Unsubscribe(_onLocalNotificationReceived);
    }
}

// With nothing stored the default of 1 is read, so notifications count as on until someone turns
// them off. Any value other than 0 means on.
bool NotificationHandler::IsEnabled() const {
    return fs::Preferences().GetInt(_isEnabledPrefKey, _defaultEnabledState) != 0;
}

// Changes the store only; SetEnabledState is the one that also tells the services.
void NotificationHandler::SetIsEnabled(bool isEnabled) {
    fs::Preferences().SetInt(_isEnabledPrefKey, isEnabled ? 1 : 0);
}

// The store is written first, so GetEnabledState already gives the new value while the services
// are being told, and the choice is kept even when both are absent.
void NotificationHandler::SetEnabledState(bool isEnabled) {
    SetIsEnabled(isEnabled);
    if (_localNotificationService) {
        _localNotificationService->SetEnabledState(isEnabled);
    }
    if (_remoteNotificationService) {
        _remoteNotificationService->SetEnabledState(isEnabled);
    }
}

bool NotificationHandler::GetEnabledState() { return IsEnabled(); }

// Nothing is posted by building; the result of Build() has to be passed to one of the methods
// below.
NotificationBuilder NotificationHandler::CreateNotification() { return NotificationBuilder(); }

// The pointer is moved on, so the handler keeps no share in the notification. The caller gets no
// sign when the local service is absent and the call is skipped.
void NotificationHandler::PostLocalNotification(std::shared_ptr<Notification> notification) {
    if (_localNotificationService) {
        _localNotificationService->PostLocalNotification(std::move(notification));
    }
}

void NotificationHandler::ScheduleNotification(LocalDateTime dateTime, std::shared_ptr<Notification> notification) {
    if (_localNotificationService) {
        _localNotificationService->ScheduleNotification(dateTime, std::move(notification));
    }
}

void NotificationHandler::ScheduleRepeatingNotification(LocalDateTime dateTime, NotificationRepeatInterval interval,
                                                        std::shared_ptr<Notification> notification) {
    if (_localNotificationService) {
        _localNotificationService->ScheduleRepeatingNotification(dateTime, interval, std::move(notification));
    }
}

void NotificationHandler::CancelNotification(const std::string& notificationID) {
    if (_localNotificationService) {
        _localNotificationService->CancelNotification(notificationID);
    }
}

// Leaves the enabled state as it is, so notifications scheduled afterwards are not affected by
// this call.
void NotificationHandler::CancelAllNotifications() {
    if (_localNotificationService) {
        _localNotificationService->CancelAllNotifications();
    }
}

}  // namespace Tormeli::Notifications::Api
