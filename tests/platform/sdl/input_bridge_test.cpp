/*
 * Checks how SDL events become the engine's pointer and back key. Handle takes events as they
 * arrive, and Feed hands the engine's input one frame's share of them just before the frame runs,
 * so a press and a release that arrive together are still seen in separate frames. SDL counts y
 * down from the top of the window while the game counts it up from the bottom of the picture, and
 * the layout given to the bridge ties the two together. Clicks are observed through a button that
 * calls a recorder in the scene.
 */
#include "platform/sdl/input_bridge.h"

#include <gtest/gtest.h>

#include "platform/core/engine_fixture.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/components.h"

namespace fs::testing {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that belongs to the event's type is filled; motion
    // and button lay out their fields differently.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not pixels. The id tells fingers
// apart.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x, e.tfinger.y = y, e.tfinger.fingerId = id;
    return e;
}

// A repeat other than 0 marks the events that a held key keeps sending.
SDL_Event Key(SDL_Keycode key, int repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

// A 1280×720 window whose picture is letterboxed to 1280×600 (60 pixels of bar above and
// below), with a button in the middle of the view.
class InputBridgeTest : public EngineTest {
protected:
    InputBridgeTest() {
        // The layout is the picture's rectangle in output pixels, then the number of output pixels
        // to one window unit.
        bridge.SetLayout({0, 60, 1280, 600}, {1, 1});
        bridge.SetOutputSize({1280, 720});
        // The engine only knows the picture's size, without the bars. The bridge's rectangle has
        // to agree with it, or clicks would land beside what is drawn.
        engine.SetScreenSize({1280, 600});
        auto built = engine.Loader().Build(R"({"objects": [
          {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
          {"name": "Game", "components": [{"type": "Recorder", "label": "game"}]},
          {"name": "Canvas", "scale": 0.01, "children": [
            {"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": "Game", "operation": "TakeInt", "arg": 1}]}]}]}]})",
                                           "scenes/Input.json", "Input");
        EXPECT_TRUE(built) << ::testing::PrintToString(built.errors);
        engine.AddScene(std::move(built.scene), false);
    }
    /// Feeds one frame's share of the input and runs the frame.
    void Frame() {
        // Input goes in before the step, so that the frame already sees it.
        bridge.Feed(engine.Input());
        engine.Step(1.0f / 60);
    }
    // Counts the clicks since the last call, not since the start: the quick click test reads 1 and
    // later 0 from the same scene.
    int Clicks() {
        int n = 0;
        for (auto& j : Take()) n += j == "game:TakeInt 1";
        return n;
    }
    sdl::InputBridge bridge;
};

TEST_F(InputBridgeTest, WindowPositionsBecomeGameScreenPixels) {
    struct Case {
        Vec2 window, game;
    };
    // For the first case the window's y of 360 is 360 - 60 = 300 below the top of the picture, and
    // 600 - 300 = 300 above its bottom. On the bar y = 30 gives 600 - (30 - 60) = 630, which is
    // past the top edge and not clamped.
    for (const Case c : {Case{{640, 360}, {640, 300}}, Case{{0, 60}, {0, 600}}, Case{{1280, 660}, {1280, 0}},
                         Case{{100, 30}, {100, 630}}}) {  // on the bar: above the picture
        const Vec2 g = bridge.ToGame(c.window.x, c.window.y);
        EXPECT_FLOAT_EQ(g.x, c.game.x);
        EXPECT_FLOAT_EQ(g.y, c.game.y);
    }
    // On a high-density screen window coordinates are half the output pixels.
    bridge.SetLayout({0, 120, 2560, 1200}, {2, 2});
    // 640 x 2 = 1280 across; down, 360 x 2 = 720 output pixels less the bar of 120 is 600, and
    // 1200 - 600 = 600.
    const Vec2 g = bridge.ToGame(640, 360);
    EXPECT_FLOAT_EQ(g.x, 1280);
    EXPECT_FLOAT_EQ(g.y, 600);
}

TEST_F(InputBridgeTest, AQuickClickReachesTheSceneAsPressThenRelease) {
    // Both arrive between two frames, as a fast click does.
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
    bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 640, 360));
    // The first frame gets the press only. Were the release fed with it, the scene would never see
    // the pointer held and the click would be lost.
    Frame();
    EXPECT_TRUE(engine.Input().PointerHeld());
    EXPECT_EQ(Clicks(), 0);
    Frame();
    EXPECT_FALSE(engine.Input().PointerHeld());
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(bridge.Pending());

    // Pressed off the button, released on it: no click; moves in a row end where the last went.
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    bridge.Handle(Mouse(SDL_MOUSEMOTION, 300, 200));
    bridge.Handle(Mouse(SDL_MOUSEMOTION, 640, 360));
    bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 640, 360));
    // Three frames are enough for the press, the two moves and the release.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(engine.Input().PointerPosition(), (Vec2{640, 300}));
}

TEST_F(InputBridgeTest, OneFingerIsThePointerAndMouseCopiesOfTouchesAreIgnored) {
    // Half of 1280 by 720 is the window point (640, 360), the middle of the button.
    bridge.Handle(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 7));
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));  // SDL's copy
    bridge.Handle(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 8));                  // a second finger
    Frame();
    EXPECT_TRUE(engine.Input().PointerHeld());
    EXPECT_EQ(engine.Input().PointerPosition(), (Vec2{640, 300}));
    // Lifting the second finger must not release the pointer, which belongs to finger 7.
    bridge.Handle(Finger(SDL_FINGERUP, 0.1f, 0.1f, 8));
    // The finger lifts a little lower, at 0.52 x 720 = 374.4, which is still on the button, so it
    // counts as a click.
    bridge.Handle(Finger(SDL_FINGERUP, 0.5f, 0.52f, 7));
    Frame();
    Frame();
    EXPECT_FALSE(engine.Input().PointerHeld());
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(InputBridgeTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    struct Case {
        SDL_Keycode key;
        int repeat;
        bool back;
    };
    // The repeat of a held Escape is no new press, so holding the key does not go back again and
    // again.
    for (const Case c : {Case{SDLK_ESCAPE, 0, true}, Case{SDLK_AC_BACK, 0, true}, Case{SDLK_ESCAPE, 1, false},
                         Case{SDLK_SPACE, 0, false}}) {
        // Handle returns true for the space key and the repeat as well, so its result does not
        // tell whether a key meant back.
        EXPECT_TRUE(bridge.Handle(Key(c.key, c.repeat)));
        Frame();
        EXPECT_EQ(engine.Input().BackKeyDown(), c.back) << c.key;
        Frame();
        // The back key is down for a single frame, though no key-up event is sent here.
        EXPECT_FALSE(engine.Input().BackKeyDown());
    }
}

}  // namespace
}  // namespace fs::testing
