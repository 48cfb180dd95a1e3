#pragma once
// A scene with the mediation handler and the gateway on a fresh engine, memory preferences
// and a quiet debug log; frames of 1/60 s; the SDK of the engine to set its inventory.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ads/mediation_handler.h"
#include "ads/registration.h"
#include "ads/video_ad_handler.h"
#include "platform/adsdk/mobile_ads.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/storage/preferences.h"

namespace fs::game::testing {

using Json = nlohmann::json;

inline Json HandlerScene(bool testSuite = false) {
    return Json::parse(R"({"name": "First", "objects": [
        {"name": "Ads", "components": [
            {"type": "MediationHandler", "ShowTestSuite": )" +
                       std::string(testSuite ? "true" : "false") + R"(,
             "Android_App_id": "app", "Android_Banner_id": "banner",
             "Android_Interstitial_id": "interstitial", "Android_RewardVideo_id": "rewarded"},
            {"type": "VideoAdHandler"}]}]})");
}

class AdsFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    AdsFixture() {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        InstallPreferences(MakeMemoryPreferences());
        RegisterAdsTypes();
        VideoAdHandler::callBack = nullptr;
        VideoAdHandler::failedCallback = nullptr;
        VideoAdHandler::startCallback = nullptr;
    }

    /// Loads `scene` single, without running a frame.
    void Add(const Json& scene) {
        BuiltScene built = engine.Loader().Build(scene.dump(), "test.json", scene.value("name", "Test"));
        ASSERT_TRUE(built) << (built.errors.empty() ? "?" : built.errors.front());
        engine.AddScene(std::move(built.scene), false);
    }
    /// The handler's scene, then frames until its first loads are in.
    void Start(bool testSuite = false) {
        Add(HandlerScene(testSuite));
        Seconds(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

    MediationHandler& Handler() { return *MediationHandler::Instance.Get(); }
    VideoAdHandler& Gateway() { return *VideoAdHandler::Instance.Get(); }
    adsdk::MobileAds& Sdk() { return engine.System<adsdk::MobileAds>(); }
    static std::size_t Logged(const std::string& line) { return DebugLog::Count(line); }

    Engine engine;
};

}  // namespace fs::game::testing
