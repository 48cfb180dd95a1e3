#include "platform/render/draw_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/input/gui.h"
#include "platform/scene/components.h"
#include "platform/scene/world.h"

namespace fs::testing {
namespace {

using ::testing::ElementsAre;

// A camera off centre, a canvas with a nested group, a kept overlay, and a star burst.
constexpr const char* kStage = R"({"objects": [
  {"name": "Main Camera", "position": [1, 2, -10], "components": [
     {"type": "Camera", "orthographicSize": 4, "backgroundColor": "#336699"}]},
  {"name": "Canvas", "scale": 0.01, "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                                    {"type": "Image", "color": [1, 0, 0, 0.5]}]},
    {"name": "Panel", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
      {"name": "Inner", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
        {"name": "Card", "position": [100, 50], "components": [
           {"type": "RectTransform", "sizeDelta": [100, 200], "pivot": [0, 0]},
           {"type": "Image", "sprite": "emoji:👗"}]}]},
      {"name": "Label", "position": [0, -200], "scale": 2, "components": [
         {"type": "RectTransform", "sizeDelta": [300, 80]},
         {"type": "Text", "text": "Total", "fontSize": 40, "color": [0, 0, 0, 0.8]}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Image"}], "children": [
      {"name": "UnderHidden", "components": [{"type": "Image"}]}]},
    {"name": "Clear", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
    {"name": "Front", "components": [{"type": "Image", "sprite": {"emoji": "⭐", "size": [50, 80]}}]}
  ]},
  {"name": "Stars", "components": [{"type": "ParticleSystem", "lifetime": 2, "burst": 5}]}
]})";

class DrawListTest : public EngineTest {
protected:
    DrawListTest() {
        auto built = engine.Loader().Build(kStage, "scenes/Stage.json", "Stage");
        EXPECT_TRUE(built) << ::testing::PrintToString(built.errors);
        engine.AddScene(std::move(built.scene), false);
    }
    DrawList Build() { return BuildDrawList(engine, {1600, 900}); }

    /// Short names of the items in order: images by tint alpha, "text", "particle".
    static std::vector<std::string> Kinds(const DrawList& list) {
        std::vector<std::string> out;
        for (const auto& item : list.items) {
            if (std::holds_alternative<DrawImage>(item))
                out.push_back("image");
            else if (std::holds_alternative<DrawText>(item))
                out.push_back("text");
            else
                out.push_back("particle");
        }
        return out;
    }
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(DrawListTest, OrderFollowsHierarchySiblingsAndKeptObjectsLast) {
    SceneObject& overlay = engine.CreateObject("Overlay");
    overlay.AddComponent<Image>().color = {0, 1, 0, 1};
    engine.DontDestroyOnLoad(overlay);

    DrawList list = Build();
    // Back, Card, Label, Front, then the kept overlay; Hidden, its child and Clear are left out.
    ASSERT_THAT(Kinds(list), ElementsAre("image", "image", "text", "image", "image"));
    EXPECT_FLOAT_EQ(std::get<DrawImage>(list.items[0]).color.r, 1);
    EXPECT_FLOAT_EQ(std::get<DrawImage>(list.items[4]).color.g, 1);

    // Moving Back to the end of its siblings puts it on top of the canvas.
    engine.Find("Canvas/Back")->SetSiblingIndex(10);
    list = Build();
    ASSERT_THAT(Kinds(list), ElementsAre("image", "text", "image", "image", "image"));
    EXPECT_FLOAT_EQ(std::get<DrawImage>(list.items[3]).color.g, 0);  // Back, red
    EXPECT_EQ(std::get<DrawImage>(list.items[3]).sprite, nullptr);
}

TEST_F(DrawListTest, AlphaMultipliesColourGroupsAndRenderedAlpha) {
    SceneObject& card = *engine.Find("Canvas/Panel/Inner/Card");
    Image& img = *card.GetComponent<Image>();
    CanvasGroup& inner = *engine.Find("Canvas/Panel/Inner")->GetComponent<CanvasGroup>();
    struct Case {
        float colour, inner, rendered, expected;
    };
    // The outer group's 0.5 applies to every case.
    for (const Case c :
         {Case{1, 0.5f, 1, 0.25f}, Case{0.5f, 1, 0.5f, 0.125f}, Case{1, 1, 1, 0.5f}, Case{0.8f, 0.25f, 0.5f, 0.05f}}) {
        img.color.a = c.colour;
        inner.alpha = c.inner;
        img.renderedAlpha = c.rendered;
        const DrawList list = Build();
        ASSERT_EQ(list.items.size(), 4u);
        EXPECT_NEAR(std::get<DrawImage>(list.items[1]).color.a, c.expected, 1e-6f)
            << c.colour << " " << c.inner << " " << c.rendered;
        // The label sits under the outer group only.
        EXPECT_NEAR(std::get<DrawText>(list.items[2]).color.a, 0.4f, 1e-6f);
    }
    // Any factor at zero leaves the card out; so does an empty fill.
    for (auto zero :
         {+[](Image&i, CanvasGroup&) { i.color.a = 0; }, +[](Image&i, CanvasGroup&) { i.renderedAlpha = 0; },
          +[](Image&, CanvasGroup&g) { g.alpha = 0; }, +[](Image&i, CanvasGroup&) { i.fillAmount = 0; }}) {
        img.color.a = img.renderedAlpha = inner.alpha = img.fillAmount = 1;
        zero(img, inner);
        EXPECT_EQ(Build().items.size(), 3u);
    }
}

TEST_F(DrawListTest, CornersCarryPivotScaleRotationAndSpriteSize) {
    DrawList list = Build();
    // Card: 100×200 canvas units, pivot bottom left, at (100, 50) on a 0.01 canvas.
    const auto& card = std::get<DrawImage>(list.items[1]);
    ExpectNear(card.corners[0], {1, 0.5f, 0});
    ExpectNear(card.corners[1], {2, 0.5f, 0});
    ExpectNear(card.corners[2], {2, 2.5f, 0});
    ExpectNear(card.corners[3], {1, 2.5f, 0});
    ASSERT_NE(card.sprite, nullptr);
    EXPECT_EQ(card.sprite->kind, Sprite::Kind::Emoji);
    // Front has no layout rectangle: the sprite's own size, centred.
    const auto& front = std::get<DrawImage>(list.items[3]);
    ExpectNear(front.corners[0], {-0.25f, -0.4f, 0});
    ExpectNear(front.corners[2], {0.25f, 0.4f, 0});

    // A quarter turn of the canvas turns every corner with it.
    engine.Find("Canvas")->SetLocalRotation(Quat::Euler(0, 0, 90));
    list = Build();
    const auto& turned = std::get<DrawImage>(list.items[1]);
    ExpectNear(turned.corners[0], {-0.5f, 1, 0});
    ExpectNear(turned.corners[2], {-2.5f, 2, 0});

    // Text: font size and wrap width scaled to world units.
    const auto& label = std::get<DrawText>(list.items[2]);
    EXPECT_EQ(label.text, "Total");
    EXPECT_NEAR(label.lineHeight, 0.8f, 1e-5f);
    EXPECT_NEAR(label.wrapWidth, 6.0f, 1e-5f);
}

TEST_F(DrawListTest, ViewComesFromTheMainCamera) {
    const DrawList list = Build();
    EXPECT_TRUE(list.view.hasCamera);
    EXPECT_FLOAT_EQ(list.view.halfHeight, 4);
    EXPECT_NEAR(list.view.background.b, 0x99 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(list.view.PixelsPerUnit(), 112.5f);
    // The camera's position is the middle of the viewport; world up is pixel up.
    const Vec2 middle = list.view.ToPixels({1, 2, 0});
    EXPECT_FLOAT_EQ(middle.x, 800);
    EXPECT_FLOAT_EQ(middle.y, 450);
    const auto b = list.view.WorldBounds();
    const Vec2 topLeft = list.view.ToPixels({b[0], b[3], 0});
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    EXPECT_NEAR(topLeft.y, 0, 1e-3f);
    EXPECT_NEAR(b[2] - b[0], 8 * 16.0f / 9.0f, 1e-4f);

    // With the camera gone the view falls back to the reference one.
    engine.DestroyImmediate(*engine.Find("Main Camera"));
    const DrawList bare = Build();
    EXPECT_FALSE(bare.view.hasCamera);
    EXPECT_FLOAT_EQ(bare.view.halfHeight, 5);
}

TEST_F(DrawListTest, ParticlesFadeWithAgeAndLeaveWithTheirBurst) {
    auto& stars = *engine.Find("Stars")->GetComponent<ParticleSystem>();
    stars.Play();
    auto particles = [&] {
        std::vector<DrawParticle> out;
        for (const auto& item : Build().items)
            if (auto* p = std::get_if<DrawParticle>(&item)) out.push_back(*p);
        return out;
    };
    ASSERT_EQ(particles().size(), 5u);
    EXPECT_FLOAT_EQ(particles()[0].color.a, 1);
    Frames(60, 1.0f / 60);  // one of two seconds
    auto half = particles();
    ASSERT_EQ(half.size(), 5u);
    EXPECT_NEAR(half[0].color.a, 0.5f, 0.02f);
    EXPECT_NE(half[0].center, (Vec3{0, 0, 0}));  // they fly out
    Frames(61, 1.0f / 60);
    EXPECT_TRUE(particles().empty());
}

TEST(DrawListMath, ViewportKeepsAspectWithinTheRangeAndBarsBeyond) {
    struct Case {
        Vec2 window;
        PixelRect expected;
    };
    for (const Case c : {
             Case{{1920, 1080}, {0, 0, 1920, 1080}},  // reference
             Case{{1280, 720}, {0, 0, 1280, 720}},
             Case{{2340, 1080}, {0, 0, 2340, 1080}},    // 19.5:9 phone: more at the sides
             Case{{1024, 768}, {0, 0, 1024, 768}},      // 4:3 tablet: less at the sides
             Case{{768, 1024}, {0, 224, 768, 576}},     // portrait: bars top and bottom
             Case{{3840, 1080}, {660, 0, 2520, 1080}},  // 32:9: bars at the sides
             Case{{0, 600}, {0, 0, 0, 0}},
         }) {
        EXPECT_EQ(FitViewport(c.window), c.expected) << c.window.x << "x" << c.window.y;
    }
}

double Area(const std::vector<Vec2>& fan) {
    double a = 0;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
        a += 0.5 * std::abs(static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x);
    }
    return a;
}

TEST(DrawListMath, FillPolygonsCoverTheFilledShare) {
    struct Case {
        FillMethod method;
        float amount;
        double area;
    };
    for (const Case c :
         {Case{FillMethod::Horizontal, 0.25f, 0.25}, Case{FillMethod::Vertical, 0.7f, 0.7},
          // A radial fill goes by angle: at the square's corners its area is the share.
          Case{FillMethod::Radial360, 0.125f, 0.125}, Case{FillMethod::Radial360, 0.375f, 0.375},
          Case{FillMethod::Radial360, 0.5f, 0.5}, Case{FillMethod::Radial360, 0.875f, 0.875},
          Case{FillMethod::Radial360, 1, 1}, Case{FillMethod::Horizontal, 3, 1}, Case{FillMethod::Radial360, 0, 0},
          Case{FillMethod::Vertical, -1, 0}, Case{FillMethod::Horizontal, std::nanf(""), 0}}) {
        const auto fan = FillPolygon(c.method, c.amount);
        EXPECT_NEAR(Area(fan), c.area, 1e-5) << static_cast<int>(c.method) << " " << c.amount;
        for (Vec2 p : fan) {
            EXPECT_GE(p.x, -1e-6f);
            EXPECT_LE(p.x, 1 + 1e-6f);
            EXPECT_GE(p.y, -1e-6f);
            EXPECT_LE(p.y, 1 + 1e-6f);
        }
    }
    // Horizontal fills grow from the left edge, vertical ones from the bottom; a radial fill
    // starts straight down from the centre and turns clockwise, so a quarter covers the left
    // of the bottom half.
    EXPECT_THAT(FillPolygon(FillMethod::Horizontal, 0.5f),
                ElementsAre(Vec2{0, 0}, Vec2{0.5f, 0}, Vec2{0.5f, 1}, Vec2{0, 1}));
    EXPECT_THAT(FillPolygon(FillMethod::Vertical, 0.5f),
                ElementsAre(Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 0.5f}, Vec2{0, 0.5f}));
    const auto quarter = FillPolygon(FillMethod::Radial360, 0.25f);
    ASSERT_EQ(quarter.size(), 4u);
    EXPECT_EQ(quarter[0], (Vec2{0.5f, 0.5f}));
    EXPECT_NEAR(quarter[1].x, 0.5f, 1e-6f);
    EXPECT_NEAR(quarter[1].y, 0, 1e-6f);
    EXPECT_NEAR(quarter[2].x, 0, 1e-6f);
    EXPECT_NEAR(quarter[2].y, 0, 1e-6f);
    EXPECT_NEAR(quarter[3].x, 0, 1e-6f);
    EXPECT_NEAR(quarter[3].y, 0.5f, 1e-6f);
    // Between corners the fan ends where the turned ray meets the edge: 0.3 of a turn is
    // 108° from straight down, on the left edge above the middle, past one corner.
    const auto part = FillPolygon(FillMethod::Radial360, 0.3f);
    ASSERT_EQ(part.size(), 4u);
    const float t = 0.3f * 2 * 3.14159265f;
    EXPECT_NEAR(part.back().x, 0, 1e-5f);
    EXPECT_NEAR(part.back().y, 0.5f + 0.5f * -std::cos(t) / std::sin(t), 1e-5f);
}

TEST(DrawListMath, UnitSquareMapsOntoCornersAndParticlesFade) {
    const std::array<Vec3, 4> c{Vec3{0, 0, 0}, Vec3{4, 0, 0}, Vec3{4, 2, 0}, Vec3{0, 2, 0}};
    ExpectNear(MapUnitSquare(c, {0.25f, 0.5f}), {1, 1, 0});
    ExpectNear(MapUnitSquare(c, {1, 1}), {4, 2, 0});
    EXPECT_FLOAT_EQ(ParticleColor({1, 1, 1, 0.8f}, 0.25f, 1).a, 0.6f);
    EXPECT_FLOAT_EQ(ParticleColor({1, 1, 1, 1}, 3, 1).a, 0);
    EXPECT_FLOAT_EQ(ParticleColor({1, 1, 1, 1}, 0, 0).a, 0);
}

// Draws a label and a button every GUI pass and counts the button's clicks.
class GuiPanel : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    int clicks = 0;
    BOOST_DESCRIBE_CLASS(GuiPanel, (Behaviour), (), (), ())

protected:
    void OnGUI() override {
        gui::Style fps = gui::LabelStyle();
        fps.alignment = gui::TextAnchor::LowerRight;
        fps.fontSize = 30;
        gui::Label(TheWorld(*this), {0, 0, 1920, 1080}, "60 fps", fps);
        if (gui::Button(TheWorld(*this), {100, 100, 400, 200}, "Request\nBanner")) ++clicks;
    }
};

class GuiTest : public EngineTest {
protected:
    GuiTest() {
        RegisterType<GuiPanel>("GuiPanel");
        panel = &engine.CreateObject("Panel").AddComponent<GuiPanel>();
    }
    /// Screen pixels (origin bottom left) of a GUI point (origin top left).
    static Vec2 At(float x, float y) { return {x, 1080 - y}; }
    GuiPanel* panel;
};

TEST_F(GuiTest, CommandsReachTheDrawListEveryFrame) {
    Frames(1);
    const DrawList list = BuildDrawList(engine, {1920, 1080});
    ASSERT_EQ(list.gui.size(), 3u);  // label text, button box, button text
    EXPECT_EQ(list.gui[0].kind, gui::Command::Kind::Text);
    EXPECT_EQ(list.gui[0].alignment, gui::TextAnchor::LowerRight);
    EXPECT_EQ(list.gui[0].fontSize, 30);
    EXPECT_EQ(list.gui[1].kind, gui::Command::Kind::Box);
    EXPECT_EQ(list.gui[1].rect, (gui::Rect{100, 100, 400, 200}));
    EXPECT_EQ(list.gui[2].text, "Request\nBanner");
    Frames(3);
    EXPECT_EQ(BuildDrawList(engine, {1920, 1080}).gui.size(), 3u);  // redrawn, not piled up
    panel->Owner().SetActive(false);
    Frames(1);
    EXPECT_TRUE(BuildDrawList(engine, {1920, 1080}).gui.empty());
}

TEST_F(GuiTest, ButtonCountsAPressAndReleaseOverIt) {
    struct Case {
        Vec2 down, up;
        int clicks;
    };
    for (const Case c : {Case{At(150, 150), At(300, 250), 1},    // inside both times (y from the top)
                         Case{At(150, 150), At(700, 150), 0},    // released outside
                         Case{At(700, 150), At(150, 150), 0},    // pressed outside
                         Case{At(150, 50), At(150, 150), 0}}) {  // pressed above it
        Frames(1);                                               // the button is on screen before it is pressed
        panel->clicks = 0;
        engine.Input().PointerDown(c.down);
        Frames(1);
        EXPECT_EQ(panel->clicks, 0);
        engine.Input().PointerMove(c.up);
        Frames(1);
        engine.Input().PointerUp(c.up);
        Frames(1);
        Frames(2);
        EXPECT_EQ(panel->clicks, c.clicks) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
    }
}

}  // namespace
}  // namespace fs::testing
