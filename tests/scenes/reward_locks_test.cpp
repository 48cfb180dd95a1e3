// Reward locks played in the game's own dress-up and make-over scenes: which items a page
// change locks, where the icons go, the taps on a lock, the reward's unlock (also across a
// restart of the game), and what odd data or a stray reward does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "calm_wait.h"
#include "durable_writes.h"
#include "platform/storage/sqlite_preferences.h"
#include "reward_play.h"
#include "scenes/dress_up.h"
#include "scenes/make_over.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// One scene with locks, as a child opens the page that holds a locked item.
struct LockScene {
    const char* scene;
    const char* open;      // button paths pressed in order to show the page
    int item;              // a locked item on that page (RewardLockID of the scene file)
    int slot;              // its slot index on the page
    const char* slotPath;  // the slot showing it
    const char* target;    // where the item is dropped: the body part it dresses
    const char* part;      // the model part that then wears it
    float iconOffsetX;     // world units from the slot to its icon
};

const LockScene kScenes[] = {
    {"DressUp", "Canvas/Categories/Tops", 7, 1, "Canvas/Panel2/Slots/7", "Canvas/Model/Parts/chest", "Canvas/Model/Top",
     -0.6f},
    {"XmasDressup", "Canvas/Categories/Warm", 10, 3, "Canvas/Panel2/Slots/10", "Canvas/Model/Parts/chest",
     "Canvas/Model/Coat", -0.6f},
    {"MakeOver", "Canvas/Panel2/Lips", 3, 3, "Canvas/Palette/Swatches/Drag-3", "Canvas/Face/Makeup/Parts/Lips",
     "Canvas/Face/Makeup/Parts/Lips", 0.0f},
    // The ordinary dress-up's second panel: its category 0 tells the locks to watch it.
    {"DressUp", "Canvas/Categories/Accessories;Canvas/Panel3/Bags", 31, 2, "Canvas/Panel4/Slots/31",
     "Canvas/Model/Parts/right-hand", "Canvas/Model/Accessory", -0.6f},
};

class RewardLockPlay : public RewardPlay {
protected:
    RewardLocks& Locks() {
        SceneObject& game = Object("Game");
        if (auto* d = game.GetComponent<DressUpScene>()) return *d;
        return Get<MakeOver>("Game");
    }
    void Open(const LockScene& s) {
        for (const std::string& path : Split(s.open)) Click(path);
        Wait(0.1);
    }
    SceneObject& Icon(int slot) { return *Locks().RewardButtons.at(static_cast<std::size_t>(slot)); }
    using RewardPlay::Draggable;
    bool Draggable(const std::string& path) { return Draggable(Object(path)); }
    static std::vector<std::string> Split(const std::string& paths) {
        std::vector<std::string> out;
        std::stringstream in(paths);
        for (std::string p; std::getline(in, p, ';');) out.push_back(p);
        return out;
    }
    void TapLock(int slot) { Click(Icon(slot).Path()); }
    /// The child taps the lock on slot `slot`, says yes to the offer and watches the video.
    void Unlock(int slot) {
        TapLock(slot);
        AcceptAndWatch();
    }
    /// A reward as the gateway hands it over, without a video on the screen.
    void RewardArrives() {
        Locks().VideoAdComplete();
        Frames(1);
    }
};

// ---- The check -------------------------------------------------------------------------------

TEST_F(RewardLockPlay, APageChangeLocksTheListedItemWithItsIconBesideIt) {
    for (const auto& s : kScenes) {
        SCOPED_TRACE(s.scene);
        LoadScene(s.scene);
        Open(s);
        SceneObject& icon = Icon(s.slot);
        SceneObject& slot = Object(s.slotPath);
        EXPECT_TRUE(icon.ActiveInHierarchy());
        EXPECT_EQ(icon.Name(), slot.Name());
        EXPECT_EQ(icon.Parent(), slot.Parent()->Parent()) << "the icon joins the current panel";
        EXPECT_NEAR(icon.Position().x, slot.Position().x + s.iconOffsetX, 1e-4);
        EXPECT_NEAR(icon.Position().y, slot.Position().y, 1e-4);
        EXPECT_FALSE(Draggable(s.slotPath));
        // The child tries anyway: the item stays where it is.
        const SpriteRef before = Get<Image>(s.part).sprite;
        Drag(s.slotPath, Object(s.target).Position());
        EXPECT_EQ(Get<Image>(s.part).sprite, before);
        // Only the listed item is locked.
        int shown = 0;
        for (const auto& i : Locks().RewardButtons) shown += i->ActiveSelf();
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(RewardLockPlay, TheCheckWaitsAFrameTimeAfterThePageChange) {
    LoadScene("DressUp");
    Click("Canvas/Categories/Tops");
    EXPECT_TRUE(Draggable("Canvas/Panel2/Slots/7"));
    Wait(0.05);
    EXPECT_FALSE(Draggable("Canvas/Panel2/Slots/7"));
}

TEST_F(RewardLockPlay, PagingOnMovesTheLocksWithThePage) {
    LoadScene("DressUp");
    Click("Canvas/Categories/Tops");
    Wait(0.1);
    Click("Canvas/Panel2/Up");  // hidden on the first page: nothing
    Click("Canvas/Panel2/Down");
    Wait(0.1);
    for (const auto& i : Locks().RewardButtons) EXPECT_FALSE(i->ActiveSelf()) << i->Name();
    for (const char* n : {"10", "11", "8", "9"}) EXPECT_TRUE(Draggable(std::string("Canvas/Panel2/Slots/") + n)) << n;
    Click("Canvas/Panel2/Up");
    Wait(0.1);
    EXPECT_TRUE(Icon(1).ActiveSelf());
    EXPECT_FALSE(Draggable("Canvas/Panel2/Slots/7"));
}

TEST_F(RewardLockPlay, AnItemStoredAsUnlockedIsNeverLockedAndTheKeyIsPerScene) {
    PrefKeys::Reward("DressUp", 7).Set(1);
    PrefKeys::Reward("XmasDressup", 10).Set(0);
    PrefKeys::Reward("MakeOver", 7).Set(1);  // another scene's item 7 opens nothing here
    for (const auto& s : kScenes) {
        SCOPED_TRACE(s.scene);
        LoadScene(s.scene);
        Open(s);
        const bool open = std::string(s.scene) == "DressUp" && s.item == 7;
        EXPECT_EQ(Draggable(s.slotPath), open);
        EXPECT_EQ(Icon(s.slot).ActiveSelf(), !open);
    }
}

TEST_F(RewardLockPlay, TwoScenesWithTheirOwnLevelNamesKeepTheirOwnUnlocks) {
    auto named = [](const char* level) { return [level](Json& scene) { GameData(scene)["LevelName"] = level; }; };
    LoadScene("DressUp", named("Summer"));
    Open(kScenes[0]);
    Unlock(1);
    EXPECT_EQ(PrefKeys::Reward("Summer", 7).Get(), 1);
    LoadScene("DressUp", named("Winter"));
    Open(kScenes[0]);
    EXPECT_FALSE(Draggable("Canvas/Panel2/Slots/7"));
    LoadScene("DressUp", named("Summer"));
    Open(kScenes[0]);
    EXPECT_TRUE(Draggable("Canvas/Panel2/Slots/7"));
}

TEST_F(RewardLockPlay, ASlotNameWithoutANumberCountsAsItemZeroWithOneLine) {
    // The make-over: what follows the '-' is no number; the dress-up: the name is none.
    struct Case {
        const char* scene;
        LockScene page;
        const char* rename;
    } cases[] = {{"MakeOver", kScenes[2], "Drag-lipstick"}, {"DressUp", kScenes[0], "top"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        LoadScene(c.scene, [](Json& scene) { GameData(scene)["RewardLockID"] = {0}; });
        for (const std::string& path : Split(c.page.open)) Click(path);
        SceneObject& slot = Object(c.page.slotPath);
        slot.SetName(c.rename);
        DebugLog::Clear();
        Wait(0.1);
        EXPECT_FALSE(slot.GetComponent<CanvasGroup>()->blocksRaycasts);
        EXPECT_EQ(Icon(c.page.slot).Name(), c.rename);
        EXPECT_EQ(LogLinesWith("carries no item number"), 1u);
    }
}

TEST_F(RewardLockPlay, ASlotNamedWithoutANumberInTheSceneDataLoadsAndIsLockedAsItemZero) {
    // With the first panel's category 0 chosen the check scans the second panel, whose slots
    // still carry the names the scene data gave them until a sub-group fills them.
    LoadScene("DressUp", [](Json& scene) {
        GameData(scene)["RewardLockID"] = {0};
        Json* node = &scene["objects"];
        for (const char* name : {"Canvas", "Panel4", "Slots", "29"}) {
            Json* next = nullptr;
            for (Json& o : *node)
                if (o.value("name", "") == name) next = &o;
            ASSERT_NE(next, nullptr) << name;
            node = name == std::string("29") ? next : &(*next)["children"];
        }
        (*node)["name"] = "Bag";
        // and every reference to it
        std::function<void(Json&)> repoint = [&](Json& j) {
            if (j.is_string() && j.get<std::string>() == "Canvas/Panel4/Slots/29") j = "Canvas/Panel4/Slots/Bag";
            if (j.is_structured())
                for (Json& e : j) repoint(e);
        };
        repoint(scene);
    });
    Click("Canvas/Categories/Accessories");
    DebugLog::Clear();
    Locks().CheckRewardLocks();
    SceneObject& bag = Object("Canvas/Panel4/Slots/Bag");
    EXPECT_FALSE(Draggable(bag));
    EXPECT_EQ(Icon(0).Name(), "Bag");
    EXPECT_EQ(LogLinesWith("carries no item number"), 1u);
    EXPECT_TRUE(Draggable("Canvas/Panel4/Slots/30")) << "only item 0 is listed";
}

TEST_F(RewardLockPlay, UnlockAllOpensEverything) {
    PrefKeys::UnlockAll.Set(1);
    for (const auto& s : kScenes) {
        SCOPED_TRACE(s.scene);
        LoadScene(s.scene);
        Open(s);
        EXPECT_FALSE(Locks().isRewardAvailable);
        EXPECT_TRUE(Draggable(s.slotPath));
        EXPECT_FALSE(Icon(s.slot).ActiveSelf());
    }
}

TEST_F(RewardLockPlay, TheScenesOwnDebugLines) {
    LoadScene("MakeOver");
    Click("Canvas/Panel2/Lips");
    DebugLog::Clear();
    Wait(0.1);
    // Five swatches (0 to 4) against three listed colours; colour 3 at index 3 is locked.
    std::vector<std::string> expected;
    for (int n = 0; n < 5; ++n) {
        for (int locked : {3, 9, 28}) {
            expected.push_back("ButtonID-----" + std::to_string(n));
            if (n == 3 && locked == 3) expected.insert(expected.end(), {"3", "3"});
        }
    }
    EXPECT_EQ(DebugLog::Lines(), expected);

    LoadScene("XmasDressup");
    Click("Canvas/Categories/Warm");
    DebugLog::Clear();
    Wait(0.1);
    EXPECT_THAT(DebugLog::Lines(), ElementsAre("3", "6", "(0.00, 0.00, 0.00)"));
}

// ---- Taps and the reward ----------------------------------------------------------------------

TEST_F(RewardLockPlay, TheRewardOpensTheItemForGoodWithTheEffectOnIt) {
    auto& writes = testing::DurableWrites::Install();
    for (const auto& s : kScenes) {
        SCOPED_TRACE(s.scene);
        LoadScene(s.scene);
        Open(s);
        SceneObject& icon = Icon(s.slot);
        const long long emitted = Get<ParticleSystem>("RewardStars").EmittedCount();
        DebugLog::Clear();
        Unlock(s.slot);
        EXPECT_THAT(DebugLog::Lines(), ::testing::IsSupersetOf({"Got Reward Call from Ads", "Rewarding Method Started",
                                                                "Rewarding Method Ended"}));
        EXPECT_EQ(PrefKeys::Reward(s.scene, s.item).Get(), 1);
        EXPECT_TRUE(writes.Durable(PrefKeys::Reward(s.scene, s.item).Name()));  // synced: a power cut keeps it
        EXPECT_FALSE(icon.ActiveSelf());
        EXPECT_EQ(icon.Name(), "REWARD");
        EXPECT_GT(Get<ParticleSystem>("RewardStars").EmittedCount(), emitted);
        EXPECT_NEAR(Object("RewardStars").Position().x, Object(s.slotPath).Position().x, 1e-4);
        EXPECT_TRUE(Draggable(s.slotPath));
        // At once: the child drags it onto the model.
        const SpriteRef before = Get<Image>(s.part).sprite;
        Drag(s.slotPath, Object(s.target).Position());
        EXPECT_TRUE(Object(s.part).ActiveInHierarchy());
        EXPECT_NE(Get<Image>(s.part).sprite, before);
    }
}

TEST_F(RewardLockPlay, AnUnlockOutlivesARestartOfTheGame) {
    // A folder of this process's own: runs of the tests side by side must not share the file.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fs-reward-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string file = (dir / "preferences.db").string();
    InstallPreferences(OpenPreferencesFile(file));
    LoadScene("MakeOver");
    Open(kScenes[2]);
    Unlock(3);
    // The game ends: the store is closed. A new run opens the same file.
    InstallPreferences(MakeMemoryPreferences());
    {
        Engine second;
        InstallPreferences(OpenPreferencesFile(file));
        LoadScene("MakeOver");
        Open(kScenes[2]);
        EXPECT_TRUE(Draggable(kScenes[2].slotPath));
        EXPECT_FALSE(Icon(3).ActiveSelf());
        InstallPreferences(MakeMemoryPreferences());
    }
    std::filesystem::remove_all(dir);
}

TEST_F(RewardLockPlay, ARewardWithNoLockTappedChangesNothing) {
    LoadScene("DressUp");
    Open(kScenes[0]);
    DebugLog::Clear();
    RewardArrives();
    EXPECT_EQ(DebugLog::Lines().size(), 1u);
    EXPECT_THAT(DebugLog::Lines().front(), HasSubstr("no lock icon was tapped"));
    EXPECT_FALSE(PrefKeys::Reward("DressUp", 7).IsStored());
    EXPECT_FALSE(Draggable("Canvas/Panel2/Slots/7"));
    // A second reward for the same tap finds it spent.
    Unlock(1);
    DebugLog::Clear();
    RewardArrives();
    EXPECT_EQ(LogLinesWith("no lock icon was tapped"), 1u);
    EXPECT_FALSE(PrefKeys::Reward("DressUp", 0).IsStored());
}

TEST_F(RewardLockPlay, ARewardAfterThePageChangedOpensTheTappedItemAndLeavesTheNewPagesLock) {
    LoadScene("DressUp");
    Open(kScenes[0]);
    TapLock(1);
    Click("Canvas/Offer/Card/Close");
    // The shoes' page puts the same icon on shoe 21.
    Click("Canvas/Categories/Shoes");
    Wait(0.1);
    ASSERT_EQ(Icon(1).Name(), "21");
    const long long emitted = Get<ParticleSystem>("RewardStars").EmittedCount();
    RewardArrives();
    EXPECT_EQ(PrefKeys::Reward("DressUp", 7).Get(), 1);
    EXPECT_FALSE(PrefKeys::Reward("DressUp", 21).IsStored());
    EXPECT_EQ(Get<ParticleSystem>("RewardStars").EmittedCount(), emitted);
    EXPECT_TRUE(Icon(1).ActiveSelf()) << "shoe 21 keeps its lock";
    EXPECT_EQ(Icon(1).Name(), "21");
    EXPECT_FALSE(Draggable("Canvas/Panel2/Slots/21"));
    Click("Canvas/Categories/Tops");
    Wait(0.1);
    EXPECT_TRUE(Draggable("Canvas/Panel2/Slots/7"));
}

TEST_F(RewardLockPlay, TooFewIconsForTheSlotsIsOneLineAndTheRestGoesOn) {
    LoadScene("XmasDressup", [](Json& scene) {
        Json& icons = GameData(scene)["RewardButtons"];
        icons.erase(icons.begin() + 3, icons.end());
    });
    Click("Canvas/Categories/Warm");
    DebugLog::Clear();
    Wait(0.1);
    EXPECT_EQ(LogLinesWith("RewardButtons"), 1u);
    EXPECT_TRUE(Draggable("Canvas/Panel2/Slots/10")) << "no icon to open it with: it stays open";
    Click("Canvas/Categories/Dresses");
    Wait(0.1);
    EXPECT_TRUE(Icon(2).ActiveSelf()) << "item 2 in slot 2 has its icon";
    EXPECT_FALSE(Draggable("Canvas/Panel2/Slots/2"));
}

TEST_F(RewardLockPlay, WithNoVideoReadyATapShowsTheNoticeAndAsksForOne) {
    Sdk().Unit(kVideoUnit).fill = false;
    LoadScene("MakeOver");
    Open(kScenes[2]);
    const std::size_t failures = LogLinesWith("HandleRewardBasedVideoFailedToLoad");
    TapLock(3);
    EXPECT_TRUE(Active("Canvas/NoVideo"));
    EXPECT_FALSE(Active("Canvas/Offer"));
    Wait(adsdk::MobileAds::kDefaultLatency + 0.1);
    EXPECT_EQ(LogLinesWith("HandleRewardBasedVideoFailedToLoad"), failures + 1) << "a new video was asked for";
    Click("Canvas/NoVideo/Card/Ok");
    EXPECT_FALSE(Active("Canvas/NoVideo"));
    EXPECT_FALSE(Draggable(kScenes[2].slotPath));
    EXPECT_FALSE(PrefKeys::Reward("MakeOver", 3).IsStored());
}

TEST_F(RewardLockPlay, AVideoClosedBeforeItsEndOpensNothing) {
    LoadScene("XmasDressup");
    Open(kScenes[1]);
    TapLock(3);
    AcceptOffer();
    CloseEarly();
    EXPECT_FALSE(VideoUp());
    EXPECT_FALSE(PrefKeys::Reward("XmasDressup", 10).IsStored());
    EXPECT_TRUE(Icon(3).ActiveSelf());
    EXPECT_FALSE(Draggable(kScenes[1].slotPath));
    EXPECT_FALSE(Active("Canvas/Offer"));
    // The next video loads, and the child can try again.
    Wait(adsdk::MobileAds::kDefaultLatency + 0.1);
    Unlock(3);
    EXPECT_EQ(PrefKeys::Reward("XmasDressup", 10).Get(), 1);
}

TEST_F(RewardLockPlay, TheMaybeLaterPictureComesAndGoesWhileAPageSleepsOnAStillPicture) {
    LoadScene("XmasDressup");
    Open(kScenes[1]);
    TapLock(3);
    AcceptOffer();
    CloseEarly();
    ASSERT_FALSE(Active("Canvas/MaybeLater"));
    CalmWait(Eng(), 1, kDt);
    EXPECT_TRUE(Active("Canvas/MaybeLater")) << "a moment after the close";
    const int frames = CalmWait(Eng(), 3, kDt);
    EXPECT_FALSE(Active("Canvas/MaybeLater")) << "gone again by itself, in " << frames << " frames";
    EXPECT_LT(frames, 120) << "the still picture slept meanwhile";
}

TEST_F(RewardLockPlay, TheCloseButtonOfTheOfferPutsItAwayAndShowsNoVideo) {
    LoadScene("DressUp");
    Open(kScenes[0]);
    TapLock(1);
    Click("Canvas/Offer/Card/Close");
    EXPECT_FALSE(Active("Canvas/Offer"));
    EXPECT_FALSE(VideoUp());
    EXPECT_FALSE(Draggable("Canvas/Panel2/Slots/7"));
}

TEST_F(RewardLockPlay, ARewardAfterTheSceneWasLeftTouchesNothingOfIt) {
    LoadScene("DressUp");
    Open(kScenes[0]);
    TapLock(1);
    AcceptOffer();
    // The scene goes while the video plays (the mediation handler outlives it).
    LeaveForHomeAndWatchToEnd();
    EXPECT_EQ(LogLinesWith("after its scene was left"), 1u);
    EXPECT_EQ(LogLinesWith("Rewarding Method"), 0u);
}

}  // namespace
}  // namespace fs::game::testing
