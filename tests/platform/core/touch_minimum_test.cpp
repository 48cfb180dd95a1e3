// A control smaller than a finger on the screen takes presses in a larger hit rectangle when the
// back end asks for one; its picture and its neighbours' own pictures stay as they are.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/input/event_system.h"
#include "platform/input/touch_areas.h"
#include "platform/scene/components.h"

namespace fs::testing {
namespace {

// Canvas units are 1.08 screen pixels (1920×1080, 10 world units tall, canvas scale 0.01).
// Small and Other are 20 units (21.6 px) wide; Big's picture starts 10 units right of Small.
constexpr const char* kPanel = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Game", "components": [{"type": "Recorder", "label": "game"}]},
  {"name": "Canvas", "scale": 0.01, "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "sizeDelta": [2000, 2000]}, {"type": "Image"}]},
    {"name": "Small", "components": [
      {"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Game", "operation": "TakeInt", "arg": 1}]}]},
    {"name": "Other", "position": [0, 40], "components": [
      {"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Game", "operation": "TakeInt", "arg": 2}]}]},
    {"name": "Big", "position": [120, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Game", "operation": "TakeInt", "arg": 3}]}]},
    {"name": "Sticker", "active": false, "position": [25, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"}]},
    {"name": "Popup", "active": false, "children": [
      {"name": "Backdrop", "components": [{"type": "RectTransform", "sizeDelta": [2000, 2000]}, {"type": "Image"}]},
      {"name": "Card", "position": [22, 0], "components": [
        {"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"}]},
      {"name": "Ok", "position": [0, -60], "components": [
        {"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Game", "operation": "TakeInt", "arg": 4}]}]}]}
  ]}
]})";

class TouchMinimumTest : public EngineTest {
protected:
    TouchMinimumTest() {
        engine.SetScreenSize({1920, 1080});
        auto built = engine.Loader().Build(kPanel, "scenes/Panel.json", "Panel");
        EXPECT_TRUE(built) << ::testing::PrintToString(built.errors);
        engine.AddScene(std::move(built.scene), false);
        Frames(1);
        Take();
    }
    /// Screen pixels of a point of the canvas.
    static Vec2 Screen(float cx, float cy) { return {960 + cx * 1.08f, 540 + cy * 1.08f}; }
    /// The button a tap there clicks: its number, or none.
    std::optional<int> Tap(Vec2 at) {
        engine.Input().PointerDown(at);
        Frames(1);
        engine.Input().PointerUp(at);
        Frames(1);
        std::optional<int> clicked;
        for (const std::string& j : Take())
            if (j.starts_with("game:TakeInt ")) clicked = std::stoi(j.substr(13));
        return clicked;
    }
};

TEST_F(TouchMinimumTest, APressNearASmallControlGoesToItOnlyWhenNothingElseTakesIt) {
    struct Case {
        const char* where;
        float x, y;
        std::optional<int> asDrawn, grown;  // without a minimum, and with 48 px
    };
    const std::vector<Case> cases{
        {"on Small", 0, 0, 1, 1},
        {"beside Small, on the background", 15, 0, std::nullopt, 1},
        {"on Big's own picture, within Small's grown area", 21, 0, 3, 3},
        {"between Small and Other, nearer Small", 0, 19, std::nullopt, 1},
        {"between them, nearer Other", 0, 23, std::nullopt, 2},
        {"below Small, beyond its grown area", 0, -24, std::nullopt, std::nullopt},
    };
    for (const float minimum : {0.0f, 48.0f}) {
        engine.Events().SetMinimumTouch(minimum);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.where) + (minimum > 0 ? ", 48 px" : ", as drawn"));
            EXPECT_EQ(Tap(Screen(c.x, c.y)), minimum > 0 ? c.grown : c.asDrawn);
        }
    }
}

TEST_F(TouchMinimumTest, TouchAreasAreWhatThePicturesCoverAndGrowAboutTheirCentre) {
    const Camera* cam = MainCamera(engine);
    ASSERT_NE(cam, nullptr);
    const std::vector<TouchArea> areas = TouchAreas(engine, *cam, TouchAreaView::Now);
    ASSERT_EQ(areas.size(), 3u) << "the background is no control, the popup is hidden";
    EXPECT_EQ(areas[0].path, "Canvas/Small");
    EXPECT_NEAR(areas[0].box.Width(), 21.6f, 0.01f);
    const ScreenBox grown = areas[0].box.AtLeast(48);
    EXPECT_NEAR(grown.Width(), 48, 0.01f);
    EXPECT_NEAR(grown.Height(), 48, 0.01f);
    EXPECT_NEAR((grown.l + grown.r) / 2, 960, 0.01f);
    EXPECT_NEAR(areas[2].box.AtLeast(48).Width(), areas[2].box.Width(), 0.01f) << "Big is big enough";

    // Under a popup's backdrop a control takes nothing beside it; the popup's own button does.
    engine.Events().SetMinimumTouch(48);
    engine.Find("Canvas")->FindPath("Popup")->SetActive(true);
    EXPECT_EQ(Tap(Screen(-15, 0)), std::nullopt) << "the backdrop is drawn over Small";
    EXPECT_EQ(Tap(Screen(14, 0)), std::nullopt) << "the popup's card beside Small: Small is still under the backdrop";
    EXPECT_EQ(Tap(Screen(15, -60)), 4);
    engine.Find("Canvas")->FindPath("Popup")->SetActive(false);
    // A picture drawn later beside Small, not over it, leaves its grown area to it.
    engine.Find("Canvas")->FindPath("Sticker")->SetActive(true);
    EXPECT_EQ(Tap(Screen(17, 0)), 1) << "the sticker is drawn beside Small";
    engine.Find("Canvas")->FindPath("Sticker")->SetActive(false);

    // A control hidden takes nothing near it.
    engine.Find("Canvas/Small")->SetActive(false);
    EXPECT_EQ(Tap(Screen(15, 0)), std::nullopt);
    EXPECT_EQ(TouchAreas(engine, *cam, TouchAreaView::Now).size(), 2u);
    EXPECT_EQ(TouchAreas(engine, *cam, TouchAreaView::AsShown).size(), 4u) << "checked as shown, they count";
}

}  // namespace
}  // namespace fs::testing
