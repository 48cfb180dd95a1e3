/*
 * Checks the comparison that decides whether two frames would look the same. A sample draw list is
 * built twice, one detail of the second is altered, and each such change must be noticed. The same
 * comparison is then tried on lists of advertisement items.
 */
#include "platform/sdl/frame_pacing.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs::testing {
namespace {

using sdl::SamePicture;

// Each call builds an equal but separate list. The changes below rely on the order of the items:
// image, text, particle. With another order std::get would throw.
DrawList Frame() {
    DrawList list;
    list.view.pixels = {1280, 720};
    DrawImage image;
    image.corners = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{0, 1, 0}};
    image.color = {1, 0.5f, 0.5f, 1};
    list.items.emplace_back(image);
    DrawText text;
    text.text = "Play";
    list.items.emplace_back(text);
    list.items.emplace_back(DrawParticle{.center = {2, 2, 0}});
    list.gui.push_back({.kind = gui::Command::Kind::Text, .text = "Close"});
    return list;
}

TEST(FramePacing, APictureIsTheSameOnlyWhenNothingInItChanged) {
    // The two lists are separate objects, so equality has to come from their contents.
    EXPECT_TRUE(SamePicture(Frame(), Frame()));
    const std::pair<const char*, std::function<void(DrawList&)>> changes[] = {
        {"an image moved", [](DrawList& l) { std::get<DrawImage>(l.items[0]).corners[2].x += 0.01f; }},
        {"an image faded", [](DrawList& l) { std::get<DrawImage>(l.items[0]).color.a = 0.9f; }},
        {"an image filled less", [](DrawList& l) { std::get<DrawImage>(l.items[0]).fillAmount = 0.5f; }},
        {"a text changed", [](DrawList& l) { std::get<DrawText>(l.items[1]).text = "Pay"; }},
        {"a particle moved", [](DrawList& l) { std::get<DrawParticle>(l.items[2]).center.y = 2.1f; }},
        {"two items swapped", [](DrawList& l) { std::swap(l.items[0], l.items[1]); }},
        {"an item more", [](DrawList& l) { l.items.emplace_back(DrawParticle{}); }},
        {"the window resized",
         [](DrawList& l) {
             l.view.pixels = {1024, 768};
         }},
        {"the camera moved", [](DrawList& l) { l.view.center.x = 1; }},
        {"the GUI changed", [](DrawList& l) { l.gui[0].text = "Open"; }},
    };
    for (const auto& [what, change] : changes) {
        // Starting from a fresh list keeps each case to a single difference.
        DrawList changed = Frame();
        change(changed);
        EXPECT_FALSE(SamePicture(Frame(), changed)) << what;
    }
    using adsdk::AdItem;
    const std::vector<AdItem> banner{adsdk::AdPicture{.rect = {0, 600, 1280, 120}, .emoji = "🎈"}};
    EXPECT_TRUE(SamePicture(banner, banner));
    EXPECT_FALSE(SamePicture(banner, std::vector<AdItem>{}));
    // Only the position differs here, y 0 in place of 600, and that must be enough.
    EXPECT_FALSE(SamePicture(banner, std::vector<AdItem>{adsdk::AdPicture{.rect = {0, 0, 1280, 120}, .emoji = "🎈"}}));
}

}  // namespace
}  // namespace fs::testing
