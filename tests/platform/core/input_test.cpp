/*
 * Loads small scenes from JSON and drives the engine's pointer, back key and camera, then checks
 * what reached the scene. Input goes in through engine.Input(), Frames() lets the engine act on
 * it, and the events wired in the JSON call operations on a Recorder labelled "game", whose
 * journal Game() drains and the tests compare in order. The fixtures build on each other: one
 * loads a scene, others add the card table, the GUI button or the controls. Because reading the
 * journal empties it, an expectation covers what happened since the previous read, so reads and
 * frames cannot be reordered freely.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/input/event_system.h"
#include "platform/input/gui.h"
#include "platform/scene/components.h"
#include "platform/scene/world.h"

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

/// A scene of pointer targets whose events report to the recorder of "Game".
class PointerSceneTest : public EngineTest {
protected:
    // Building errors are reported with EXPECT because a constructor cannot use ASSERT, which
    // returns from the function. The final Take() throws away what the journal gathered while the
    // scene was added, so a test starts from an empty one.
    explicit PointerSceneTest(const char* scene) {
        auto built = engine.Loader().Build(scene, "scenes/Table.json", "Table");
        EXPECT_TRUE(built) << ::testing::PrintToString(built.errors);
        engine.AddScene(std::move(built.scene), false);
        Take();
    }
    /// Screen pixels of a world point (1920×1080, 10 world units tall).
    Vec2 Screen(float wx, float wy) { return {960 + wx * 108, 540 + wy * 108}; }
    // Takes the whole journal and keeps the lines of the recorder labelled "game", without the
    // frame callbacks whose names end in Update or Start, and cuts the five characters of the
    // prefix: "game:TakeInt 10" becomes "TakeInt 10". The lines it filters out are gone too, since
    // Take() has already emptied the journal.
    std::vector<std::string> Game() {
        std::vector<std::string> out;
        for (auto& j : Take())
            if (j.starts_with("game:") && !j.ends_with("Update") && !j.ends_with("Start")) out.push_back(j.substr(5));
        return out;
    }
};

// The canvas scale of 0.01 turns 100 canvas units into one world unit. Under covers x -1 … 1 and
// Over x -0.5 … 1.5, both y -1 … 1; the Sticker covers x 0.3 … 0.7 around Over's middle; the
// Button covers x 4.5 … 5.5 and y 2.7 … 3.3. The points in the tests are chosen against these
// edges.
class InputTest : public PointerSceneTest {
protected:
    InputTest() : PointerSceneTest(kTable) {}
    Recorder& GameRec() { return *engine.Find("Game")->GetComponent<Recorder>(); }
};

TEST_F(InputTest, HitTestingFollowsDrawOrderAndCanvasGroups) {
    auto& events = engine.Events();
    // x 1.2 is past Under's right edge at 1, so just Over is there; x 0.5 is on both cards and the
    // Sticker, and what is drawn last wins; x -0.8 is left of Over's edge at -0.5, which leaves
    // Under.
    EXPECT_EQ(events.HitTest(Screen(1.2f, 0)), engine.Find("Canvas/Over"));
    EXPECT_EQ(events.HitTest(Screen(0.5f, 0)), engine.Find("Canvas/Over/Sticker")) << "a child draws over its parent";
    EXPECT_EQ(events.HitTest(Screen(-0.8f, 0)), engine.Find("Canvas/Under"));
    EXPECT_EQ(events.HitTest(Screen(-3, -3)), nullptr);

    // The group sits on Over, yet the Sticker below it in the tree must stop taking hits as well,
    // or the point at x 0.5 would still find the Sticker instead of Under.
    auto& group = engine.Find("Canvas/Over")->AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(events.HitTest(Screen(0.5f, 0)), engine.Find("Canvas/Under")) << "no events through a cleared group";
    group.blocksRaycasts = true;
    engine.Find("Canvas/Over")->SetActive(false);
    EXPECT_EQ(events.HitTest(Screen(0.5f, 0)), engine.Find("Canvas/Under"));
}

// A card squashed flat on an axis (its own scale or a parent's) is drawn as nothing, and
// nothing takes a press where it is not drawn: a card that has played its way out to scale 0
// must not catch every press of the screen.
TEST_F(InputTest, APressGoesOnlyToWhatIsDrawnUnderIt) {
    struct Case {
        const char* what;
        const char* object;
        Vec3 scale;
        float turnDeg;
        Vec2 at;          // world
        const char* hit;  // null: nothing
    };
    // For the turned card the half width is 1 around (0.5, 0), so at 45 degrees a point is inside
    // while |dx| + |dy| is at most about 1.414. (1.45, 0.95) gives 1.9 and misses, though the
    // unturned card would cover it; (1.6, 0) gives 1.1 and hits, though the unturned card ends at
    // 1.5. The last two cases lie 0.02 on either side of that edge.
    const Case cases[] = {
        {"own zero width, far to the side", "Canvas/Over", {0, 1, 1}, 0, {-3, 0}, nullptr},
        {"own zero height, over the card below", "Canvas/Over", {1, 0, 1}, 0, {-0.8f, 0}, "Canvas/Under"},
        {"own zero scale, where it stood", "Canvas/Over", {0, 0, 1}, 0, {1.2f, 0}, nullptr},
        {"a parent's zero height, far above", "Canvas/Over", {1, 0, 1}, 0, {0.5f, 4}, nullptr},
        {"a parent's zero scale, at the child's place", "Canvas/Over", {0, 1, 1}, 0, {0.5f, 0}, "Canvas/Under"},
        {"a canvas of zero scale", "Canvas", {0, 0, 0}, 0, {-0.8f, 0}, nullptr},
        {"beside a turned card's corner", "Canvas/Over", {1, 1, 1}, 45, {1.45f, 0.95f}, nullptr},
        {"on a turned card", "Canvas/Over", {1, 1, 1}, 45, {1.6f, 0}, "Canvas/Over"},
        {"just past the edge", "Canvas/Over", {1, 1, 1}, 0, {1.52f, 0}, nullptr},
        {"just inside the edge", "Canvas/Over", {1, 1, 1}, 0, {1.48f, 0}, "Canvas/Over"},
    };
    auto& events = engine.Events();
    for (const auto& c : cases) {
        SceneObject& o = *engine.Find(c.object);
        // The cases share one scene, so the scale is remembered here and put back at the end of
        // the round; a card left flat would change what the next case hits.
        const Vec3 scale = o.LocalScale();
        o.SetLocalScale(c.scale);
        o.SetLocalRotation(Quat::Euler(0, 0, c.turnDeg));
        SceneObject* want = c.hit ? engine.Find(c.hit) : nullptr;
        SceneObject* got = events.HitTest(Screen(c.at.x, c.at.y));
        EXPECT_EQ(got, want) << c.what << ": hit " << (got ? got->Path() : std::string("nothing"));
        o.SetLocalScale(scale);
        o.SetLocalRotation(Quat::Identity());
    }
}

// The press belongs to Under for its whole length: the later moves and the release lie at y 1 and
// 2, on or above the card's upper edge, and its trigger still gets them.
TEST_F(InputTest, ADragBeginsPastTheThresholdPassesTheObjectAndEndsOnRelease) {
    auto& in = engine.Input();
    in.PointerDown(Screen(-0.8f, 0));
    in.PointerMove(Screen(-0.8f, 0) + Vec2{3, 0});  // under the threshold: still a press
    Frames(1);
    EXPECT_TRUE(Game().empty());
    in.PointerMove(Screen(0, 1));
    in.PointerMove(Screen(1, 2));
    Frames(1);
    // The move that passes the threshold both begins the drag and counts as a drag step, so two
    // moves give one TakeObject followed by two Pings.
    EXPECT_THAT(Game(), ElementsAre("TakeObject", "Ping", "Ping"));
    // "dynamic" passes the event's own object instead of a fixed argument, so the recorder must
    // have been given the dragged card.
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
    // The order is part of the check: pointer down, pointer up, and the click last.
    EXPECT_THAT(Game(), ElementsAre("TakeInt 10", "TakeInt 11", "TakeInt 1"));

    in.PointerDown(Screen(5, 3));
    // The release is far from the button, but pointer up still goes to the object that was
    // pressed; the click alone depends on where the release lands.
    in.PointerUp(Screen(-5, -3));
    Frames(1);
    EXPECT_THAT(Game(), ElementsAre("TakeInt 10", "TakeInt 11")) << "released elsewhere: no click";

    // Switching interactable off silences the Button's click. The EventTrigger on the same object
    // is a separate component and goes on reporting 10 and 11.
    engine.Find("Canvas/Button")->GetComponent<Button>()->interactable = false;
    in.PointerDown(Screen(5, 3));
    in.PointerUp(Screen(5, 3));
    Frames(1);
    EXPECT_THAT(Game(), ElementsAre("TakeInt 10", "TakeInt 11"));
}

// The key counts as down in the frame after the call and is cleared by the following frame without
// any release call.
TEST_F(InputTest, TheBackKeyIsDownForOneFrame) {
    engine.Input().BackKey();
    Frames(1);
    EXPECT_TRUE(engine.Input().BackKeyDown());
    Frames(1);
    EXPECT_FALSE(engine.Input().BackKeyDown());
}

TEST_F(InputTest, TheCameraMapsScreenToWorldAndBack) {
    auto* cam = engine.Find("Main Camera")->GetComponent<Camera>();
    // The top right pixel is 960 pixels from the middle, and 960 / 108 = 8.8889 world units; 540 /
    // 108 = 5. The third component is the distance from the camera, so z is -10 + 100 = 90. Going
    // back, -2 units is 216 pixels left of 960 and 1 unit is 108 above 540.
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

namespace fs::testing {
namespace {

/// A GUI button drawn over the left part of the scene's button (world x 4.5 … 5.5 at y 3; GUI
/// pixels x 1446 … 1554).
class OverButton : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    int clicks = 0;
    BOOST_DESCRIBE_CLASS(OverButton, (Behaviour), (), (), ())

protected:
    // The rectangle covers GUI x 1400 … 1500, which ends at world x (1500 - 960) / 108 = 5, the
    // middle of the scene's button. GUI y runs down from the top: world y 3 is 864 from the bottom
    // and 216 from the top, inside 150 … 300. So a click at x 4.8 is on both buttons and one at x
    // 5.3 on the scene's alone.
    void OnGUI() override {
        if (gui::Button(TheWorld(*this), {1400, 150, 100, 150}, "Over")) ++clicks;
    }
};

/// A full-screen overlay, as the ads SDK's full-screen ad: takes every press while shown.
class Overlay final : public PointerLayer {
public:
    bool shown = true;
    std::vector<std::string> seen;
    // The return value decides who owns the press: true keeps it here, false passes it to the
    // layers below. TakeBack follows the same rule for the back key.
    bool TakePress(Vec2) override {
        if (shown) seen.push_back("press");
        return shown;
    }
    void PointerMoved(Vec2) override { seen.push_back("move"); }
    void PointerReleased(Vec2) override { seen.push_back("release"); }
    bool TakeBack() override {
        if (shown) seen.push_back("back");
        return shown;
    }
};

class LayeredInputTest : public InputTest {
protected:
    // The type is registered before the component is added. The last Game() call is there for its
    // side effect of emptying the journal after the first frame.
    LayeredInputTest() {
        RegisterType<OverButton>("OverButton");
        over = &engine.CreateObject("Gui").AddComponent<OverButton>();
        Frames(1);  // the GUI is on screen
        Game();
    }
    // The press and the release fall into different frames, so that OnGUI runs once with the
    // pointer down and once after it went up.
    void Click(Vec2 at) {
        engine.Input().PointerDown(at);
        Frames(1);
        engine.Input().PointerUp(at);
        Frames(1);
    }
    // Borrowed: the component belongs to the engine's object and stays valid while that object
    // lives.
    OverButton* over;
};

TEST_F(LayeredInputTest, APressOnAGuiButtonOverASceneButtonFiresOnlyTheGuiButton) {
    Click(Screen(4.8f, 3));
    EXPECT_EQ(over->clicks, 1);
    EXPECT_TRUE(Game().empty()) << "the scene's button under it saw nothing";

    // Beside the GUI button (still on the scene button): the scene's.
    Click(Screen(5.3f, 3));
    EXPECT_EQ(over->clicks, 1);
    EXPECT_THAT(Game(), ElementsAre("TakeInt 10", "TakeInt 11", "TakeInt 1"));
}

TEST_F(LayeredInputTest, AnOverlayTakesThePressFromTheGuiAndTheSceneUntilItGoes) {
    auto overlay = std::make_unique<Overlay>();
    engine.Events().AddLayer(*overlay, kOverlayLayer);
    // The press is on the GUI button and the scene button at once, so all three layers could claim
    // it.
    engine.Input().PointerDown(Screen(4.8f, 3));
    engine.Input().PointerMove(Screen(5, 2));
    Frames(1);
    engine.Input().PointerUp(Screen(5, 2));
    Frames(1);
    // The layer that took the press also gets the move and the release, wherever the pointer goes
    // meanwhile.
    EXPECT_THAT(overlay->seen, ElementsAre("press", "move", "release"));
    EXPECT_EQ(over->clicks, 0);
    EXPECT_TRUE(Game().empty());

    overlay->shown = false;  // a layer that does not take the press lets it through
    Click(Screen(4.8f, 3));
    EXPECT_EQ(over->clicks, 1);
    overlay.reset();  // removes itself
    Click(Screen(4.8f, 3));
    EXPECT_EQ(over->clicks, 2);
}

TEST_F(LayeredInputTest, TheBackKeyGoesToTheTopLayerThatTakesItAndNeverReachesTheScene) {
    auto overlay = std::make_unique<Overlay>();
    engine.Events().AddLayer(*overlay, kOverlayLayer);
    engine.Input().BackKey();
    Frames(1);
    EXPECT_THAT(overlay->seen, ElementsAre("back"));
    EXPECT_FALSE(engine.Input().BackKeyDown()) << "the scene never sees it";
    Frames(1);
    EXPECT_FALSE(engine.Input().BackKeyDown()) << "nor a frame later";

    // Hiding the overlay leaves it registered; its TakeBack now returns false, and the key goes on
    // to the scene as if there were no layer.
    overlay->shown = false;  // a layer that does not take it lets it through
    engine.Input().BackKey();
    Frames(1);
    EXPECT_TRUE(engine.Input().BackKeyDown());
    overlay.reset();
    engine.Input().BackKey();
    Frames(1);
    EXPECT_TRUE(engine.Input().BackKeyDown());
}

constexpr const char* kControls = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Game", "components": [{"type": "Recorder", "label": "game"}]},
  {"name": "Canvas", "scale": 0.01, "children": [
    {"name": "Music", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 1,
       "onValueChanged": [{"target": "Game", "operation": "TakeFloat", "dynamic": true}]}],
     "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [40, 60]}, {"type": "Image"}]}]},
    {"name": "Sound", "position": [0, -200], "components": [
      {"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"},
      {"type": "Toggle", "onValueChanged": [{"target": "Game", "operation": "Ping"}]}]}
  ]}
]})";

// In world units the slider covers x -2 … 2 and y -0.2 … 0.2 with its handle at the middle, and
// the toggle covers 0.4 to each side of (0, -2). A release at x 0.3 is therefore still on the
// toggle and one at x 3 is not.
class ControlsTest : public PointerSceneTest {
protected:
    ControlsTest() : PointerSceneTest(kControls) {
        Frames(1);
        Take();
    }
    Slider& Music() { return *engine.Find("Canvas/Music")->GetComponent<Slider>(); }
    Toggle& Sound() { return *engine.Find("Canvas/Sound")->GetComponent<Toggle>(); }
};

TEST_F(ControlsTest, AClickFlipsAToggleAndRaisesItsChange) {
    ASSERT_TRUE(Sound().IsOn());
    // The toggle starts on, so the first click turns it off and the second on again, with one
    // change reported for each.
    for (bool expected : {false, true}) {
        engine.Input().PointerDown(Screen(0, -2));
        Frames(1);
        engine.Input().PointerUp(Screen(0.3f, -2));
        Frames(1);
        EXPECT_EQ(Sound().IsOn(), expected);
        EXPECT_THAT(Game(), ElementsAre("Ping"));
    }
    // Released off it: no click.
    engine.Input().PointerDown(Screen(0, -2));
    Frames(1);
    engine.Input().PointerUp(Screen(3, -2));
    Frames(1);
    EXPECT_TRUE(Sound().IsOn());
    EXPECT_TRUE(Game().empty());
}

TEST_F(ControlsTest, ADragMovesASliderAlongItsLengthRaisingItsChangeOnEveryMove) {
    // The slider spans world x -2 … 2.
    engine.Input().PointerDown(Screen(0, 0.1f));  // on the handle, at the middle
    Frames(1);
    // The press alone already sets the value from its place, before any move: (0 + 2) / 4 = 0.5,
    // and it raises the change.
    EXPECT_FLOAT_EQ(Music().Value(), 0.5f);
    EXPECT_THAT(Game(), ElementsAre("TakeFloat"));
    engine.Input().PointerMove(Screen(1, 0));
    Frames(1);
    // World x 1 is three quarters of the way from -2 to 2: (1 + 2) / 4 = 0.75.
    EXPECT_FLOAT_EQ(Music().Value(), 0.75f);
    engine.Input().PointerMove(Screen(1, 3));  // off the slider, still held: along its length
    Frames(1);
    EXPECT_FLOAT_EQ(Music().Value(), 0.75f) << "the same place along it";
    engine.Input().PointerMove(Screen(-5, 3));
    Frames(1);
    EXPECT_FLOAT_EQ(Music().Value(), 0.0f) << "clamped at its start";
    // Three moves since the last read, but two changes: the move to (1, 3) left the value at 0.75
    // and raised nothing.
    EXPECT_THAT(Game(), ElementsAre("TakeFloat", "TakeFloat"));
    engine.Input().PointerUp(Screen(-5, 3));
    engine.Input().PointerMove(Screen(2, 0));  // released: no longer moves it
    Frames(1);
    EXPECT_FLOAT_EQ(Music().Value(), 0.0f);
    EXPECT_TRUE(Game().empty());
}

}  // namespace
}  // namespace fs::testing
