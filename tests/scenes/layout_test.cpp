// What a child must see whole, at the screens she plays on: the game's own scene files, at a
// 4:3 tablet, a 21:9 phone held flat and a small phone, checked where the pictures stand once
// the scene has started (and, for a hat, once it is worn): no banner, card or button over her
// hand, her feet or her brows, and no tool past the edge of the tray it stands on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "layout_boxes.h"
#include "platform/adsdk/ads.h"
#include "platform/input/touch_areas.h"
#include "scene_play.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

constexpr Vec2 kTablet{1024, 768}, kWide{2520, 1080}, kPhone{844, 390};
/// The bottom banner's strip, where a scene asks for one.
constexpr const char* kBanner = "banner";

class Layout : public ScenePlay {
protected:
    /// The scene file as the game has it, at a screen of `screen` pixels; `chosen`: her look was
    /// chosen before (no chooser over the scene).
    void Open(const std::string& name, Vec2 screen, bool chosen = true) {
        std::ifstream in(std::string(FS_SOURCE_DIR) + "/assets/scenes/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        Json scene = Json::parse(text.str());
        scene["name"] = "Test";
        if (chosen) PrefKeys::ModelSkinTone.Set(0);
        Eng().SetScreenSize(screen);
        Load(scene);
        screen_ = screen;
    }

    /// The rectangle (world units) of what `what` names: an object's layout rectangle as shown,
    /// "PATH#part" a part of the model at PATH as body.json gives it (her pictures' rectangles
    /// hold much empty space), or the banner's strip at the bottom of this screen.
    ScreenBox Box(const std::string& what) {
        ScreenBox box;
        if (what == kBanner) {
            const Camera& cam = Get<Camera>("Main Camera");
            const float units = 2 * cam.orthographicSize / screen_.y;  // world units a pixel
            const float bottom = cam.Owner().Position().y - cam.orthographicSize;
            const float half = screen_.x / 2 * units;
            box.Add({cam.Owner().Position().x - half, bottom});
            box.Add({cam.Owner().Position().x + half, bottom + adsdk::AdSize::SmartBannerHeight(screen_.y) * units});
            return box;
        }
        if (const auto hash = what.find('#'); hash != std::string::npos)
            return BodyPart(Object(what.substr(0, hash)), body_, what.substr(hash + 1));
        const SceneObject& o = Object(what);
        if (!o.GetComponent<RectTransform>()) throw std::runtime_error(what + " has no rectangle");
        return WorldRect(o);
    }

    Json body_ = ModelBody();
    Vec2 screen_{};
};

/// Whether the box lies inside the round-cornered plate (corners a quarter of its shorter side).
bool InsideRoundPlate(const ScreenBox& box, const ScreenBox& plate) {
    const float r = std::min(plate.Width(), plate.Height()) / 4;
    for (const Vec2 c : {Vec2{box.l, box.b}, Vec2{box.l, box.t}, Vec2{box.r, box.b}, Vec2{box.r, box.t}}) {
        if (!plate.Contains(c)) return false;
        const float qx = std::clamp(c.x, plate.l + r, plate.r - r), qy = std::clamp(c.y, plate.b + r, plate.t - r);
        if (std::hypot(c.x - qx, c.y - qy) > r) return false;
    }
    return true;
}

std::string SizeName(Vec2 s) {
    return std::to_string(static_cast<int>(s.x)) + "x" + std::to_string(static_cast<int>(s.y));
}

struct Apart {
    const char* scene;
    Vec2 screen;
    const char* what;
    const char* clearOf;
    bool chooserOpen = false;  // her look not chosen yet: the chooser's card stands over the scene
};

TEST_F(Layout, WhatAChildLooksAtStandsClearOfBannersCardsAndButtons) {
    const Apart rows[] = {
        // Her raised hand in the make-overs, above the banner, beside the chooser's card.
        {"MakeOver", kTablet, "Canvas/Face/HandSkin", kBanner},
        {"MakeOverTobra", kTablet, "Canvas/Face/HandSkin", kBanner},
        {"MakeOver", kTablet, "Canvas/Face/HandSkin", "Canvas/Chooser/Board", true},
        {"MakeOver", kWide, "Canvas/Face/HandSkin", "Canvas/Chooser/Board", true},
        {"MakeOver", kPhone, "Canvas/Face/HandSkin", "Canvas/Chooser/Board", true},
        {"MakeOverTobra", kTablet, "Canvas/Face/HandSkin", "Canvas/Chooser/Board", true},
        {"MakeOver", kTablet, "Canvas/Face/NaturalFace", "Canvas/Chooser/Board", true},
        // The surprises' model: her shoes above the banner, her hair under the Home button.
        {"RewardMenu", kTablet, "Canvas/Model#feet", kBanner},
        {"RewardMenu", kPhone, "Canvas/Model#feet", kBanner},
        {"RewardMenu", kTablet, "Canvas/Model#head", "Canvas/Home"},
    };
    for (const Apart& row : rows) {
        const std::string what = row.what;
        SCOPED_TRACE(std::string(row.scene) + " at " + SizeName(row.screen) + ": " + what);
        Engine fresh;
        InstallPreferences(MakeMemoryPreferences());
        Open(row.scene, row.screen, !row.chooserOpen);
        if (row.chooserOpen) {
            ASSERT_TRUE(Active("Canvas/Chooser")) << "the chooser opens over the scene";
        }
        const ScreenBox a = Box(what), b = Box(row.clearOf);
        ASSERT_FALSE(a.Empty());
        ASSERT_FALSE(b.Empty());
        EXPECT_FALSE(Overlap(a, b)) << row.clearOf << " covers " << what << ": [" << a.l << ", " << a.b << " .. " << a.r
                                    << ", " << a.t << "] and [" << b.l << ", " << b.b << " .. " << b.r << ", " << b.t
                                    << "]";
    }
}

TEST_F(Layout, EverySpaToolStandsWithinItsTrayAtEveryScreen) {
    for (const Vec2 screen : {kTablet, kWide, kPhone}) {
        SCOPED_TRACE(SizeName(screen));
        Engine fresh;
        InstallPreferences(MakeMemoryPreferences());
        Open("Spa", screen);
        const ScreenBox tray = Box("Canvas/Shelf");
        for (int i = 0; i < 8; ++i) {
            // The wand is held by its tip: what is seen of it is its picture.
            const std::string tool = "Canvas/Tools/" + std::to_string(i) + (i == 4 ? "/Wand" : "");
            const ScreenBox t = Box(tool);
            EXPECT_TRUE(InsideRoundPlate(t, tray))
                << tool << " pokes out of the tray: [" << t.l << ", " << t.b << " .. " << t.r << ", " << t.t << "]";
        }
    }
}

TEST_F(Layout, AWornCrownOrTopHatLeavesHerBrowsInSight) {
    // Pictures that fill their square to the bottom, among each dress-up's hats.
    for (const char* name : {"DressUp", "XmasDressup"})
        for (const std::string item : {"👑", "🎩"}) {
            SCOPED_TRACE(std::string(name) + ": " + item);
            Engine fresh;
            InstallPreferences(MakeMemoryPreferences());
            Open(name, kTablet);
            Click("Canvas/Categories/Hats");
            SceneObject& owner = Object("Game");
            const DressUpScene* found = owner.GetComponent<DressUp>();
            if (!found) found = owner.GetComponent<XmasDressup>();
            ASSERT_NE(found, nullptr);
            const DressUpScene& game = *found;
            std::size_t thumb = game.ContentSpr.size();
            for (std::size_t i = 0; i < game.ContentSpr.size(); ++i)
                if (game.ContentSpr[i] && game.ContentSpr[i]->source == item) thumb = i;
            ASSERT_LT(thumb, game.ContentSpr.size()) << "not among the hats";
            const std::string slot = "Canvas/Panel2/Slots/" + std::to_string(thumb);
            ASSERT_TRUE(Active(slot));
            Drag(slot, Object("Canvas/Model/Parts/head").Position());
            const SceneObject& hat = Object("Canvas/Model/Hat");
            ASSERT_TRUE(hat.ActiveInHierarchy());
            ASSERT_EQ(hat.GetComponent<Image>()->sprite, game.MainModelSpr.at(thumb)) << "it is worn";
            const ScreenBox worn = Box("Canvas/Model/Hat"), brows = Box("Canvas/Model#brows");
            EXPECT_GT(worn.b, brows.t) << "it comes down over her brows";
            EXPECT_FALSE(Overlap(worn, Box("Canvas/Model#eyes")));
        }
}

}  // namespace
}  // namespace fs::game::testing
