// The game's own dress-up and spa scene files played where a child sees things: the spa's tools
// work wherever the drawn face is, the wand pops the pimple under the finger, a dress dropped
// anywhere on the body lands over the T-shirt, the tools that wait their turn look it, every
// control stands in the tablet's view above the banner, and every button on show plays a cue.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/recording_services.h"
#include "scene_play.h"
#include "scenes/registration.h"
#include "scenes/spa.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

// The drawn face's skin is an ellipse of 384 by 456 units in its 640 by 720 picture, its middle
// 20 units above the picture's (tools/face_sprites.py).
constexpr float kSkinWide = 384.0f / 640, kSkinTall = 456.0f / 720, kSkinUp = 20.0f / 720;

class PicturePlay : public ScenePlay {
protected:
    PicturePlay() { RegisterSceneTypes(); }
    void LoadFile(const std::string& name, int tone = 0) {
        std::ifstream in(std::string(FS_SOURCE_DIR) + "/assets/scenes/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        Json scene = Json::parse(text.str());
        scene["name"] = "Test";             // the name the fixture builds under
        PrefKeys::ModelSkinTone.Set(tone);  // her look chosen before: no chooser over the scene
        Load(scene);
    }
    /// Half the drawn skin's width and height, in world units, and its middle.
    struct Skin {
        Vec3 middle;
        float rx, ry;
        Vec3 At(float fx, float fy) const { return middle + Vec3{fx * rx, fy * ry, 0}; }
    };
    Skin SpaSkin() {
        const SceneObject& picture = Object("Canvas/Face/Skin");
        const Vec2 size = picture.GetComponent<RectTransform>()->sizeDelta * 0.01f;  // the canvas's scale
        return {picture.Position() + Vec3{0, size.y * kSkinUp, 0}, size.x * kSkinWide / 2, size.y * kSkinTall / 2};
    }
    Spa& Treatment() { return Get<Spa>("Game"); }
    SceneObject& Tool(int i) { return *Treatment().PropsArr[static_cast<std::size_t>(i)]; }
    /// Rubs tool i over the middle of the face until it completes, and lets go.
    void Finish(int i) {
        const Vec3 face = Object("Canvas/Face/FaceHit").Position();
        Press(Tool(i).Position());
        for (int e = 0; e < 110; ++e) {
            MoveTo(face);
            if (e > 0 && Treatment().LoaderVal == 0) break;  // done: the progress starts again
        }
        Release(face);
    }
};

TEST_F(PicturePlay, RubbingAnywhereOnTheDrawnFaceCountsAndBesideItNothing) {
    const struct {
        const char* where;
        float fx, fy;  // in halves of the skin's width and height, from its middle
        bool counts;
    } cases[] = {{"left cheek", -0.85f, -0.1f, true},
                 {"right cheek", 0.85f, -0.1f, true},
                 {"forehead", 0, 0.5f, true},
                 {"chin", 0, -0.85f, true},
                 {"nose", 0, 0, true},
                 {"above the hair", 0, 1.6f, false},
                 {"beside the ear", 1.4f, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Engine fresh;
        LoadFile("Spa");
        const Vec3 at = SpaSkin().At(c.fx, c.fy);
        Press(Tool(0).Position());
        for (int e = 0; e < 3; ++e) MoveTo(at);
        EXPECT_EQ(Treatment().LoaderVal > 0, c.counts);
        Release(at);
    }
}

TEST_F(PicturePlay, TheWandPopsThePimpleUnderTheFinger) {
    LoadFile("Spa");
    for (int i = 0; i < 4; ++i) Finish(i);
    SceneObject& pimples = Object("Canvas/Face/Pimples");
    ASSERT_EQ(pimples.ChildCount(), 4u);
    SceneObject* far = pimples.FindChild("P2");
    ASSERT_NE(far, nullptr);
    const Vec3 pimple = pimples.FindChild("P3")->Position();
    Press(Tool(4).Position());
    MoveTo(pimple + Vec3{0.3f, 0.3f, 0});
    MoveTo(pimple);
    Frames(1);
    EXPECT_EQ(pimples.FindChild("P3"), nullptr) << "the pimple under the finger pops";
    EXPECT_NE(pimples.FindChild("P2"), nullptr) << "one away from the finger stays";
    Release(pimple);
}

TEST_F(PicturePlay, TheHintHandRunsFromTheToolToTakeNextToTheFaceAtEveryStep) {
    LoadFile("Spa");
    const Vec3 face = Object("Canvas/Face/FaceHit").Position();
    // Over a second and a little (a pass is a second), the hand passes the tool, then the face,
    // and never comes near another tool.
    auto hintRunsFrom = [&](int k) {
        SCOPED_TRACE("the hint for tool " + std::to_string(k));
        ASSERT_TRUE(Active("Canvas/Hand"));
        float toTool = 1e9f, toFace = 1e9f;
        for (int f = 0; f < 70; ++f) {
            const Vec3 at = Object("Canvas/Hand").Position();
            toTool = std::min(toTool, Vec3::Distance(at, Tool(k).Position()));
            toFace = std::min(toFace, Vec3::Distance(at, face));
            for (int other = 0; other < 8; ++other) {
                if (other == k || !Tool(other).ActiveInHierarchy()) continue;
                EXPECT_GT(Vec3::Distance(at, Tool(other).Position()), 0.3f) << "at tool " << other;
            }
            Frames(1);
        }
        EXPECT_LT(toTool, 0.15f);
        EXPECT_LT(toFace, 0.15f);
    };
    hintRunsFrom(0);
    for (int i = 0; i < 4; ++i) {
        Finish(i);
        hintRunsFrom(i + 1);
    }
    // The wand over every pimple, then once more: the sponge is next.
    SceneObject& pimples = Object("Canvas/Face/Pimples");
    std::vector<Vec3> spots;
    for (std::size_t i = 0; i < pimples.ChildCount(); ++i) spots.push_back(pimples.Child(i).Position());
    Press(Tool(4).Position());
    for (const Vec3& at : spots) MoveTo(at);
    MoveTo(face);
    Release(face);
    hintRunsFrom(5);
    Finish(5);
    hintRunsFrom(6);
    // Both slices laid at once, the countdown run out, both tapped away: the brush is next.
    const Vec3 between = (Object("Canvas/Face/Slice0").Position() + Object("Canvas/Face/Slice1").Position()) * 0.5f;
    Press(Tool(6).Position());
    MoveTo(between);
    Release(between);
    ASSERT_TRUE(Active("Canvas/Timer"));
    EXPECT_FALSE(Active("Canvas/Hand")) << "no tool to take while the slices rest";
    Wait(13);
    Click("Canvas/Face/Slice0");
    Click("Canvas/Face/Slice1");
    hintRunsFrom(7);
}

TEST_F(PicturePlay, AToolWaitingItsTurnOrDoneIsFadedTheOneToTakeIsNot) {
    LoadFile("Spa");
    auto alpha = [&](int i) { return Tool(i).GetComponent<CanvasGroup>()->alpha; };
    EXPECT_EQ(alpha(0), 1.0f);
    EXPECT_LT(alpha(1), 0.5f);
    Finish(0);
    EXPECT_LT(alpha(0), 0.5f) << "spent";
    EXPECT_EQ(alpha(1), 1.0f) << "next";
    EXPECT_LT(alpha(2), 0.5f) << "waiting";
}

TEST_F(PicturePlay, ADressDroppedAnywhereOnHerBodyLandsOverTheTopAndCoversTheShorts) {
    for (const char* where : {"Canvas/Model/Parts/chest", "Canvas/Model/Parts/torso", "Canvas/Model/Shorts"}) {
        SCOPED_TRACE(where);
        Engine fresh;
        LoadFile("DressUp");
        Click("Canvas/Categories/Dresses");
        const SpriteRef before = Get<Image>("Canvas/Model/Dress").sprite;
        Drag("Canvas/Panel2/Slots/12", Object(where).Position());
        EXPECT_NE(Get<Image>("Canvas/Model/Dress").sprite, before) << "the dress lands";
        EXPECT_EQ(Get<Image>("Canvas/Model/Dress").sprite, Get<DressUp>("Game").MainModelSpr.at(12));
    }
    // Worn, the dress is drawn after the top and the shorts (later siblings), and over all of the shorts.
    LoadFile("DressUp");
    Click("Canvas/Categories/Dresses");
    Drag("Canvas/Panel2/Slots/12", Object("Canvas/Model/Parts/torso").Position());
    SceneObject& top = Object("Canvas/Model/Top");
    SceneObject& shorts = Object("Canvas/Model/Shorts");
    SceneObject& dress = Object("Canvas/Model/Dress");
    EXPECT_GT(dress.SiblingIndex(), top.SiblingIndex());
    EXPECT_GT(dress.SiblingIndex(), shorts.SiblingIndex());
    const Vec2 t = shorts.GetComponent<RectTransform>()->sizeDelta * 0.5f;  // half sizes, model units
    const Vec2 d = dress.GetComponent<RectTransform>()->sizeDelta * 0.5f;
    const Vec3 dt = shorts.LocalPosition() - dress.LocalPosition();
    EXPECT_LE(std::abs(dt.x) + t.x, d.x);
    EXPECT_LE(std::abs(dt.y) + t.y, d.y);
}

TEST_F(PicturePlay, EveryControlStandsInsideTheTabletViewAboveTheBanner) {
    // The 4:3 view is 13.3 by 10 world units; the banner strip takes the bottom 1.15 of them.
    constexpr float kHalfWidth = 6.67f, kTop = 5.0f, kBannerTop = -3.85f;
    for (const char* name : {"DressUp", "XmasDressup", "MakeOver", "MakeOverTobra", "Spa", "RewardMenu"}) {
        SCOPED_TRACE(name);
        Engine fresh;
        LoadFile(name);
        int controls = 0;
        Eng().ForEachObject([&](SceneObject& o) {
            const auto* r = o.GetComponent<RectTransform>();
            if (!r || (!o.GetComponent<Button>() && !o.GetComponent<EventTrigger>())) return;
            if (o.Path().rfind("Settings", 0) == 0) return;  // the settings popup has its own checks
            ++controls;
            const Vec3 at = o.Position(), scale = o.LossyScale();
            const float hw = r->sizeDelta.x * scale.x / 2, hh = r->sizeDelta.y * scale.y / 2;
            EXPECT_LE(std::abs(at.x) + hw, kHalfWidth) << o.Path();
            EXPECT_LE(at.y + hh, kTop) << o.Path();
            EXPECT_GE(at.y - hh, kBannerTop) << o.Path();
        });
        EXPECT_GT(controls, 5);
    }
}

TEST_F(PicturePlay, EveryButtonOnShowPlaysACueWhenTapped) {
    // Each scene as it starts, then with a panel open: every button a child sees is tapped once,
    // in a scene of its own.
    const struct {
        const char* scene;
        std::vector<std::string> opened;  // a button that opens a panel ("" for the start)
    } cases[] = {{"DressUp", {"", "Canvas/Categories/Tops", "Canvas/Categories/Accessories"}},
                 {"XmasDressup", {"", "Canvas/Categories/Dresses", "Canvas/Categories/Extras"}},
                 {"MakeOver", {"", "Canvas/Panel2/Lips"}},
                 {"MakeOverTobra", {"", "Canvas/Panel2/Lips"}},
                 {"RewardMenu", {""}}};
    for (const auto& c : cases) {
        for (const std::string& opened : c.opened) {
            std::vector<std::string> buttons;
            {
                Engine look;
                LoadFile(c.scene);
                if (!opened.empty()) Click(opened);
                Eng().ForEachObject(
                    [&](SceneObject& o) {
                        if (o.GetComponent<Button>() && o.Path().rfind("Settings", 0) != 0) buttons.push_back(o.Path());
                    },
                    false);
            }
            EXPECT_GE(buttons.size(), 2u) << c.scene << " " << opened;
            for (const std::string& path : buttons) {
                SCOPED_TRACE(std::string(c.scene) + " " + opened + " then " + path);
                Engine fresh{std::make_unique<RecordingServices>()};
                LoadFile(c.scene);
                Wait(0.4);  // the sound manager finds its audio
                if (!opened.empty()) Click(opened);
                const std::size_t before = Recorded(Eng()).Plays().size();
                Click(path);
                EXPECT_GT(Recorded(Eng()).Plays().size(), before);
            }
        }
    }
}

TEST_F(PicturePlay, TheChooserMarksTheStoredPicksAndTheMarkMovesToThePickTapped) {
    for (const char* scene : {"DressUp", "XmasDressup", "MakeOver", "MakeOverTobra"}) {
        SCOPED_TRACE(scene);
        Engine fresh;
        PrefKeys::ModelHairColour.Set(2);
        PrefKeys::ModelHairKind.Set(1);
        LoadFile(scene, 3);
        const auto board = [&](const std::string& name) -> SceneObject& {
            return Object("Canvas/Chooser/Board/" + name);
        };
        // Each mark stands under its pick: at its place, before it in the drawing, larger.
        const auto marks = [&](const std::string& mark, const std::string& pick) {
            const Vec3 a = board(mark).Position(), b = board(pick).Position();
            EXPECT_NEAR(a.x, b.x, 1e-4) << mark << " at " << pick;
            EXPECT_NEAR(a.y, b.y, 1e-4) << mark << " at " << pick;
            EXPECT_LT(board(mark).SiblingIndex(), board(pick).SiblingIndex());
            EXPECT_GT(board(mark).GetComponent<RectTransform>()->sizeDelta.x,
                      board(pick).GetComponent<RectTransform>()->sizeDelta.x);
            EXPECT_TRUE(board(mark).ActiveInHierarchy());
        };
        Click("Canvas/LookButton");
        ASSERT_TRUE(Active("Canvas/Chooser"));
        marks("ToneMark", "Tone3");
        marks("ColourMark", "Colour2");
        marks("KindMark", "Kind1");
        Click("Canvas/Chooser/Board/Tone1");
        Click("Canvas/Chooser/Board/Colour4");
        Click("Canvas/Chooser/Board/Kind3");
        marks("ToneMark", "Tone1");
        marks("ColourMark", "Colour4");
        marks("KindMark", "Kind3");
        EXPECT_EQ(PrefKeys::ModelSkinTone.Get(), 1);
        EXPECT_EQ(PrefKeys::ModelHairColour.Get(), 4);
        EXPECT_EQ(PrefKeys::ModelHairKind.Get(), 3);
        // Closed and opened again, it shows the new picks.
        Click("Canvas/Chooser/Board/Done");
        EXPECT_FALSE(Active("Canvas/Chooser"));
        Click("Canvas/LookButton");
        marks("ToneMark", "Tone1");
        marks("KindMark", "Kind3");
    }
}

}  // namespace
}  // namespace fs::game::testing
