/*
 * Checks the notification handler against two recording services, then the builder, the null
 * services, the factories and the setup's defaults. The recording services write each request into
 * one list shared by both, so a test compares content and order across the two at once. Their
 * events belong to the fixture, which lets a test raise them by hand and count subscriptions after
 * the handler is gone. The enabled flag lives in the preferences, which the fixture swaps for an
 * empty store in memory before every test.
 */
#include "notifications/notification_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/exceptions.h"
#include "notifications/notification_factories.h"
#include "platform/base/log.h"
#include "platform/storage/preferences.h"

namespace Tormeli::Notifications::Api {
namespace {

using Calls = std::vector<std::string>;

// The services' events, kept by the test so that they outlive the handler and its services.
struct ServiceEvents {
    NotificationEventSource localClicked, localReceived, remoteClicked, remoteReceived;
    RegistrationEventSource registered;

    // Sums all five sources, so zero means that no subscription is left on either service.
    std::size_t Subscriptions() const {
        return localClicked.Count() + localReceived.Count() + remoteClicked.Count() + remoteReceived.Count() +
               registered.Count();
    }
};

// Services that write what they were asked into one shared list and answer "enabled" with a
// value of their own, so that a test can tell the stored state from the services' answer.
class RecordingLocal final : public ILocalNotification {
public:
    // Holds references only: the list and the events must outlive the service. The fixture owns
    // both, and the handlers are locals of the test bodies, so they go first.
    RecordingLocal(Calls& calls, ServiceEvents& events) : _calls(calls), _events(events) {}
    NotificationEvent& OnNotificationClickedEvent() override { return _events.localClicked; }
    NotificationEvent& OnNotificationReceivedEvent() override { return _events.localReceived; }
    bool GetEnabledState() override { return true; }
    void SetEnabledState(bool isEnabled) override {
        _calls.push_back(std::string("local.SetEnabledState:") + (isEnabled ? "true" : "false"));
    }
    void CancelNotification(const std::string& id) override { _calls.push_back("local.Cancel:" + id); }
    void CancelAllNotifications() override { _calls.push_back("local.CancelAll"); }
    void PostLocalNotification(std::shared_ptr<Notification> notification) override {
        _calls.push_back("local.Post:" + notification->Title);
    }
    void ScheduleNotification(LocalDateTime dateTime, std::shared_ptr<Notification> notification) override {
        // Written as the raw tick count. The test passes 1000 seconds and expects "1000", so a
        // tick of LocalDateTime is one second.
        _calls.push_back("local.Schedule:" + std::to_string(dateTime.time_since_epoch().count()) + ":" +
                         notification->Title);
    }
    void ScheduleRepeatingNotification(LocalDateTime dateTime, NotificationRepeatInterval interval,
                                       std::shared_ptr<Notification> notification) override {
        // The interval is written as its number; DAY appears as 3.
        _calls.push_back("local.Repeat:" + std::to_string(dateTime.time_since_epoch().count()) + ":" +
                         std::to_string(static_cast<int>(interval)) + ":" + notification->Title);
    }

private:
    Calls& _calls;
    ServiceEvents& _events;
};

class RecordingRemote final : public IRemoteNotification {
public:
    RecordingRemote(Calls& calls, ServiceEvents& events) : _calls(calls), _events(events) {}
    NotificationEvent& OnNotificationClickedEvent() override { return _events.remoteClicked; }
    NotificationEvent& OnNotificationReceivedEvent() override { return _events.remoteReceived; }
    RegistrationEvent& OnFinishedRegister() override { return _events.registered; }
    bool GetEnabledState() override { return true; }
    void SetEnabledState(bool isEnabled) override {
        _calls.push_back(std::string("remote.SetEnabledState:") + (isEnabled ? "true" : "false"));
    }
    void RegisterForRemoteNotifications() override { _calls.push_back("remote.Register"); }
    void UnRegisterForRemoteNotifiations() override { _calls.push_back("remote.Unregister"); }

private:
    Calls& _calls;
    ServiceEvents& _events;
};

class NotificationHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installing returns the store that was there before. It is kept so that TearDown can put
        // it back and later tests do not see this one's values.
        _previous = fs::InstallPreferences(fs::MakeMemoryPreferences());
        fs::DebugLog::SetEcho(false);
        fs::DebugLog::Clear();
    }
    void TearDown() override { fs::InstallPreferences(std::move(_previous)); }

    std::unique_ptr<NotificationHandler> Make() {
        return std::make_unique<NotificationHandler>(std::make_unique<RecordingLocal>(calls, events),
                                                     std::make_unique<RecordingRemote>(calls, events));
    }

    Calls calls;
    ServiceEvents events;

private:
    std::unique_ptr<fs::PreferencesStore> _previous;
};

TEST_F(NotificationHandlerTest, WithNothingStoredNotificationsAreOn) {
    auto handler = Make();
    EXPECT_TRUE(handler->GetEnabledState());
    // The constructor passes the state on to both services, the local one first. GetEnabledState
    // adds no entry of its own.
    EXPECT_EQ(calls, (Calls{"local.SetEnabledState:true", "remote.SetEnabledState:true"}));
    // On is only the answer for a missing key; neither building the handler nor asking it writes
    // the key.
    EXPECT_FALSE(fs::Preferences().HasKey("Notification_Manager_Enabled"));
}

TEST_F(NotificationHandlerTest, TheStoredFlagDecidesAndOutlivesTheHandler) {
    {
        auto handler = Make();
        // Drops the two entries the constructor made, so that the next comparison sees
        // SetEnabledState alone.
        calls.clear();
        handler->SetEnabledState(false);
        EXPECT_EQ(calls, (Calls{"local.SetEnabledState:false", "remote.SetEnabledState:false"}));
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(fs::Preferences().GetInt("Notification_Manager_Enabled", -1), 0);
        // The services answer true; the handler reports what is stored.
        EXPECT_FALSE(handler->GetEnabledState());
    }
    calls.clear();
    auto later = Make();
    // A new handler reads the stored 0 and switches both services off while it is being built.
    EXPECT_EQ(calls, (Calls{"local.SetEnabledState:false", "remote.SetEnabledState:false"}));
    EXPECT_FALSE(later->GetEnabledState());
    later->SetEnabledState(true);
    EXPECT_EQ(fs::Preferences().GetInt("Notification_Manager_Enabled", -1), 1);

    // Any stored number but 0 means on.
    fs::Preferences().SetInt("Notification_Manager_Enabled", 7);
    // The 7 was written straight into the store, past the handler. It still shows, so the flag is
    // read at each question and not remembered from the constructor.
    EXPECT_TRUE(later->GetEnabledState());
}

TEST_F(NotificationHandlerTest, ForwardsToTheLocalServiceUnchanged) {
    auto handler = Make();
    calls.clear();
    // The builder is used here only to get a shared notification; the title "Hi" is what the
    // recorded entries show of it.
    auto notification = handler->CreateNotification().SetTitle("Hi").SetText("there").Build();
    const LocalDateTime when{std::chrono::seconds(1000)};
    handler->PostLocalNotification(notification);
    handler->ScheduleNotification(when, notification);
    handler->ScheduleRepeatingNotification(when, NotificationRepeatInterval::DAY, notification);
    handler->CancelNotification("n1");
    handler->CancelAllNotifications();
    EXPECT_EQ(calls, (Calls{"local.Post:Hi", "local.Schedule:1000:Hi", "local.Repeat:1000:3:Hi", "local.Cancel:n1",
                            "local.CancelAll"}));
}

TEST_F(NotificationHandlerTest, LogsTheServicesEventsUntilItsEnd) {
    auto handler = Make();
    Notification notification{"Title", "Text", std::nullopt};
    events.remoteReceived.Raise(notification);
    // The logged text is the title, a space and the text. This checks the first event; the loop
    // below covers the next three.
    EXPECT_TRUE(fs::DebugLog::Contains("OnRemoteNotificationReceivedEvent - Notification : Title Text"));
    events.remoteClicked.Raise(notification);
    events.localClicked.Raise(notification);
    events.localReceived.Raise(notification);
    events.registered.Raise("token-1", "no error");
    const auto lines = fs::DebugLog::Lines();
    // Exactly one line for each event raised, and none from building the handler. Stopping here
    // when the count is wrong also keeps the indexing below in range.
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_NE(lines[i].find("Title Text"), std::string::npos) << lines[i];
    }
    EXPECT_NE(lines[4].find("token-1"), std::string::npos);
    EXPECT_NE(lines[4].find("no error"), std::string::npos);

    // At its end it leaves the services' events as it found them.
    EXPECT_EQ(events.Subscriptions(), 5u);
    handler.reset();
    EXPECT_EQ(events.Subscriptions(), 0u);
}

TEST_F(NotificationHandlerTest, AbsentServicesAreSkipped) {
    // Either service may be null. The calls to them are then left out, while the enabled flag is
    // still stored and read back.
    NotificationHandler handler(nullptr, nullptr);
    handler.SetEnabledState(false);
    handler.PostLocalNotification(std::make_shared<Notification>());
    handler.CancelAllNotifications();
    EXPECT_FALSE(handler.GetEnabledState());
}

TEST(NotificationBuilder, BuildsOneNotificationThatLaterCallsStillChange) {
    NotificationBuilder builder;
    // Build hands out the builder's own notification, not a copy: the title "c" set afterwards
    // shows up in `first`, and a second Build returns the same pointer.
    auto first = builder.SetTitle("a").SetText("b").Build();
    EXPECT_FALSE(first->UserData.has_value());
    builder.SetTitle("c");
    auto second = builder.Build();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Title, "c");
    EXPECT_EQ(first->Text, "b");

    builder.AddUserData("k", "1").AddUserData("j", "2");
    // A key that is already there throws and leaves its value alone, so "k" is still "1" below.
    // The map is sorted by key, which puts "j" first although it was added second.
    EXPECT_THROW(builder.AddUserData("k", "3"), Common::DuplicateKeyException);
    EXPECT_EQ(*first->UserData, (std::map<std::string, std::string>{{"j", "2"}, {"k", "1"}}));
}

TEST(NullNotificationServices, AreNeverEnabledAndRaiseNothing) {
    NullLocalNotificationService local;
    NullRemoteNotificationService remote;
    // Switching on is accepted and has no effect: both services still answer false.
    local.SetEnabledState(true);
    remote.SetEnabledState(true);
    EXPECT_FALSE(local.GetEnabledState());
    EXPECT_FALSE(remote.GetEnabledState());
    int raised = 0;
    local.OnNotificationClickedEvent().Subscribe([&](const Notification&) { ++raised; });
    remote.OnFinishedRegister().Subscribe([&](const std::string&, const std::string&) { ++raised; });
    local.PostLocalNotification(std::make_shared<Notification>());
    local.ScheduleRepeatingNotification(LocalDateTime{}, NotificationRepeatInterval::WEEK,
                                        std::make_shared<Notification>());
    remote.RegisterForRemoteNotifications();
    remote.UnRegisterForRemoteNotifiations();
    EXPECT_EQ(raised, 0);
    // Subscribing works as usual and is counted; the handler is simply never called.
    EXPECT_EQ(local.OnNotificationClickedEvent().Count(), 1u);
}

TEST(NotificationFactories, HoldOnlyTheNullServices) {
    LocalNotificationFactory local;
    RemoteNotificationFactory remote;
    // The identifiers are the class names in lower case.
    EXPECT_EQ(local.Types().Identifiers(), (std::vector<std::string>{"nulllocalnotificationservice"}));
    EXPECT_EQ(remote.Types().Identifiers(), (std::vector<std::string>{"nullremotenotificationservice"}));
    // With one type registered, "default" and "x" both lead to it, although neither is its
    // identifier. The returned pointer lives to the end of the full expression, long enough for
    // the cast to be compared.
    EXPECT_NE(dynamic_cast<NullLocalNotificationService*>(local.GetService(std::string("default")).get()), nullptr);
    EXPECT_NE(dynamic_cast<NullRemoteNotificationService*>(remote.GetService(std::string("x")).get()), nullptr);
}

TEST(NotificationSetup, StartsWeekly) {
    NotificationSetup setup;
    EXPECT_EQ(setup.Interval, NotificationRepeatInterval::WEEK);
    // Pins the number as well as the name: an enumerator inserted earlier would move YEAR away
    // from 6 and DAY away from the 3 recorded above.
    EXPECT_EQ(static_cast<int>(NotificationRepeatInterval::YEAR), 6);
}

}  // namespace
}  // namespace Tormeli::Notifications::Api
