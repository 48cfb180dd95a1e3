/*
 * Runs the notification components inside a real engine, with preferences held in memory, and
 * checks what they schedule, store and report. Most tests describe one object as JSON, let the
 * fixture build it and run its first frame, then read the stored keys, the log or the counters of
 * a recording subclass. Those counters are static and the preferences live outside the engine, so
 * a test can replace the engine to play a second start of the game.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "notifications/notification_bridge.h"
#include "notifications/registration.h"
#include "platform/base/log.h"
#include "platform/data/registration.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/storage/preferences.h"
#include "support/preference_keys.h"

namespace Tormeli::Notifications::Api {
namespace {

using Json = nlohmann::json;
using fs::game::PrefKeys::FirstLaunched;
using fs::game::PrefKeys::NotificationManagerEnabled;

/// A bridge that counts the notifications it builds: one for each reminder it schedules.
class CountingBridge final : public NotificationBridgeBase {
public:
    FS_COMPONENT_TYPE()
    static inline int built = 0;
    BOOST_DESCRIBE_CLASS(CountingBridge, (NotificationBridgeBase), (), (), ())

protected:
    // Leaves the building to the base and only watches the result. A null result is not counted,
    // and the copy in `last` keeps the notification as it was when built, whatever happens later
    // to the shared one.
    std::shared_ptr<Notification> CreateNotification(const std::optional<NotificationSetup>& setup) override {
        auto n = NotificationBridgeBase::CreateNotification(setup);
        if (n) {
            ++built;
            last = *n;
        }
        return n;
    }

public:
    // Static, because the engine creates the component from JSON and the test holds no pointer to
    // it.
    static inline Notification last;
};

// Keeps what LogEvent receives, in order. The other calls are accepted and leave no trace, so the
// size of `events` counts LogEvent calls alone.
class RecordingAnalytics final : public Analytics::Api::IAnalyticsHandler {
public:
    struct Event {
        std::string category, action;
        std::optional<std::string> label;
        std::int64_t value;
    };
    std::vector<Event> events;
    void LogEvent(const std::string& c, const std::string& a, const std::optional<std::string>& l,
                  std::int64_t v) override {
        events.push_back({c, a, l, v});
    }
    void LogException(const std::string&, bool) override {}
    void LogScreen(const std::string&) override {}
    void LogSocial(const std::string&, const std::string&, const std::string&) override {}
    void StartSession() override {}
    void StopSession() override {}
};

class BridgeTest : public ::testing::Test {
protected:
    // The engine member is already built when this body runs; the types and the store have to be
    // in place only before Start builds a scene. The fresh store makes each test a first launch,
    // and the static counter has to be reset by hand.
    BridgeTest() {
        fs::DebugLog::SetEcho(false);
        fs::DebugLog::Clear();
        fs::InstallPreferences(fs::MakeMemoryPreferences());
        fs::RegisterEngineTypes();
        RegisterNotificationBehaviours();
        fs::RegisterType<CountingBridge>("CountingBridge");
        CountingBridge::built = 0;
    }
    /// Builds one object with `components` in a fresh scene and runs its first frame.
    void Start(Json components) {
        // The innermost braces make the object and the pair around them an array, so "objects"
        // holds one entry.
        Json scene = {{"objects", {{{"name", "Bridge"}, {"components", std::move(components)}}}}};
        fs::BuiltScene built = engine->Loader().Build(scene.dump(), "test.json", "Test");
        // A fatal failure here leaves Start only; the test that called it goes on.
        ASSERT_TRUE(built) << (built.errors.empty() ? "?" : built.errors.front());
        engine->AddScene(std::move(built.scene), false);
        engine->Step(1.0f / 60);
    }
    static Json SetupJson() {
        return {{"Title", "Time to have some fun?"}, {"Text", "Play now!"}, {"Interval", "DAY"}};
    }
    std::unique_ptr<fs::Engine> engine = std::make_unique<fs::Engine>();
};

TEST_F(BridgeTest, TheFirstStartSchedulesOnceAndALaterStartNothing) {
    Start({{{"type", "CountingBridge"}, {"RepeatableNotification", SetupJson()}}});
    EXPECT_EQ(CountingBridge::built, 1);
    EXPECT_EQ(CountingBridge::last.Title, "Time to have some fun?");
    EXPECT_EQ(CountingBridge::last.Text, "Play now!");
    EXPECT_EQ(FirstLaunched.Get(), 1);
    EXPECT_EQ(engine->KeptScene().RootCount(), 1u) << "the bridge survives loads";

    // The old engine is destroyed before the new one is built. The store still holds FirstLaunched
    // = 1, so the second start builds nothing and the count stays at 1.
    engine.reset();  // the next start of the game, same store
    engine = std::make_unique<fs::Engine>();
    Start({{{"type", "CountingBridge"}, {"RepeatableNotification", SetupJson()}}});
    EXPECT_EQ(CountingBridge::built, 1);
}

TEST_F(BridgeTest, ABridgeWithoutItsSetupLogsOneLineAndTriesAgainNextTime) {
    Start({{{"type", "CountingBridge"}}});
    EXPECT_EQ(CountingBridge::built, 0);
    // The key stays unset when nothing could be scheduled, and that is what lets the next start
    // try again.
    EXPECT_FALSE(FirstLaunched.IsStored());
    // The bootstrap the bridge reads its handler from says its own lines; the bridge says one.
    const auto lines = fs::DebugLog::Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("CountingBridge") != std::string::npos; }),
              1)
        << ::testing::PrintToString(lines);
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("no RepeatableNotification")));
}

TEST_F(BridgeTest, TheSwitchShowsTheStoredStateAndStoresItsChanges) {
    // Off is stored before the first frame, since a switch that ignored the store could still
    // happen to show on.
    NotificationManagerEnabled.Set(0);
    Start({{{"type", "Toggle"}}, {{"type", "NotificationToggleButton"}}});
    fs::Toggle& toggle = *engine->Find("Bridge")->GetComponent<fs::Toggle>();
    EXPECT_FALSE(toggle.IsOn()) << "the switch tells the truth";
    // No frame runs between a change and its check, so the value has to be stored within SetIsOn
    // itself.
    toggle.SetIsOn(true);
    EXPECT_EQ(NotificationManagerEnabled.Get(), 1);
    toggle.SetIsOn(false);
    EXPECT_EQ(NotificationManagerEnabled.Get(), 0);
}

TEST_F(BridgeTest, TheLaunchReporterSendsOneLocalEventOnItsFirstFrameInDebug) {
    auto analytics = std::make_shared<RecordingAnalytics>();
    fs::SceneObject& o = engine->CreateObject("Reporter");
    auto& reporter = o.AddComponent<NotificationToAnalytics>();
    // Both the flag and the handler are set before the first step, because that is the frame in
    // which the report goes out.
    reporter._debug = true;
    reporter.UseHandler(analytics);
    engine->Step(1.0f / 60);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].category, "Launched With Notification");
    EXPECT_EQ(analytics->events[0].action, "Local");
    EXPECT_EQ(analytics->events[0].label, std::nullopt);
    EXPECT_EQ(analytics->events[0].value, 0);
    reporter.LaunchedWithRemote();
    EXPECT_EQ(analytics->events.back().action, "Remote");
}

}  // namespace
}  // namespace Tormeli::Notifications::Api
