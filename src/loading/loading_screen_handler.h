#pragma once
// The loading-screen handler, which owns the current screen and forwards to it, and the null
// screen the bootstrap installs first: it loads at once and never shows anything.

#include <memory>
#include <string>

#include "ads/ad_handler.h"
#include "analytics/analytics_service.h"
#include "loading/loading_api.h"

namespace Tormeli::LoadingScreen::Api {

/// Main thread. The services are shared, kept for the life of the process.
class LoadingScreenHandler final : public ILoadingScreenHandler {
public:
    LoadingScreenHandler(std::shared_ptr<ISceneLoader> sceneLoader, std::shared_ptr<Ads::Api::IAdHandler> adHandler,
                         std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler);

    ILoadingScreen* LoadingScreen() const override { return _loadingScreen.Get(); }
    /// Always 0: the screen's own progress is read from the screen.
    float Progress() const override { return 0.0f; }
    /// Drops the screen installed before (untold) and initialises `instance` with the
    /// handler's three services.
    void SetLoadingScreenInstance(fs::Handle<ILoadingScreen> instance) override;
    // Each forwards to the current screen; with none (its object gone) nothing happens.
    void LoadSceneWithoutLoadingScreen(const std::string& name) override;
    void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) override;
    void ShowFakeLoadingScreen(float duration, bool showAd) override;
    void ShowLoadingScreen() override;
    void HideLoadingScreen() override;

private:
    fs::Handle<ILoadingScreen> _loadingScreen;
    std::shared_ptr<ISceneLoader> _sceneLoader;
    std::shared_ptr<Ads::Api::IAdHandler> _adHandler;
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> _analyticsHandler;
};

class NullLoadingScreen final : public ILoadingScreen {
public:
    NullLoadingScreen() = default;

    float Progress() const override { return 0.0f; }
    void Init(std::shared_ptr<ISceneLoader> sceneLoader, std::shared_ptr<Ads::Api::IAdHandler> adHandler,
              std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler) override;
    /// Asks for an interstitial with do-nothing callbacks, logs the screen and loads the scene
    /// synchronously, without waiting for the advertisement.
    void LoadSceneWithoutLoadingScreen(const std::string& name) override;
    /// The same; `showAd` is ignored.
    void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) override;
    void ShowFakeLoadingScreen(float /*duration*/, bool /*showAd*/) override {}
    void ShowLoadingScreen() override {}
    void HideLoadingScreen() override {}

private:
    std::shared_ptr<ISceneLoader> _sceneLoader;
    std::shared_ptr<Ads::Api::IAdHandler> _adHandler;
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> _analyticsHandler;
};

}  // namespace Tormeli::LoadingScreen::Api
