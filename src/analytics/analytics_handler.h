#pragma once
// The analytics handler the bootstrap publishes, forwarding to one service, and the session
// behaviour it creates: the session starts on the behaviour's first frame and stops once, when
// the behaviour goes (at the latest when the program ends).

#include <boost/describe.hpp>
#include <memory>
#include <optional>
#include <string>

#include "analytics/analytics_service.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/reflect.h"

namespace fs {
class World;
}

namespace Tormeli::Analytics::Api {

/// Main thread (its constructor creates a scene object in the world it serves).
class AnalyticsHandler final : public IAnalyticsHandler {
public:
    /// Owns `analyticsService`; creates the object "AnalyticsBehaviourSession" with its session
    /// behaviour in `world`.
    AnalyticsHandler(std::unique_ptr<IAnalyticsService> analyticsService, fs::World& world);

    IAnalyticsService& AnalyticsService() const { return *_analyticsService; }

    void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                  const std::optional<std::string>& eventLabel, std::int64_t value) override;
    void LogException(const std::string& exceptionDescription, bool isFatal) override;
    void LogScreen(const std::string& title) override;
    void LogSocial(const std::string& socialNetwork, const std::string& socialAction,
                   const std::string& socialTarget) override;
    void StartSession() override;
    void StopSession() override;

private:
    std::unique_ptr<IAnalyticsService> _analyticsService;
};

/// A behaviour that reports through the published analytics handler.
class AnalyticsBehaviourBase : public fs::Behaviour {
public:
    BOOST_DESCRIBE_CLASS(AnalyticsBehaviourBase, (fs::Behaviour), (), (), ())

protected:
    /// Takes the published handler.
    void Start() override;

    std::shared_ptr<IAnalyticsHandler> _analytics;
};

class AnalyticsBehaviourSession final : public AnalyticsBehaviourBase {
public:
    FS_COMPONENT_TYPE()
    BOOST_DESCRIBE_CLASS(AnalyticsBehaviourSession, (AnalyticsBehaviourBase), (), (), ())

protected:
    /// Starts the session and keeps the object across scene loads.
    void Start() override;
    /// Stops the session (once: only a started session is stopped).
    void OnDestroy() override;
};

}  // namespace Tormeli::Analytics::Api
