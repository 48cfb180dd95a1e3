#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/components.h"
#include "platform/core/event_system.h"
#include "platform/core/scene_manager.h"

namespace fs::testing {
namespace {

using ::testing::ElementsAre;

// Two overlapping cards and a button under a canvas; drags of the cards report to "Game".
constexpr const char* kTable = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Game", "components": [{"type": "Recorder", "label": "game"}]},
  {"name": "Canvas", "scale": 0.01, "children": [
    {"name": "Under", "position": [0, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
      {"type": "EventTrigger",
       "beginDrag": [{"target": "Game", "operation": "TakeObject", "dynamic": true}],
       "drag": [{"target": "Game", "operation": "Ping"}],
       "endDrag": [{"target": "Game", "operation": "TakeString", "arg": "under"}]}]},
    {"name": "Over", "position": [50, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
      {"type": "EventTrigger",
       "beginDrag": [{"target": "Game", "operation": "TakeObject", "dynamic": true}],
       "endDrag": [{"target": "Game", "operation": "TakeString", "arg": "over"}]}],
     "children": [{"name": "Sticker", "components": [
       {"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"}]}]},
    {"name": "Button", "position": [500, 300], "components": [
      {"type": "RectTransform", "sizeDelta": [100, 60]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Game", "operation": "TakeInt", "arg": 1}]},
      {"type": "EventTrigger",
       "pointerDown": [{"target": "Game", "operation": "TakeInt", "arg": 10}],
       "pointerUp": [{"target": "Game", "operation": "TakeInt", "arg": 11}]}]}
  ]}
]})";

class InputTest : public EngineTest {
protected:
    InputTest() {
        auto built = engine.Loader().Build(kTable, "scenes/Table.json", "Table");
        EXPECT_TRUE(built) << ::testing::PrintToString(built.errors);
        engine.AddScene(std::move(built.scene), false);
        Take();
    }
    /// Screen pixels of a world point (1920×1080, 10 world units tall).
    Vec2 Screen(float wx, float wy) { return {960 + wx * 108, 540 + wy * 108}; }
    std::vector<std::string> Game() {
        std::vector<std::string> out;
        for (auto& j : Take())
            if (j.starts_with("game:") && !j.ends_with("Update") && !j.ends_with("Start")) out.push_back(j.substr(5));
        return out;
    }
    Recorder& GameRec() { return *engine.Find("Game")->GetComponent<Recorder>(); }
};

TEST_F(InputTest, HitTestingFollowsDrawOrderAndCanvasGroups) {
    auto& events = engine.Events();
    EXPECT_EQ(events.HitTest(Screen(1.2f, 0)), engine.Find("Canvas/Over"));
    EXPECT_EQ(events.HitTest(Screen(0.5f, 0)), engine.Find("Canvas/Over/Sticker")) << "a child draws over its parent";
    EXPECT_EQ(events.HitTest(Screen(-0.8f, 0)), engine.Find("Canvas/Under"));
    EXPECT_EQ(events.HitTest(Screen(-3, -3)), nullptr);

    auto& group = engine.Find("Canvas/Over")->AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(events.HitTest(Screen(0.5f, 0)), engine.Find("Canvas/Under")) << "no events through a cleared group";
    group.blocksRaycasts = true;
    engine.Find("Canvas/Over")->SetActive(false);
    EXPECT_EQ(events.HitTest(Screen(0.5f, 0)), engine.Find("Canvas/Under"));
}

TEST_F(InputTest, ADragBeginsPastTheThresholdPassesTheObjectAndEndsOnRelease) {
    auto& in = engine.Input();
    in.PointerDown(Screen(-0.8f, 0));
    in.PointerMove(Screen(-0.8f, 0) + Vec2{3, 0});  // under the threshold: still a press
    Frames(1);
    EXPECT_TRUE(Game().empty());
    in.PointerMove(Screen(0, 1));
    in.PointerMove(Screen(1, 2));
    Frames(1);
    EXPECT_THAT(Game(), ElementsAre("TakeObject", "Ping", "Ping"));
    EXPECT_EQ(GameRec().lastObject.Get(), engine.Find("Canvas/Under"));
    in.PointerUp(Screen(1, 2));
    Frames(1);
    EXPECT_THAT(Game(), ElementsAre("TakeString under"));
    EXPECT_FALSE(in.PointerHeld());
}

TEST_F(InputTest, AClickNeedsPressAndReleaseOverTheButton) {
    auto& in = engine.Input();
    in.PointerDown(Screen(5, 3));
    in.PointerUp(Screen(5, 3));
    Frames(1);
    EXPECT_THAT(Game(), ElementsAre("TakeInt 10", "TakeInt 11", "TakeInt 1"));

    in.PointerDown(Screen(5, 3));
    in.PointerUp(Screen(-5, -3));
    Frames(1);
    EXPECT_THAT(Game(), ElementsAre("TakeInt 10", "TakeInt 11")) << "released elsewhere: no click";

    engine.Find("Canvas/Button")->GetComponent<Button>()->interactable = false;
    in.PointerDown(Screen(5, 3));
    in.PointerUp(Screen(5, 3));
    Frames(1);
    EXPECT_THAT(Game(), ElementsAre("TakeInt 10", "TakeInt 11"));
}

TEST_F(InputTest, TheBackKeyIsDownForOneFrame) {
    engine.Input().BackKey();
    Frames(1);
    EXPECT_TRUE(engine.Input().BackKeyDown());
    Frames(1);
    EXPECT_FALSE(engine.Input().BackKeyDown());
}

TEST_F(InputTest, TheCameraMapsScreenToWorldAndBack) {
    auto* cam = engine.Find("Main Camera")->GetComponent<Camera>();
    const Vec3 w = cam->ScreenToWorldPoint({1920, 1080, 100});
    EXPECT_NEAR(w.x, 8.8889f, 1e-3);
    EXPECT_NEAR(w.y, 5.0f, 1e-5);
    EXPECT_NEAR(w.z, 90.0f, 1e-5) << "100 units in front of a camera at z = -10";
    const Vec3 s = cam->WorldToScreenPoint({-2, 1, 0});
    EXPECT_NEAR(s.x, 960 - 216, 1e-3);
    EXPECT_NEAR(s.y, 540 + 108, 1e-3);
}

}  // namespace
}  // namespace fs::testing
