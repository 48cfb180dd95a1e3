/*
 * Keeps the current loading screen in a handle and passes each request on to it. The handle is
 * read anew on every call, because a screen behaviour can be destroyed between two requests.
 * Installing a screen also hands it the loader, ad and analytics services. The null screen uses
 * the same three to ask for an ad, log the name and load directly, with no cover.
 */
#include "loading/loading_screen_handler.h"

#include <utility>

namespace Tormeli::LoadingScreen::Api {

LoadingScreenHandler::LoadingScreenHandler(std::shared_ptr<ISceneLoader> sceneLoader,
                                           std::shared_ptr<Ads::Api::IAdHandler> adHandler,
                                           std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler)
    : _sceneLoader(std::move(sceneLoader)),
      _adHandler(std::move(adHandler)),
      _analyticsHandler(std::move(analyticsHandler)) {}

void LoadingScreenHandler::SetLoadingScreenInstance(fs::Handle<ILoadingScreen> instance) {
    // Stored before the test, so an empty instance also replaces the old screen, and requests then
    // do nothing until another is installed.
    _loadingScreen = std::move(instance);
    // Passes copies of the shared pointers, so the handler still has its own for the next screen.
    if (ILoadingScreen* screen = _loadingScreen.Get()) screen->Init(_sceneLoader, _adHandler, _analyticsHandler);
}

void LoadingScreenHandler::LoadSceneWithoutLoadingScreen(const std::string& name) {
    if (ILoadingScreen* screen = _loadingScreen.Get()) screen->LoadSceneWithoutLoadingScreen(name);
}

void LoadingScreenHandler::LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) {
    if (ILoadingScreen* screen = _loadingScreen.Get()) screen->LoadSceneAndShowLoadingScreen(name, showAd);
}

void LoadingScreenHandler::ShowFakeLoadingScreen(float duration, bool showAd) {
    if (ILoadingScreen* screen = _loadingScreen.Get()) screen->ShowFakeLoadingScreen(duration, showAd);
}

void LoadingScreenHandler::ShowLoadingScreen() {
    if (ILoadingScreen* screen = _loadingScreen.Get()) screen->ShowLoadingScreen();
}

void LoadingScreenHandler::HideLoadingScreen() {
    if (ILoadingScreen* screen = _loadingScreen.Get()) screen->HideLoadingScreen();
}

namespace {
// One pair for every null screen, made on first use.
const std::pair<Common::Callback, Common::Callback>& doNothing() {
    static const std::pair<Common::Callback, Common::Callback> pair{Common::Callback([] {}), Common::Callback([] {})};
    return pair;
}
}  // namespace

void NullLoadingScreen::Init(std::shared_ptr<ISceneLoader> sceneLoader, std::shared_ptr<Ads::Api::IAdHandler> adHandler,
                             std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler) {
    _sceneLoader = std::move(sceneLoader);
    _adHandler = std::move(adHandler);
    _analyticsHandler = std::move(analyticsHandler);
}

void NullLoadingScreen::LoadSceneWithoutLoadingScreen(const std::string& name) {
    // These names refer to the static pair, so they stay valid even if a callback is needed after
    // this method has returned.
    const auto& [onClosed, onFailed] = doNothing();
    // Each service is tested on its own, so a missing one skips only its own step. Before Init all
    // three are null and the call does nothing.
    if (_adHandler) _adHandler->ShowInterstitialAd(onClosed, onFailed);
    if (_analyticsHandler) _analyticsHandler->LogScreen(name);
    if (_sceneLoader) _sceneLoader->LoadScene(name, LoadMode::Single);
}

void NullLoadingScreen::LoadSceneAndShowLoadingScreen(const std::string& name, bool /*showAd*/) {
    LoadSceneWithoutLoadingScreen(name);
}

}  // namespace Tormeli::LoadingScreen::Api
