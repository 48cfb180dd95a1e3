/*
 * Passes each analytics call unchanged to the one service the handler owns, and ties the session
 * to the life of a scene object. The handler's constructor creates that object; its behaviour
 * fetches the published handler in Start, opens the session there and closes it in OnDestroy. A
 * handler must therefore be published before that Start runs.
 */
#include "analytics/analytics_handler.h"

#include "framework/zintaro_game_manager.h"
#include "platform/engine/engine.h"

namespace Tormeli::Analytics::Api {

AnalyticsHandler::AnalyticsHandler(std::unique_ptr<IAnalyticsService> analyticsService, fs::World& world)
    : _analyticsService(std::move(analyticsService)) {
    fs::EngineOf(world).CreateObject("AnalyticsBehaviourSession").AddComponent<AnalyticsBehaviourSession>();
}

void AnalyticsHandler::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                                const std::optional<std::string>& eventLabel, std::int64_t value) {
    _analyticsService->LogEvent(eventCategory, eventAction, eventLabel, value);
}

void AnalyticsHandler::LogException(const std::string& exceptionDescription, bool isFatal) {
    _analyticsService->LogException(exceptionDescription, isFatal);
}

void AnalyticsHandler::LogScreen(const std::string& title) { _analyticsService->LogScreen(title); }

void AnalyticsHandler::LogSocial(const std::string& socialNetwork, const std::string& socialAction,
                                 const std::string& socialTarget) {
    _analyticsService->LogSocial(socialNetwork, socialAction, socialTarget);
}

void AnalyticsHandler::StartSession() { _analyticsService->StartSession(); }

void AnalyticsHandler::StopSession() { _analyticsService->StopSession(); }

void AnalyticsBehaviourBase::Start() { _analytics = ZintaroGameManager::AnalyticsHandler(fs::TheWorld(*this)); }

void AnalyticsBehaviourSession::Start() {
    // Has to come first: it fills the pointer that the next line dereferences.
    AnalyticsBehaviourBase::Start();
    _analytics->StartSession();
    fs::EngineOf(*this).DontDestroyOnLoad(Owner());
}

void AnalyticsBehaviourSession::OnDestroy() {
    // The pointer is still null when Start never ran, so an object destroyed before then stops
    // nothing.
    if (_analytics) _analytics->StopSession();
    // Makes a repeated call do nothing and gives up this behaviour's share of the handler.
    _analytics = nullptr;
}

}  // namespace Tormeli::Analytics::Api
