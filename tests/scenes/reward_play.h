#pragma once
// Plays the game's own scene files with reward locks and the reward menu: a scene file loaded
// (optionally changed first) into a fresh memory store, every game type registered.

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include "support/preference_keys.h"

#include "platform/adsdk/mobile_ads.h"
#include "scene_play.h"
#include "scenes/registration.h"

namespace fs::game::testing {

class RewardPlay : public ScenePlay {
protected:
    RewardPlay() { RegisterSceneTypes(); }

    static Json SceneFile(const std::string& name) {
        std::ifstream in(std::string(FS_SOURCE_DIR) + "/assets/scenes/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return Json::parse(text.str());
    }
    /// The first component of the root object `root` in scene data.
    static Json& Behaviour(Json& scene, const std::string& root) {
        for (Json& o : scene["objects"])
            if (o.value("name", "") == root) return o["components"][0];
        throw std::runtime_error("no root " + root);
    }
    static Json& GameData(Json& scene) { return Behaviour(scene, "Game"); }

    /// Whether the child can pick `o` up: a locked item's group takes no pointer.
    static bool Draggable(const SceneObject& o) {
        const auto* group = o.GetComponent<CanvasGroup>();
        return !group || (group->interactable && group->blocksRaycasts);
    }

    static constexpr const char* kVideoUnit = "video-unit";
    static constexpr double kVideoSeconds = 2;

    /// Loads scene file `name`, changed by `change`, with the mediation handler and the video
    /// gateway that the first scene of the game brings, and runs frames until a rewarded video
    /// has loaded (when the unit fills).
    void LoadScene(const std::string& name, const std::function<void(Json&)>& change = {}) {
        Json scene = SceneFile(name);
        if (change) change(scene);
        PrefKeys::ModelSkinTone.Set(0);  // her look chosen before: no chooser over the scene
        scene["name"] = "Test";          // the name the fixture builds under
        scene["objects"].push_back({{"name", "Ads"},
                                    {"components",
                                     {{{"type", "MediationHandler"},
                                       {"ShowTestSuite", false},
                                       {"Android_RewardVideo_id", kVideoUnit},
                                       {"Android_Interstitial_id", "interstitial-unit"}},
                                      {{"type", "VideoAdHandler"}}}}});
        Sdk().Unit(kVideoUnit).videoSeconds = kVideoSeconds;
        Load(scene);
        Wait(adsdk::MobileAds::kDefaultLatency + 0.1);
    }

    adsdk::MobileAds& Sdk() { return engine.System<adsdk::MobileAds>(); }
    bool VideoUp() {
        const auto* ad = Sdk().FullScreen();
        return ad && ad->kind == adsdk::FullScreenAd::Kind::Rewarded;
    }
    /// After a tap on a lock: the offer is up; the child says yes, the offer goes and the video
    /// starts.
    void AcceptOffer() {
        ASSERT_TRUE(Active("Canvas/Offer"));
        Click("Canvas/Offer/Card/Watch");
        EXPECT_FALSE(Active("Canvas/Offer"));
        ASSERT_TRUE(VideoUp());
    }
    /// After a tap on a lock: the child says yes to the offer and watches the video to its end.
    void AcceptAndWatch() {
        AcceptOffer();
        if (::testing::Test::HasFatalFailure()) return;
        WatchToEnd();
    }
    /// The child watches the video on the screen to its end and closes it.
    void WatchToEnd() {
        Wait(kVideoSeconds + 0.1);
        ASSERT_TRUE(Sdk().CloseFullScreen());
        Frames(2);
    }
    /// While the video plays the child goes Home; the log is kept from then on, and the video
    /// is watched to its end.
    void LeaveForHomeAndWatchToEnd() {
        Eng().Loader().LoadSceneNow("Home");
        Frames(2);
        DebugLog::Clear();
        WatchToEnd();
    }
    /// The child closes the video before its end.
    void CloseEarly() {
        Wait(kVideoSeconds / 2);
        ASSERT_TRUE(Sdk().CloseFullScreen());
        Frames(2);
    }
};

}  // namespace fs::game::testing
