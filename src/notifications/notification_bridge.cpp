/*
 * Connects scene objects to the notification and analytics handlers, which come from
 * ZintaroGameManager for the object's world. The bridge schedules one repeating reminder and
 * records that in a stored flag, the toggle mirrors and changes the enabled state, and the
 * reporter turns launches into analytics events. The toggle and the reporter keep a handler given
 * through UseHandler and look one up only while they have none.
 */
#include "notifications/notification_bridge.h"

#include <chrono>
#include <ctime>

#include "framework/zintaro_game_manager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "support/preference_keys.h"

namespace Tormeli::Notifications::Api {
namespace {

using fs::game::PrefKeys::FirstLaunched;

/// Now, on the device's local clock.
LocalDateTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adding the zone's offset from UTC makes the count read as local wall-clock time: at 10:00
    // UTC in a zone two hours ahead, tm_gmtoff is 7200 and the result reads 12:00.
    return LocalDateTime(std::chrono::seconds(now + local.tm_gmtoff));
}

}  // namespace

bool NotificationBridgeBase::FirstNotificationLaunched() const { return FirstLaunched.Get() != 0; }
void NotificationBridgeBase::SetFirstNotificationLaunched(bool launched) { FirstLaunched.Set(launched ? 1 : 0); }

// The handler is fetched first because CreateNotification needs it. The object is kept across
// loads before the flag is tested, so that happens on later launches too, when nothing is left to
// schedule.
void NotificationBridgeBase::Start() {
    _notificationHandler = ZintaroGameManager::NotificationHandler(fs::TheWorld(*this));
    fs::EngineOf(*this).DontDestroyOnLoad(Owner());
    if (FirstNotificationLaunched()) return;
    const LocalDateTime when = LocalNow() + std::chrono::days(3);
    std::shared_ptr<Notification> notification = CreateNotification(RepeatableNotification);
    if (!RepeatableNotification || !_notificationHandler) {
        // Nothing scheduled and the flag stays unset: the next start tries again.
        fs::DebugLog::Log(LogName() + ": no RepeatableNotification set, the first-launch reminder is not scheduled");
        return;
    }
    _notificationHandler->ScheduleRepeatingNotification(when, RepeatableNotification->Interval, notification);
    // Set only after the scheduling call, since from then on the test above ends Start early.
    SetFirstNotificationLaunched(true);
}

std::shared_ptr<Notification> NotificationBridgeBase::CreateNotification(
    const std::optional<NotificationSetup>& setup) {
    // Null comes back in the same two cases that Start tests before it schedules, so Start never
    // passes on a null made here.
    if (!setup || !_notificationHandler) return nullptr;
    return _notificationHandler->CreateNotification().SetTitle(setup->Title).SetText(setup->Text).Build();
}

// Replaces the whole setup, so a title, text or interval entered earlier is lost.
void NotificationBridgeBase::Reset() {
    RepeatableNotification = NotificationSetup{.Title = DefaultTitle,
                                               .Text = DefaultText,
                                               .AndroidTickerText = DefaultTitle,
                                               .Interval = NotificationRepeatInterval::WEEK};
}

void NotificationToggleButton::OnEnable() {
    if (!_notificationsHandler) _notificationsHandler = ZintaroGameManager::NotificationHandler(fs::TheWorld(*this));
    // The switch tells the truth from the start: it shows the stored state.
    if (fs::Toggle* toggle = ToggleComponent(); toggle && _notificationsHandler)
        toggle->SetIsOnWithoutNotify(_notificationsHandler->GetEnabledState());
    ToggleBase::OnEnable();
}

void NotificationToggleButton::OnDisable() { ToggleBase::OnDisable(); }

// Reached by a change of the switch, not by OnEnable showing the stored state, as that sets the
// toggle without notifying. Without a handler the change is dropped.
void NotificationToggleButton::OnValueChanged(bool isEnabled) {
    if (_notificationsHandler) _notificationsHandler->SetEnabledState(isEnabled);
}

void NotificationToAnalytics::Start() {
    if (_debug) Report(Local);
}

void NotificationToAnalytics::LaunchedWithLocal() { Report(Local); }
void NotificationToAnalytics::LaunchedWithRemote() { Report(Remote); }

// The handler is looked up at the first report; if none is found, that report is dropped and the
// next one looks again.
void NotificationToAnalytics::Report(const std::string& action) {
    if (!_analyticsHandler) _analyticsHandler = ZintaroGameManager::AnalyticsHandler(fs::TheWorld(*this));
    if (_analyticsHandler) _analyticsHandler->LogEvent(Category, action, std::nullopt, 0);
}

}  // namespace Tormeli::Notifications::Api
