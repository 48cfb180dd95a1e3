/*
 * Checks how the analytics factory turns a description into a service, and what passes through the
 * service interface. The factory test tells the Google service from the null one by dynamic type,
 * and a recording service shows that an absent label arrives as absent. At the end both of the
 * game's services are taken through a session, from start to stop, with one call of each kind.
 */
#include "analytics/analytics_service_factory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tormeli::Analytics::Api {
namespace {

TEST(AnalyticsServiceFactory, DefaultIsTheGoogleServiceAndTheNullOneIsNamed) {
    AnalyticsServiceFactory factory;
    EXPECT_EQ(factory.Types().Identifiers(),
              (std::vector<std::string>{"googleanalyticsservice", "nullanalyticsservice"}));
    EXPECT_EQ(factory.GetNullIdentifier(), "nullanalyticsservice");
    struct Case {
        const char* description;
        bool google;
    };
    // Matching a type name ignores case, yet "Default" with a capital is not the default: like the
    // unknown "x" it gives the null service, not a null pointer.
    for (const Case& c : {Case{"default", true}, Case{"", true}, Case{"GoogleAnalyticsService", true},
                          Case{"nullanalyticsservice", false}, Case{"Default", false}, Case{"x", false}}) {
        auto service = factory.GetService(std::string(c.description));
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(dynamic_cast<Impl::GoogleAnalyticsService*>(service.get()) != nullptr, c.google) << c.description;
        EXPECT_EQ(dynamic_cast<NullAnalyticsService*>(service.get()) != nullptr, !c.google) << c.description;
    }
}

// What reaches a service through the contract, including an absent label.
class RecordingService final : public IAnalyticsService {
public:
    // Kept as optionals, so that a missing label and an empty one stay different.
    std::vector<std::optional<std::string>> labels;
    void LogEvent(const std::string&, const std::string&, const std::optional<std::string>& eventLabel,
                  std::int64_t) override {
        labels.push_back(eventLabel);
    }
    void LogException(const std::string&, bool) override {}
    void LogScreen(const std::string&) override {}
    void LogSocial(const std::string&, const std::string&, const std::string&) override {}
    void StartSession() override {}
    void StopSession() override {}
};

TEST(AnalyticsService, AnAbsentLabelIsNotAnEmptyOne) {
    RecordingService recording;
    IAnalyticsService& service = recording;
    service.LogEvent("Launched With Notification", "Local", std::nullopt, 0);
    service.LogEvent("c", "a", std::string(), 1);
    ASSERT_EQ(recording.labels.size(), 2u);
    EXPECT_FALSE(recording.labels[0].has_value());
    // Comparing with an optional that holds an empty string fails for an absent label, which a
    // comparison through value_or could let pass.
    EXPECT_EQ(recording.labels[1], std::optional<std::string>(""));

    // The services of this game take every call and do nothing with it.
    AnalyticsServiceFactory factory;
    for (const char* name : {"googleanalyticsservice", "nullanalyticsservice"}) {
        auto quiet = factory.Get(std::string(name), {});
        quiet->StartSession();
        quiet->LogEvent("c", "a", std::nullopt, 1);
        quiet->LogException("e", true);
        quiet->LogScreen("Home");
        quiet->LogSocial("n", "a", "t");
        quiet->StopSession();
    }
}

}  // namespace
}  // namespace Tormeli::Analytics::Api
