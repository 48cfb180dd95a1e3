#include "loading/loading_screen.h"

#include <algorithm>

#include "ads/mediation_handler.h"
#include "framework/zintaro_game_manager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace Tormeli::LoadingScreen::Impl {

namespace {

/// The part of the bar the first second's wait fills, before the scene's own progress.
constexpr float kLead = 0.25f;
float frameTime(const fs::Component& c) { return fs::EngineOf(c).DeltaTime(); }

// The interstitial comes from the mediation handler of the first scene; without one the
// request is skipped and the pauses still run. True when one went on the screen.
bool ShowInterstitial() {
    auto* mediation = fs::game::MediationHandler::Instance.Get();
    if (!mediation) {
        fs::DebugLog::Log("LoadingScreen: no MediationHandler, no interstitial asked for");
        return false;
    }
    const bool ready = mediation->interstitial && mediation->interstitial->IsLoaded();
    mediation->ShowInterstitial();
    return ready;
}
}  // namespace

void LoadingScreen::Awake() {
    auto& engine = fs::EngineOf(*this);
    if (_instance && _instance.Get() != this) {
        _surplus = true;
        engine.Destroy(Owner());
        return;
    }
    _instance = this;
    engine.DontDestroyOnLoad(Owner());
}

void LoadingScreen::Start() {
    if (_surplus) return;
    ZintaroGameManager::LoadingScreenHandler(fs::TheWorld(*this))->SetLoadingScreenInstance(this);
}

void LoadingScreen::Update() {
    if (!_surplus) _sinceStart += fs::EngineOf(*this).UnscaledDeltaTime();
}

bool LoadingScreen::InterstitialAllowed(std::string* reason) const {
    const auto no = [reason](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    // A child who has just opened the game plays first; the first change counts as just opened.
    if (interstitialGraceSeconds > 0 && (_adChances <= 1 || _sinceStart < interstitialGraceSeconds))
        return no("grace time");
    if (_lastInterstitial >= 0 && _sinceStart - _lastInterstitial < interstitialSpacingSeconds) return no("spacing");
    return true;
}

float LoadingScreen::ProgressFraction() const {
    // A fake wait at 40 gives 0.4, a real load at 0.4 stays 0.4, and the closing 100 gives 1. The
    // flag is needed for small percentages: 0.5 percent must become 0.005, not half a bar.
    const float fraction = _fakeProgress || _currentProgress > 1 ? _currentProgress / 100 : _currentProgress;
    return std::clamp(fraction, 0.0f, 1.0f);
}

void LoadingScreen::Init(std::shared_ptr<Api::ISceneLoader> sceneLoader,
                         std::shared_ptr<Ads::Api::IAdHandler> adHandler,
                         std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler) {
    _sceneLoader = std::move(sceneLoader);
    _adHandler = std::move(adHandler);
    _analyticsHandler = std::move(analyticsHandler);
}

void LoadingScreen::LoadSceneWithoutLoadingScreen(const std::string& name) { StartSequence(LoadScene(name)); }

void LoadingScreen::LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) {
    if (!_isLoading) StartSequence(Loading(name, showAd));
}

void LoadingScreen::ShowFakeLoadingScreen(float duration, bool showAd) {
    if (!_isLoading) StartSequence(FakeLoading(duration, showAd));
}

void LoadingScreen::SetActive(const fs::Ref<fs::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// One thing on the screen at a time: no banner over the loading screen.
static void HoldBanners(bool held) {
    if (auto* mediation = fs::game::MediationHandler::Instance.Get()) mediation->HoldBanners(held);
}

void LoadingScreen::ShowLoadingScreen() {
    HoldBanners(true);
    SetActive(_canvas, true);
    ShowBackground();
}

void LoadingScreen::HideLoadingScreen() {
    SetActive(_canvas, false);
    HoldBanners(false);
}
void LoadingScreen::ShowBackground() { SetActive(_background, true); }
void LoadingScreen::HideBackground() { SetActive(_background, false); }
void LoadingScreen::ShowBlackOverlay() { SetActive(_blackOverlay, true); }
void LoadingScreen::HideBlackOverlay() { SetActive(_blackOverlay, false); }

// Both covered sequences must end here: while _isLoading stays set, further covered requests are
// dropped.
void LoadingScreen::Reveal() {
    HideBlackOverlay();
    HideLoadingScreen();
    _isLoading = false;
}

fs::Sequence LoadingScreen::Loading(std::string name, bool showAd) {
    _isLoading = true;
    ShowLoadingScreen();
    ShowBlackOverlay();
    _currentProgress = 0;
    _fakeProgress = false;
    // The first second is already part of the way: the bar moves from the first frame on.
    double waited = 0;
    while (waited < 1.0) {
        _currentProgress = kLead * static_cast<float>(waited);
        waited += frameTime(*this);
        co_await fs::NextFrame{};
    }
    bool loaded = false;
    co_await LoadScene(name, &loaded);
    HideBackground();
    if (!loaded) {
        // The current scene stays: uncover it at once and serve the next request.
        Reveal();
        co_return;
    }
    if (showAd) co_await ShowAd();
    co_await Wait(_waitTime);
    Reveal();
}

fs::Sequence LoadingScreen::FakeLoading(float duration, bool showAd) {
    _isLoading = true;
    ShowLoadingScreen();
    ShowBlackOverlay();
    _currentProgress = 0;
    _fakeProgress = true;
    co_await FakeWait(duration);
    HideBackground();
    if (showAd) co_await ShowAd();
    co_await Wait(_waitTime);
    Reveal();
}

fs::Sequence LoadingScreen::LoadScene(std::string name, bool* loaded) {
    if (_analyticsHandler) _analyticsHandler->LogScreen(name);
    Api::AsyncOperation handle = _sceneLoader ? _sceneLoader->LoadSceneAsync(name, Api::LoadMode::Single) : nullptr;
    if (!handle) fs::DebugLog::Log("Scene '" + name + "' not loaded: the loading screen has no scene loader");
    while (handle && !handle->IsDone()) {
        _currentProgress = kLead + (1 - kLead) * handle->Progress();
        co_await fs::NextFrame{};
    }
    _currentProgress = 100;
    if (loaded) *loaded = handle && !handle->Failed();
}

fs::Sequence LoadingScreen::FakeWait(float duration) {
    // Summed in double: sixty frames of 1/60 s reach a second exactly, not a frame late.
    double counter = 0;
    bool done = false;
    if (duration < 1.0f) duration = 1.0f;
    while (!done) {
        counter += frameTime(*this);
        _currentProgress = static_cast<float>(counter / duration * 100);
        if (counter > duration) done = true;
        co_await fs::NextFrame{};
    }
    _currentProgress = 100;
}

fs::Sequence LoadingScreen::Wait(float waitTime) {
    double counter = 0;
    while (counter < waitTime) {
        counter += frameTime(*this);
        co_await fs::NextFrame{};
    }
}

fs::Sequence LoadingScreen::ShowAd() {
    ++_adChances;
    std::string reason;
    if (!InterstitialAllowed(&reason))
        fs::DebugLog::Log("LoadingScreen: no interstitial now (" + reason + ")");
    else if (ShowInterstitial())
        _lastInterstitial = _sinceStart;
    double counter = 0;
    while (counter < _adTimeOut) {
        counter += frameTime(*this);
        co_await fs::NextFrame{};
    }
}

// ---- LoadingProgressBar ----------------------------------------------------------------

void LoadingProgressBar::OnEnable() {
    _shown = 0;
    if (fill) fill->fillAmount = 0;
}

void LoadingProgressBar::Update() {
    const LoadingScreen* screen = LoadingScreen::Instance();
    if (!screen || !fill) return;
    const float target = screen->ProgressFraction();
    // A new load starts again from nothing; otherwise move towards the progress, on real time
    // so that a paused game still shows the bar move.
    if (target < _shown) _shown = target;
    _shown = std::min(target, _shown + std::max(0.0f, fillSpeed) * fs::EngineOf(*this).UnscaledDeltaTime());
    fill->fillAmount = _shown;
}

}  // namespace Tormeli::LoadingScreen::Impl
