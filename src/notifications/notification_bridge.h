#pragma once
// The scene behaviours between the notification and analytics services and the scenes: the
// first-launch reminder (scheduled once per installation), the parents' switch of
// notifications, and the report of a launch from a notification.

#include <boost/describe.hpp>
#include <memory>
#include <optional>
#include <string>

#include "analytics/analytics_service.h"
#include "notifications/notification_handler.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/events.h"
#include "platform/scene/reflect.h"
#include "ui/control_bases.h"

namespace Tormeli::Notifications::Api {

/// Lives in the first scene and survives loads once its first frame has run.
class NotificationBridgeBase : public fs::Behaviour {
public:
    FS_COMPONENT_TYPE()
    static constexpr const char* FirstLaunchedKey = "FIRST_LAUNCHED_KEY";
    static constexpr const char* DefaultTitle = "Time to have some fun?";
    static constexpr const char* DefaultText = "Play now!";

    /// Must be set in the scene; without it nothing is scheduled and the flag stays unset.
    std::optional<NotificationSetup> RepeatableNotification;
    /// Never raised by the bridge: for scene data to bind launch reports to.
    fs::EventList OnLaunchedWithLocalNotification;
    fs::EventList OnLaunchedWithRemoteNotification;

    /// The stored "FIRST_LAUNCHED_KEY" flag: the reminder has been scheduled.
    bool FirstNotificationLaunched() const;
    void SetFirstNotificationLaunched(bool launched);

    BOOST_DESCRIBE_CLASS(NotificationBridgeBase, (fs::Behaviour),
                         (RepeatableNotification, OnLaunchedWithLocalNotification, OnLaunchedWithRemoteNotification),
                         (), ())

protected:
    /// Schedules the repeating reminder 3 days from now on the first launch.
    void Start() override;
    /// A notification with the setup's title and text; none without a setup.
    virtual std::shared_ptr<Notification> CreateNotification(const std::optional<NotificationSetup>& setup);
    /// The defaults a newly placed bridge gets.
    virtual void Reset();

private:
    std::shared_ptr<INotificationHandler> _notificationHandler;
};

/// The settings row's notification switch: the toggle shows the stored state, and a change of
/// it (after the parents' gate) switches notifications.
class NotificationToggleButton final : public UI::Api::ToggleBase {
public:
    FS_COMPONENT_TYPE()
    NotificationToggleButton() = default;
    NotificationToggleButton(const NotificationToggleButton& other) : ToggleBase(other) {}

    /// The handler the switch talks to; the bootstrap's when none is given before it is enabled.
    void UseHandler(std::shared_ptr<INotificationHandler> handler) { _notificationsHandler = std::move(handler); }

    BOOST_DESCRIBE_CLASS(NotificationToggleButton, (UI::Api::ToggleBase), (), (), ())

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnValueChanged(bool isEnabled) override;

private:
    std::shared_ptr<INotificationHandler> _notificationsHandler;
};

class NotificationToAnalytics final : public fs::Behaviour {
public:
    FS_COMPONENT_TYPE()
    static constexpr const char* Category = "Launched With Notification";
    static constexpr const char* Local = "Local";
    static constexpr const char* Remote = "Remote";

    /// Reports "Local" on the first frame (for trying the report out).
    bool _debug = false;

    void LaunchedWithLocal();
    void LaunchedWithRemote();
    /// Where the reports go; the bootstrap's when none is given before the first report.
    void UseHandler(std::shared_ptr<Analytics::Api::IAnalyticsHandler> handler) {
        _analyticsHandler = std::move(handler);
    }

    BOOST_DESCRIBE_CLASS(NotificationToAnalytics, (fs::Behaviour), (_debug, LaunchedWithLocal, LaunchedWithRemote), (),
                         ())

protected:
    void Start() override;

private:
    void Report(const std::string& action);
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> _analyticsHandler;
};

}  // namespace Tormeli::Notifications::Api
