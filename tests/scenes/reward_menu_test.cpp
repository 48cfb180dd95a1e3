// The reward menu played in the game's own scene: the five locked dresses and their buttons,
// the flag string, the offer, the watched video and the item it opens, testing mode, and what
// a stray reward or a short flag string does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ads/mediation_handler.h"
#include "reward_play.h"
#include "scenes/reward_menu.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

using ::testing::HasSubstr;

// The key the tests read and preset the stored flags under. It has to match the key the loaded
// menu uses, because the tests set strings here before a load and expect the menu to start from
// them.
constexpr const char* kFlags = "RewardMenuFlags";
constexpr float kOffset = 0.32f;  // BtnOffset of the scene file, world units

// Fixture for the menu tests. Buttons and dresses are paired by index: entry i of rewardBtns locks
// entry i of rewardObjs, so one number names both in every helper. The dress behind a number
// differs between visits, so tests go through Item(i) and not through a fixed path.
class RewardMenuPlay : public RewardPlay {
protected:
    RewardMenu& Menu() { return Get<RewardMenu>("Canvas/Rewards"); }
    // Returns a reference into the scene's own JSON, so whatever a test changes through it is part
    // of the scene that is then loaded or checked. It relies on the menu being the first component
    // of Rewards under Canvas, and throws when there is no such object.
    static Json& MenuData(Json& scene) {
        for (Json& o : scene["objects"])
            if (o.value("name", "") == "Canvas")
                for (Json& c : o["children"])
                    if (c.value("name", "") == "Rewards") return c["components"][0];
        throw std::runtime_error("no reward menu");
    }
    void LoadMenu(const std::function<void(Json&)>& change = {}) {
        LoadScene("RewardMenu", [&](Json& scene) {
            if (change) change(MenuData(scene));
        });
    }
    // The checked at() makes a menu with too few buttons end the test with an exception instead of
    // reading past the vector.
    SceneObject& Button(int i) { return *Menu().rewardBtns.at(static_cast<std::size_t>(i)); }
    SceneObject& Item(int i) { return *Menu().rewardObjs.at(static_cast<std::size_t>(i)); }
    // Counts over the whole candidate list and not just the five picks, so a dress locked by
    // mistake outside rewardObjs would raise the number.
    int LockedCandidates() {
        int locked = 0;
        for (const auto& c : Menu().TotalDressArr) locked += !Draggable(*c);
        return locked;
    }
    void Tap(int i) { Click(Button(i).Path()); }
    /// The child taps button i, says yes and watches the video to its end.
    void Unlock(int i) {
        Tap(i);
        AcceptAndWatch();
    }
};

TEST_F(RewardMenuPlay, StartLocksFiveDifferentDressesWithAButtonOnEach) {
    LoadMenu();
    ASSERT_EQ(Menu().rewardBtns.size(), 5u);
    // A set of pointers drops repeats: if two buttons had picked the same dress, its size would be
    // below 5.
    std::set<const SceneObject*> items;
    for (int i = 0; i < 5; ++i) {
        SceneObject& btn = Button(i);
        EXPECT_EQ(btn.Name(), "RewardBtn-" + std::to_string(i));
        EXPECT_TRUE(btn.ActiveInHierarchy());
        EXPECT_EQ(btn.Parent(), &Object("Canvas/Rewards/Buttons"));
        EXPECT_NEAR(btn.Position().x, Item(i).Position().x + kOffset, 1e-4);
        EXPECT_NEAR(btn.Position().y, Item(i).Position().y + kOffset, 1e-4);
        EXPECT_NEAR(btn.Position().z, Item(i).Position().z, 1e-4);
        // The template's 46-unit lock at ratio 150.
        EXPECT_FLOAT_EQ(btn.GetComponent<RectTransform>()->sizeDelta.x, 69);
        EXPECT_FALSE(Draggable(Item(i)));
        items.insert(&Item(i));
    }
    EXPECT_EQ(items.size(), 5u);
    // Together with the five distinct items above, this shows that no dress without a button is
    // locked.
    EXPECT_EQ(LockedCandidates(), 5);
    EXPECT_FALSE(Active("Canvas/Rewards/RewardBtn"));
    EXPECT_EQ(PrefKeys::RewardButtons(kFlags).Get(), "00000");
    EXPECT_EQ(Menu().rewardDefault, "00000");
    EXPECT_THAT(Menu().levelsComplete, ::testing::Each("0"));
}

TEST_F(RewardMenuPlay, EveryVisitPicksItsOwnFive) {
    // A set of sets ignores the order of the picks, so only a different choice of dresses counts.
    // The scene lists 18 candidates, which allows 8568 sets of five; were they equally likely, six
    // visits would hardly ever all agree.
    std::set<std::set<std::string>> picks;
    for (int visit = 0; visit < 6; ++visit) {
        LoadMenu();
        std::set<std::string> names;
        for (int i = 0; i < 5; ++i) names.insert(Item(i).Name());
        picks.insert(names);
    }
    EXPECT_GT(picks.size(), 1u);
}

// Each case departs from the normal start in one setting, which shows that either is enough by
// itself. UnlockAll is written in both, so the 1 of the first case doesn't carry over into the
// second.
TEST_F(RewardMenuPlay, UnlockAllOrNoRewardsOnStartLockNothing) {
    struct Case {
        int unlockAll;
        bool onStart;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "UnlockAll " << c.unlockAll << " rewardOnStart " << c.onStart);
        PrefKeys::UnlockAll.Set(c.unlockAll);
        LoadMenu([&](Json& menu) { menu["rewardOnStart"] = c.onStart; });
        EXPECT_TRUE(Menu().rewardBtns.empty());
        EXPECT_EQ(LockedCandidates(), 0);
        EXPECT_FALSE(Active("Canvas/Rewards/RewardBtn"));
        EXPECT_FALSE(PrefKeys::RewardButtons(kFlags).IsStored());
    }
}

TEST_F(RewardMenuPlay, TheStoredFlagsSayWhichButtonsStartOpen) {
    struct Case {
        // Character i belongs to button i, and only '1' opens it. For "x1", the 'x' leaves button
        // 0 locked, the '1' opens button 1, and buttons 2 to 4 have no character and stay locked.
        // In "1111100" the last two characters have no button and are ignored.
        const char* stored;
        std::vector<bool> open;
    } cases[] = {
        {"00000", {false, false, false, false, false}},
        {"01001", {false, true, false, false, true}},
        // Written by something else, or a damaged store: the missing places are locked.
        {"1", {true, false, false, false, false}},
        {"x1", {false, true, false, false, false}},
        {"1111100", {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PrefKeys::RewardButtons(kFlags).Set(c.stored);
        LoadMenu();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(!Button(i).ActiveSelf(), c.open[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(Draggable(Item(i)), c.open[static_cast<std::size_t>(i)]) << i;
        }
        EXPECT_EQ(PrefKeys::RewardButtons(kFlags).Get(), c.stored) << "a stored string is left as it is";
    }
}

TEST_F(RewardMenuPlay, ButtonsNotAlignedKeepTheTemplatesPlaceUnderTheMenu) {
    LoadMenu([](Json& menu) { menu["alignWithObj"] = false; });
    // This is the template's world position, yet the buttons are compared with it by their local
    // position: unaligned buttons take those numbers over as local coordinates under the menu.
    const Vec3 at = Object("Canvas/Rewards/RewardBtn").Position();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Button(i).Parent(), &Object("Canvas/Rewards"));
        EXPECT_NEAR(Button(i).LocalPosition().x, at.x, 1e-5);
        EXPECT_NEAR(Button(i).LocalPosition().y, at.y, 1e-5);
        EXPECT_FLOAT_EQ(Button(i).LocalScale().x, 1);
    }
}

TEST_F(RewardMenuPlay, AWatchedVideoOpensTheDressWithAStarAndTheEffect) {
    LoadMenu();
    const long long emitted = Get<ParticleSystem>("RewardStars").EmittedCount();
    Unlock(2);
    // The rewarded button is hidden through its CanvasGroup: alpha 0 makes it invisible and the
    // two flags keep it from taking taps. A button that starts open from the stored flags is
    // inactive instead.
    const auto* group = Button(2).GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_GT(Get<ParticleSystem>("RewardStars").EmittedCount(), emitted);
    EXPECT_NEAR(Object("RewardStars").Position().x, Button(2).Position().x, 1e-4);
    EXPECT_TRUE(Draggable(Item(2)));
    EXPECT_EQ(Menu().levelsComplete[2], "1");
    EXPECT_TRUE(Active("Canvas/Star")) << "unlockHome shows the star";
    EXPECT_EQ(LockedCandidates(), 4);
    // The visit's unlock is not written back.
    EXPECT_EQ(PrefKeys::RewardButtons(kFlags).Get(), "00000");
    // The child puts the dress on at once.
    const SpriteRef before = Get<Image>("Canvas/Model/Outfit").sprite;
    Drag(Item(2).Path(), Object("Canvas/Model/Outfit").Position());
    EXPECT_NE(Get<Image>("Canvas/Model/Outfit").sprite, before);
    EXPECT_TRUE(Active("Canvas/Done"));
}

// In this mode accepting the offer brings neither a video nor a reward, so the test delivers the
// reward itself. Button 3 is the fourth character, hence 00010 at the end.
TEST_F(RewardMenuPlay, TestingModeShowsNoVideoAndLogsTheFlags) {
    LoadMenu([](Json& menu) { menu["isTesting"] = true; });
    EXPECT_EQ(LogLinesWith("Start Check: 00000"), 1u);
    Tap(3);
    ASSERT_TRUE(Active("Canvas/Offer"));
    Click("Canvas/Offer/Card/Watch");
    EXPECT_FALSE(Active("Canvas/Offer"));
    EXPECT_FALSE(VideoUp());
    EXPECT_FALSE(Draggable(Item(3)));
    Menu().onVideoComplete();
    EXPECT_EQ(LogLinesWith("End Check: 00010"), 1u);
    EXPECT_TRUE(Draggable(Item(3)));
}

// Closing the offer doesn't cancel the tap on button 1, and a tap that finds no video doesn't
// replace it. The reward that follows therefore opens item 1 and not item 4.
TEST_F(RewardMenuPlay, ATapWithNoVideoReadyShowsTheNoticeAndLeavesTheRewardInProgress) {
    LoadMenu([](Json& menu) { menu["isTesting"] = true; });
    Tap(1);
    Click("Canvas/Offer/Card/Close");
    // The video goes away with the mediation handler: none can be ready now.
    Eng().Destroy(MediationHandler::Instance->Owner());
    Frames(1);
    Tap(4);
    EXPECT_TRUE(Active("Canvas/NoVideo"));
    EXPECT_FALSE(Active("Canvas/Offer"));
    Click("Canvas/NoVideo/Card/Ok");
    Menu().onVideoComplete();
    EXPECT_TRUE(Draggable(Item(1))) << "the reward in progress is still button 1's";
    EXPECT_FALSE(Draggable(Item(4)));
}

// The reset has to come before the flags are read. Otherwise the stored "11111" would open all
// five buttons; as it is, the menu finds nothing stored, writes "00000" and locks five dresses.
TEST_F(RewardMenuPlay, ResetAllDeletesEveryPreferenceAtStart) {
    PrefKeys::SetVolume.Set(1);
    PrefKeys::Reward("DressUp", 7).Set(1);
    PrefKeys::RewardButtons(kFlags).Set("11111");
    LoadMenu([](Json& menu) { menu["resetAll"] = true; });
    EXPECT_FALSE(PrefKeys::SetVolume.IsStored()) << "sound settings go too";
    EXPECT_FALSE(PrefKeys::Reward("DressUp", 7).IsStored());
    EXPECT_EQ(PrefKeys::RewardButtons(kFlags).Get(), "00000");
    EXPECT_EQ(LockedCandidates(), 5);
}

TEST_F(RewardMenuPlay, ARewardWithNoButtonTappedChangesNothing) {
    LoadMenu();
    DebugLog::Clear();
    Menu().onVideoComplete();
    // An assertion that stops the test, because front() on an empty list is undefined.
    ASSERT_EQ(DebugLog::Lines().size(), 1u);
    EXPECT_THAT(DebugLog::Lines().front(), HasSubstr("no reward button was tapped"));
    EXPECT_EQ(LockedCandidates(), 5);
    EXPECT_FALSE(Active("Canvas/Star"));
    // Nor does a second reward for a tap already rewarded.
    Unlock(0);
    DebugLog::Clear();
    Menu().onVideoComplete();
    EXPECT_EQ(LogLinesWith("no reward button was tapped"), 1u);
    // Four are left from the one proper unlock; a second reward that counted would leave three.
    EXPECT_EQ(LockedCandidates(), 4);
}

// The video is already playing when the scene goes, so its reward arrives with no menu to receive
// it. One log line is all that is expected of it.
TEST_F(RewardMenuPlay, ARewardAfterTheMenuWasLeftTouchesNothingOfIt) {
    LoadMenu();
    Tap(0);
    AcceptOffer();
    LeaveForHomeAndWatchToEnd();
    EXPECT_EQ(LogLinesWith("after its scene was left"), 1u);
}

TEST_F(RewardMenuPlay, OnRewardHidesEveryButton) {
    LoadMenu();
    Menu().OnReward();
    EXPECT_FALSE(Menu().rewardOnStart);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Button(i).ActiveSelf());
}

TEST_F(RewardMenuPlay, SceneDataTheMenuCannotWorkWithIsRefused) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* problem;
    } cases[] = {
        {"too few candidates", [](Json& m) { m["TotalDress"] = 4; }, "fewer than the 5"},
        {"a short candidate list", [](Json& m) { m["TotalDressArr"].erase(m["TotalDressArr"].begin()); },
         "TotalDressArr has 17"},
        {"no parents for aligned buttons", [](Json& m) { m["ParentObj"] = Json::array(); }, "ParentObj has 0"},
        {"no template", [](Json& m) { m.erase("RewardBtnD"); }, "RewardBtnD is not set"},
        {"no offer", [](Json& m) { m.erase("adPop1"); }, "adPop1 is not set"},
        {"no effect", [](Json& m) { m.erase("rewardPart"); }, "rewardPart is not set"},
    };
    for (const auto& c : cases) {
        // Read afresh for every case, so that one case's damage doesn't reach the next.
        Json scene = SceneFile("RewardMenu");
        scene["name"] = "Test";
        c.change(MenuData(scene));
        const auto problems = Problems(scene);
        // Exactly one problem means that a single mistake in the data sets off no further
        // complaints, and it makes problems[0] valid below.
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << ::testing::PrintToString(problems);
        EXPECT_THAT(problems[0], HasSubstr(c.problem)) << c.what;
    }
}

}  // namespace
}  // namespace fs::game::testing
