/*
 * Writes a small scene to disk, loads it through the engine's own loader and checks what the three
 * scene-switching operations do to the loaded scenes. The fixture gives the loader a folder
 * holding Start and Store, and each test loads Start first, because the switching component lives
 * in it. One test goes the whole way from pointer input through the buttons; the other calls the
 * operations directly with a name that has no file.
 */
#include "loading/switch_scene_old.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "loading/registration.h"
#include "platform/core/engine_fixture.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/components.h"

namespace fs::testing {
namespace {

namespace fsys = std::filesystem;

// Scene "Start" has three buttons, one per operation, each asking for the scene named in
// its label; "Store" is where they lead.
class SwitchSceneOldTest : public EngineTest {
protected:
    SwitchSceneOldTest() {
        Tormeli::LoadingScreen::RegisterLoadingTypes();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fsys::temp_directory_path() / ("fs_switch_scene_old_" + std::to_string(::getpid()));
        fsys::create_directories(dir);
        std::ofstream(dir / "Start.json") << R"({"objects": [
          {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
          {"name": "Switch", "components": [{"type": "SwitchSceneOld"}]},
          {"name": "Canvas", "scale": 0.01, "children": [
            {"name": "Plain", "position": [-500, 0], "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": "/Switch", "operation": "LoadLevel", "arg": "Store"}]}]},
            {"name": "Screen", "position": [0, 0], "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": "/Switch", "operation": "LoadLevelWithLoadingScreen", "arg": "Store"}]}]},
            {"name": "Ad", "position": [500, 0], "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": "/Switch", "operation": "LoadLevelWithLoadingScreenAndAd", "arg": "Store"}]}]}]}]})";
        std::ofstream(dir / "Store.json") << R"({"objects": [{"name": "Shelf"}]})";
        engine.Loader().SetScenesFolder(dir);
    }
    ~SwitchSceneOldTest() override { fsys::remove_all(dir); }

    /// A press and release on the button at canvas x, a frame each.
    void Click(float canvasX) {
        // The canvas is scaled by 0.01, so 100 canvas units are one world unit, drawn here as 108
        // pixels about the centre (960, 540). The button at -500 is therefore pressed at x = 960 -
        // 540 = 420.
        const Vec2 at{960 + canvasX / 100 * 108, 540};
        engine.Input().PointerDown(at);
        engine.Step(1.0f / 60);
        engine.Input().PointerUp(at);
        engine.Step(1.0f / 60);
    }
    fsys::path dir;
};

TEST_F(SwitchSceneOldTest, EveryOperationReplacesTheSceneAtTheEndOfTheFrameOfTheClick) {
    for (const float button : {-500.0f, 0.0f, 500.0f}) {
        // The click of the round before has replaced Start, and its buttons with it, so every
        // round loads it afresh.
        ASSERT_TRUE(engine.Loader().LoadSceneNow("Start"));
        SceneObject& kept = engine.CreateObject("Kept");
        engine.DontDestroyOnLoad(kept);
        Click(button);
        // No loading screen and no advertisement in between: the store is there at once,
        // alone, and what was kept across loads is still kept.
        ASSERT_EQ(engine.Scenes().size(), 1u) << button;
        EXPECT_EQ(engine.ActiveScene().Name(), "Store") << button;
        EXPECT_NE(engine.Find("Shelf"), nullptr);
        EXPECT_EQ(engine.Find("Switch"), nullptr);
        EXPECT_NE(engine.Find("Kept"), nullptr);
        // A load does not remove this object. Left alone, it would still be there in the next
        // round and could satisfy the search for "Kept" in place of the new one.
        engine.DestroyImmediate(kept);
    }
}

TEST_F(SwitchSceneOldTest, AnUnknownSceneLeavesTheCurrentOneAndIsLogged) {
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Start"));
    auto& sw = *engine.Find("Switch")->GetComponent<game::SwitchSceneOld>();
    for (auto op : {&game::SwitchSceneOld::LoadLevel, &game::SwitchSceneOld::LoadLevelWithLoadingScreen,
                    &game::SwitchSceneOld::LoadLevelWithLoadingScreenAndAd}) {
        // The log is emptied for each operation because ElementsAre accepts exactly one line.
        DebugLog::Clear();
        (sw.*op)("Nowhere");
        // A switch takes effect at the end of a frame, so the scene is checked only after one has
        // run.
        engine.Step(1.0f / 60);
        EXPECT_EQ(engine.ActiveScene().Name(), "Start");
        EXPECT_THAT(DebugLog::Lines(), ::testing::ElementsAre("Scene 'Nowhere' not loaded: no scene named 'Nowhere'"));
    }
}

}  // namespace
}  // namespace fs::testing
