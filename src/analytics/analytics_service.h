#pragma once
// Analytics: events, exceptions, screens, social actions and sessions, handed to one service.
// No data leaves the device in this game: the services do nothing.

#include <cstdint>
#include <optional>
#include <string>

namespace Tormeli::Analytics::Api {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    /// `eventLabel` may be absent, and stays so on its way to the service.
    virtual void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                          const std::optional<std::string>& eventLabel, std::int64_t value) = 0;
    virtual void LogException(const std::string& exceptionDescription, bool isFatal) = 0;
    virtual void LogScreen(const std::string& title) = 0;
    virtual void LogSocial(const std::string& socialNetwork, const std::string& socialAction,
                           const std::string& socialTarget) = 0;
    virtual void StartSession() = 0;
    virtual void StopSession() = 0;
};

/// What the game calls; the same operations as the service it forwards to.
class IAnalyticsHandler {
public:
    virtual ~IAnalyticsHandler() = default;
    virtual void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                          const std::optional<std::string>& eventLabel, std::int64_t value) = 0;
    virtual void LogException(const std::string& exceptionDescription, bool isFatal) = 0;
    virtual void LogScreen(const std::string& title) = 0;
    virtual void LogSocial(const std::string& socialNetwork, const std::string& socialAction,
                           const std::string& socialTarget) = 0;
    virtual void StartSession() = 0;
    virtual void StopSession() = 0;
};

class NullAnalyticsService final : public IAnalyticsService {
public:
    NullAnalyticsService() = default;
    void LogEvent(const std::string& /*eventCategory*/, const std::string& /*eventAction*/,
                  const std::optional<std::string>& /*eventLabel*/, std::int64_t /*value*/) override {}
    void LogException(const std::string& /*exceptionDescription*/, bool /*isFatal*/) override {}
    void LogScreen(const std::string& /*title*/) override {}
    void LogSocial(const std::string& /*socialNetwork*/, const std::string& /*socialAction*/,
                   const std::string& /*socialTarget*/) override {}
    void StartSession() override {}
    void StopSession() override {}
};

}  // namespace Tormeli::Analytics::Api

namespace Tormeli::Analytics::Impl {

/// Named after the analytics service it stands for; sends nothing.
class GoogleAnalyticsService final : public Api::IAnalyticsService {
public:
    GoogleAnalyticsService() = default;
    void LogEvent(const std::string& /*eventCategory*/, const std::string& /*eventAction*/,
                  const std::optional<std::string>& /*eventLabel*/, std::int64_t /*value*/) override {}
    void LogException(const std::string& /*exceptionDescription*/, bool /*isFatal*/) override {}
    void LogScreen(const std::string& /*title*/) override {}
    void LogSocial(const std::string& /*socialNetwork*/, const std::string& /*socialAction*/,
                   const std::string& /*socialTarget*/) override {}
    void StartSession() override {}
    void StopSession() override {}
};

}  // namespace Tormeli::Analytics::Impl
