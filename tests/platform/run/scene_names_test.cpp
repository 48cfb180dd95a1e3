/*
 * Tests which known scene names are offered for a mistyped one, and the message built from them.
 * The two functions are called directly first; then a headless run with a wrong name shows the
 * message reaching standard error.
 */
#include "platform/run/scene_names.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_fixture.h"
#include "platform/run/program.h"

namespace fs::testing {
namespace {

const std::vector<std::string> kScenes{"Splash", "Home",    "Beach",    "Candy", "Jwellery",
                                       "Sass",   "DressUp", "MakeOver", "Spa",   "Menu"};

TEST(SceneNames, NearestAreTheSlipsOfTheKeysNearestFirst) {
    struct Case {
        const char* typed;
        std::vector<std::string> near;
    };
    const Case cases[] = {
        {"Jewellery", {"Jwellery"}},  // a letter too many
        {"jwellery", {"Jwellery"}},   // case aside
        {"Hoem", {"Home"}},           // two letters swapped
        {"Dressup", {"DressUp"}},
        {"Mens", {"Menu"}},  // one letter changed
        {"Sap", {"Spa"}},
        {"Shop", {}},  // too far from all
        {"", {}},
        {"MakeOverTobraXmas", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(NearestNames(c.typed, kScenes), c.near) << c.typed;
}

TEST(SceneNames, TheLineSaysThereIsNoneSuggestsAndListsThemAll) {
    EXPECT_EQ(NoSuchSceneLine("Jewellery", {"Home", "Jwellery", "Spa"}),
              "there is no scene 'Jewellery'; did you mean Jwellery? The scenes are: Home, Jwellery, Spa.");
    // Sass and Sasha are each one edit from 'Sasa' and keep the order of the list. Spa needs two
    // and is not offered.
    EXPECT_EQ(NoSuchSceneLine("Sasa", {"Spa", "Sass", "Sasha"}),
              "there is no scene 'Sasa'; did you mean Sass or Sasha? The scenes are: Spa, Sass, Sasha.");
    // The distances are 1, 2 and 2, case aside: the nearest comes first and ties stay in list
    // order.
    EXPECT_EQ(NearestNames("Dresup", {"Dressup", "DressUp2", "Dress"}),
              (std::vector<std::string>{"Dressup", "DressUp2", "Dress"}));
    EXPECT_EQ(NoSuchSceneLine("Shop", {"Home"}), "there is no scene 'Shop' The scenes are: Home.");
}

class SceneOption : public HeadlessTest {};

TEST_F(SceneOption, AWrongNameStopsTheRunWithTheHelpLine) {
    ProgramOptions o;
    o.headless = true;
    o.prefs = ":memory:";
    o.assets = assets.Path().string();
    o.scene = "Secnod";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadless(o), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "fashion-street: there is no scene 'Secnod'; did you mean Second? The scenes are: Play, Second, "
              "Quitter.\n");
    // The same options with a correct name run to the end, so the name alone caused the failure
    // above.
    o.scene = "Second";
    o.frames = 2;
    EXPECT_EQ(RunHeadless(o), 0);
}

}  // namespace
}  // namespace fs::testing
