#pragma once
// The visible loading screen: a behaviour on a long-lived object with a canvas, a black overlay
// and a background picture. It covers the screen while a scene loads asynchronously, reports
// progress, can ask for an interstitial between the load and the reveal, and can run a fake
// loading phase. Every wait is a timed sequence summing frame times.

#include <boost/describe.hpp>
#include <memory>
#include <string>

#include "ads/ad_handler.h"
#include "analytics/analytics_service.h"
#include "loading/loading_api.h"
#include "platform/engine/services.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/reflect.h"

namespace Tormeli::LoadingScreen::Impl {

class LoadingScreen final : public fs::Behaviour, public Api::ILoadingScreen {
public:
    FS_COMPONENT_TYPE()

    /// The registered loading screen; null before one is created and once it is gone.
    static LoadingScreen* Instance() { return _instance.Get(); }

    /// Percent (0 to 100) during a fake wait, the engine's fraction (0 to 1) during a load,
    /// 100 at the end of either.
    float Progress() const override { return _currentProgress; }
    /// The same progress as a fraction from 0 to 1, whatever the phase: what a bar shows.
    float ProgressFraction() const;
    bool IsLoading() const { return _isLoading; }

    void Init(std::shared_ptr<Api::ISceneLoader> sceneLoader, std::shared_ptr<Ads::Api::IAdHandler> adHandler,
              std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler) override;
    /// Loads without showing anything, whether or not a loading sequence runs.
    void LoadSceneWithoutLoadingScreen(const std::string& name) override;
    /// Starts `Loading`; dropped while a loading sequence runs.
    void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) override;
    /// Starts `FakeLoading`; dropped while a loading sequence runs.
    void ShowFakeLoadingScreen(float duration, bool showAd) override;
    void ShowLoadingScreen() override;
    void HideLoadingScreen() override;
    void ShowBlackOverlay();
    void HideBlackOverlay();
    void ShowBackground();
    void HideBackground();

    // The timed sequences.
    fs::Sequence Loading(std::string name, bool showAd);
    fs::Sequence FakeLoading(float duration, bool showAd);
    /// Ends with progress 100; `loaded` says whether the scene came (an unknown or broken
    /// scene leaves the current one in place).
    fs::Sequence LoadScene(std::string name, bool* loaded = nullptr);
    fs::Sequence FakeWait(float duration);
    fs::Sequence Wait(float waitTime);
    fs::Sequence ShowAd();

    /// No interstitial on the first scene change of a run nor before this many seconds of play
    /// (0 with a spacing of 0: one at every change that asks for it).
    float interstitialGraceSeconds = 120;
    /// At least this many seconds between two interstitials.
    float interstitialSpacingSeconds = 120;
    /// Seconds since this screen started (real time: an ad or a pause counts too).
    double SecondsSinceStart() const { return _sinceStart; }
    /// Whether an interstitial may come now; the reason it may not otherwise.
    bool InterstitialAllowed(std::string* reason = nullptr) const;

    BOOST_DESCRIBE_CLASS(LoadingScreen, (fs::Behaviour), (interstitialGraceSeconds, interstitialSpacingSeconds), (),
                         (_canvas, _blackOverlay, _background))

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static constexpr float _waitTime = 0.5f;
    static constexpr float _adTimeOut = 0.5f;
    static inline fs::EngineStatic<LoadingScreen> _instance;

    static void SetActive(const fs::Ref<fs::SceneObject>& object, bool active);
    /// The end of a loading sequence: everything off, ready for the next request.
    void Reveal();

    fs::Ref<fs::SceneObject> _canvas;
    fs::Ref<fs::SceneObject> _blackOverlay;
    fs::Ref<fs::SceneObject> _background;
    float _currentProgress = 0;
    std::shared_ptr<Api::ISceneLoader> _sceneLoader;
    std::shared_ptr<Ads::Api::IAdHandler> _adHandler;
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> _analyticsHandler;
    bool _isLoading = false;
    bool _fakeProgress = false;  // _currentProgress is in percent
    bool _surplus = false;       // a second screen, destroying itself
    double _sinceStart = 0;
    int _adChances = 0;             // scene changes that asked for an interstitial
    double _lastInterstitial = -1;  // when one was last shown, or < 0
};

/// The bar of the loading screen: fills its image towards the registered screen's progress at
/// a steady pace, so the fill never jumps and never runs backwards within one load. A real load
/// is often over in a frame or two; the bar then fills on during the pause after it, which is
/// why it sits on the canvas and not on the background (hidden as soon as the scene is in).
class LoadingProgressBar final : public fs::Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// The image whose fill shows the progress.
    fs::Ref<fs::Image> fill;
    /// How much of the bar it fills at most per second of real time: a whole bar within the
    /// pause after a load, and fast enough to keep up with a fake wait.
    float fillSpeed = 3;

    BOOST_DESCRIBE_CLASS(LoadingProgressBar, (fs::Behaviour), (fill, fillSpeed), (), ())

protected:
    void OnEnable() override;
    void Update() override;

private:
    float _shown = 0;
};

}  // namespace Tormeli::LoadingScreen::Impl
