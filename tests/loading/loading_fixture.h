/*
 * Supplies recording doubles for the scene loader, the ads, the analytics and the loading screen,
 * plus the fixture that drives a real engine. The doubles write into a journal the test owns, so
 * several of them sharing one journal show the order of calls across services. The fixture's
 * constructor silences the log, installs empty preferences, registers the component types and
 * writes three small scene files, then points the engine's loader at their folder. From there a
 * test loads a scene, makes a request and steps the engine by hand at a fixed frame length, which
 * makes waits countable in frames.
 */
#pragma once
// Scene loading as the game plays it: a fresh engine, scenes in a folder of the test's own
// ("Start" holds the game's loading screen and a scene switch, "Next" is where it leads), and
// services that record what they are asked.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_handler.h"
#include "analytics/analytics_handler.h"
#include "analytics/analytics_service.h"
#include "analytics/registration.h"
#include "loading/loading_api.h"
#include "loading/loading_screen.h"
#include "loading/registration.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/storage/preferences.h"

namespace Tormeli::LoadingScreen::Testing {

/// Every call, in order, as one line each.
using Journal = std::vector<std::string>;

// Answers the queries with fixed values and loads nothing, so a test sees what was asked without
// any scene changing. The journal is held by reference and must outlive the calls made here.
class RecordingSceneLoader final : public Api::ISceneLoader {
public:
    explicit RecordingSceneLoader(Journal& j) : journal(j) {}
    std::string LoadedLevelName() override { return "Recorded"; }
    std::int32_t LoadedLevelIndex() override { return 0; }
    std::int32_t LevelCount() override { return 1; }
    void LoadScene(const std::string& name, Api::LoadMode mode) override {
        // The mode is part of the line: a single load of "Home" reads "LoadScene Home Single". The
        // other overloads leave their mode out.
        journal.push_back("LoadScene " + name + (mode == Api::LoadMode::Single ? " Single" : " Additive"));
    }
    void LoadScene(std::int32_t index, Api::LoadMode) override {
        // The "#" keeps a request by index apart from a request by name, so index 3 reads
        // "LoadScene #3".
        journal.push_back("LoadScene #" + std::to_string(index));
    }
    Api::AsyncOperation LoadSceneAsync(const std::string& name, Api::LoadMode) override {
        journal.push_back("LoadSceneAsync " + name);
        return fs::LoadHandle::NoLoad();
    }
    Api::AsyncOperation LoadSceneAsync(std::int32_t index, Api::LoadMode) override {
        journal.push_back("LoadSceneAsync #" + std::to_string(index));
        return fs::LoadHandle::NoLoad();
    }
    Journal& journal;
};

// Of all the analytics calls just LogScreen leaves a line; events, exceptions and sessions pass
// silently and cannot upset an exact journal match.
class RecordingAnalytics final : public Analytics::Api::IAnalyticsHandler {
public:
    explicit RecordingAnalytics(Journal& j) : journal(j) {}
    void LogEvent(const std::string&, const std::string&, const std::optional<std::string>&, std::int64_t) override {}
    void LogException(const std::string&, bool) override {}
    void LogScreen(const std::string& title) override { journal.push_back("LogScreen " + title); }
    void LogSocial(const std::string&, const std::string&, const std::string&) override {}
    void StartSession() override {}
    void StopSession() override {}
    Journal& journal;
};

// Records interstitial requests and never calls their callbacks, so no ad ever reports itself
// closed or failed. Rewarded videos, banners and preloads leave no line.
class RecordingAdHandler final : public Ads::Api::IAdHandler {
public:
    explicit RecordingAdHandler(Journal& j) : journal(j) {}
    // One source per accessor below, indexes 0 to 12. An accessor added later needs an index of
    // its own and a longer array, or two events would share their listeners.
    Ads::Api::AdEventSource events[13];
    Ads::Api::AdEvent& OnBannerAdLoaded() override { return events[0]; }
    Ads::Api::AdEvent& OnBannerAdError() override { return events[1]; }
    Ads::Api::AdEvent& OnInterstitialAdAvailable() override { return events[2]; }
    Ads::Api::AdEvent& OnInterstitialAdShow() override { return events[3]; }
    Ads::Api::AdEvent& OnInterstitialAdHide() override { return events[4]; }
    Ads::Api::AdEvent& OnInterstitialAdShowFailed() override { return events[5]; }
    Ads::Api::AdEvent& OnInterstitialAdFetchFailed() override { return events[6]; }
    Ads::Api::AdEvent& OnRewardedVideoAdAvailable() override { return events[7]; }
    Ads::Api::AdEvent& OnRewardedVideoAdShow() override { return events[8]; }
    Ads::Api::AdEvent& OnRewardedVideoAdHide() override { return events[9]; }
    Ads::Api::AdEvent& OnRewardedVideoAdShowFailed() override { return events[10]; }
    Ads::Api::AdEvent& OnRewardedVideoAdFetchFailed() override { return events[11]; }
    Ads::Api::AdEvent& OnRewardedVideoAdResultComplete() override { return events[12]; }
    std::string Identifier() const override { return "Recording"; }
    void ShowInterstitialAd(Common::Callback onClosed, Common::Callback onFailed) override {
        // The suffix needs both callbacks to be set; with either one empty the line is the bare
        // "ShowInterstitialAd".
        journal.push_back(std::string("ShowInterstitialAd") + (onClosed && onFailed ? " with callbacks" : ""));
        // Kept so a test can compare the callbacks of two requests. The next untagged request
        // overwrites them; a tagged one leaves them as they are.
        lastClosed = onClosed;
        lastFailed = onFailed;
    }
    void ShowInterstitialAd(const Ads::Api::Tag&, Common::Callback, Common::Callback) override {
        journal.push_back("ShowInterstitialAd tagged");
    }
    void ShowRewardedVideoAd(Common::Callback, Common::Callback, Common::Callback) override {}
    void ShowRewardedVideoAd(const Ads::Api::Tag&, Common::Callback, Common::Callback, Common::Callback) override {}
    void ShowBannerAd() override {}
    void HideBannerAd() override {}
    void PreloadInterstitialAd() override {}
    void PreloadRewardedVideoAd() override {}
    Journal& journal;
    Common::Callback lastClosed, lastFailed;
};

/// A loading screen that records every request.
class RecordingScreen final : public Api::ILoadingScreen {
public:
    explicit RecordingScreen(Journal& j) : journal(j) {}
    // A fixed value unlike the handler's own 0, so a test can tell whose progress it is reading.
    float Progress() const override { return 42; }
    void Init(std::shared_ptr<Api::ISceneLoader> loader, std::shared_ptr<Ads::Api::IAdHandler> ads,
              std::shared_ptr<Analytics::Api::IAnalyticsHandler> analytics) override {
        // The services are kept so a test can check that these are the very objects the handler
        // holds, not merely equal ones.
        sceneLoader = loader;
        adHandler = ads;
        analyticsHandler = analytics;
        journal.push_back("Init");
    }
    void LoadSceneWithoutLoadingScreen(const std::string& name) override { journal.push_back("Without " + name); }
    void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) override {
        journal.push_back("Show " + name + (showAd ? " ad" : " no ad"));
    }
    void ShowFakeLoadingScreen(float duration, bool showAd) override {
        // std::to_string writes a float with six decimals, so 0.25 gives "Fake 0.250000"; expected
        // lines must spell it that way.
        journal.push_back("Fake " + std::to_string(duration) + (showAd ? " ad" : " no ad"));
    }
    void ShowLoadingScreen() override { journal.push_back("ShowLoadingScreen"); }
    void HideLoadingScreen() override { journal.push_back("HideLoadingScreen"); }
    Journal& journal;
    std::shared_ptr<Api::ISceneLoader> sceneLoader;
    std::shared_ptr<Ads::Api::IAdHandler> adHandler;
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler;
};

// GoogleTest builds a new instance for each test, so the engine and the scene folder start fresh.
// Log and preferences are set through free functions outside the instance, hence their reset in
// the constructor.
class LoadingTest : public ::testing::Test {
protected:
    // Sixty frames make one second. The exact frame counts expected in the tests follow from this
    // value and change with it.
    static constexpr float kDt = 1.0f / 60;

    LoadingTest() {
        fs::DebugLog::SetEcho(false);
        fs::DebugLog::Clear();
        fs::InstallPreferences(fs::MakeMemoryPreferences());
        RegisterLoadingTypes();
        Analytics::Api::RegisterAnalyticsTypes();
        // Process id and test name together keep test processes running side by side from writing
        // into, or deleting, each other's folder.
        dir =
            std::filesystem::temp_directory_path() / ("fs_loading_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        Write("Start", R"([
          {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
          {"template": "loading/LoadingScreen"},
          {"name": "Switch", "components": [{"type": "SwitchScene"}]}])");
        Write("Next", R"([{"name": "Shelf"}])");
        Write("Home", R"([{"name": "Sofa"}])");
        engine.Loader().SetScenesFolder(dir);
        // Frame for frame, as headless runs are: a load ends in the frame it is asked in.
        engine.Loader().waitForParsing = true;
    }
    // The body runs before the members are destroyed, so the folder goes while the engine still
    // exists.
    ~LoadingTest() override { std::filesystem::remove_all(dir); }

    // Takes the text of a JSON array and wraps it as the file's "objects". The temporary stream
    // closes at the end of the statement, so the file is complete on return; an existing file of
    // that name is replaced.
    void Write(const std::string& name, const std::string& objects) {
        std::ofstream(dir / (name + ".json")) << R"({"objects": )" << objects << "}";
    }
    /// "Big": 3,000 pictures, enough that loading it off the main thread spans frames.
    void WriteBigScene() {
        std::string objects = "[";
        // The comma goes before all objects but the first, which keeps the array valid JSON. Names
        // run from "O0" to "O2999", and finding the last one shows the whole scene was built.
        for (int i = 0; i < 3000; ++i)
            objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                       R"(", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "shape:rect"}]})";
        Write("Big", objects + "]");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    /// Frames until `done` holds, at most `limit`; how many ran.
    template <class F>
    int FramesUntil(F done, int limit = 100000) {
        // The condition is tested before the first frame, so 0 comes back when it already holds.
        // Reaching the limit is not reported as a failure: callers must check the condition again
        // or compare the count.
        int n = 0;
        while (!done() && n < limit) {
            engine.Step(kDt);
            ++n;
        }
        return n;
    }
    /// Loads "Start" and runs its first frame: the loading screen installs itself.
    Impl::LoadingScreen& StartWithScreen() {
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this method must return a reference.
        EXPECT_TRUE(engine.Loader().LoadSceneNow("Start"));
        Frames(1);
        Impl::LoadingScreen* screen = Impl::LoadingScreen::Instance();
        // There is nothing to refer to without a screen; the exception ends the test as failed
        // instead of dereferencing null.
        if (!screen) throw std::runtime_error("no loading screen");
        return *screen;
    }
    // Goes by lookup alone: true when engine.Find returns an object for the path. No active flag
    // is read here, so the tests' checks for hidden layers rest on Find passing over objects that
    // are switched off.
    bool Active(const std::string& path) {
        fs::SceneObject* o = engine.Find(path);
        return o != nullptr;
    }

    std::filesystem::path dir;
    fs::Engine engine;
};

}  // namespace Tormeli::LoadingScreen::Testing
