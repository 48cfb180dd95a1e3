/*
 * Exercises the store scenes, and the Home scene that leads to them, by loading real scene data
 * into a headless engine and watching what a player would cause. A test loads a scene, sometimes
 * after a lambda has edited its JSON, then either feeds pointer input through the engine or sends
 * the store its drag messages directly, and steps frames or seconds. Results are read from object
 * positions and visibility, stored preferences, recorded sound cues and the debug log. Tests that
 * run over the kStores table put the same demands on all nine shops. Time matters throughout: the
 * customer needs two seconds to reach the counter, so tests that drag with the pointer wait 2.1
 * seconds first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>

#include <algorithm>

#include "platform/headless/recording_services.h"
#include "platform/storage/preferences.h"
#include "platform/tween/tween.h"
#include "scene_fixture.h"
#include "support/audio_control.h"
#include "support/audio_manager.h"
#include "support/preference_keys.h"
#include "support/settings_manager.h"

namespace fs::game::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// ---- The nine stores -------------------------------------------------------------------

struct StoreCase {
    const char* scene;
    // A plain function pointer, so that checks against different store classes can sit in one
    // table.
    bool (*isInstance)(const Store*);
};
// Compares addresses, so it is true only when the class's own static instance is this very store,
// not merely a store of the same type.
template <class T>
bool IsInstance(const Store* s) {
    return T::instance.Get() == s;
}
// The order matters to the Home star test, which finishes the stores at even positions and relies
// on Candy standing at an odd one.
const StoreCase kStores[] = {
    {"Beach", IsInstance<Beach>},
    {"Candy", IsInstance<Candy>},
    {"DivaFashion", IsInstance<DivaFashion>},
    {"DiyFashion", IsInstance<DiyFashion>},
    {"FabFashion", IsInstance<FabFashion>},
    {"Jwellery", IsInstance<Jwellery>},
    {"Sass", IsInstance<Sass>},
    {"ShoeShop", IsInstance<ShoeShop>},
    {"XmasDress", IsInstance<XmasDress>},
};

// Loads the stores one after another in the same engine, so a store that registered itself under
// another class's instance, or an instance left over from an earlier scene, would show up in the
// inner loop.
TEST_F(SceneTest, EveryStoreLoadsAndSetsItsOwnInstance) {
    for (const auto& c : kStores) {
        LoadStore(c.scene);
        EXPECT_TRUE(c.isInstance(&Shop())) << c.scene;
        for (const auto& other : kStores) {
            if (&other != &c) {
                EXPECT_FALSE(other.isInstance(&Shop())) << c.scene << " is not " << other.scene;
            }
        }
        // The shelf items are numbered 0 to 7 and each number is an index into PriceVal, so eight
        // prices are the least a store can work with.
        EXPECT_GE(Shop().PriceVal.size(), 8u) << c.scene;
    }
    EXPECT_FALSE(Beach::instance) << "its scene is gone";
    // XmasDress is the last row of the table, so its scene is the one still loaded.
    EXPECT_TRUE(XmasDress::instance);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(DebugLog::Lines().empty()) << DebugLog::Lines().front();
}

// Scenes are changed through the engine's own loader here, because the point is which objects live
// on from one scene to the next.
TEST_F(SceneTest, TheFirstScenesSoundManagerServesEveryStore) {
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Splash"));
    Frames(30);
    AudioManager* first = AudioManager::instance.Get();
    // Must stop the test on null, since the next line reads through the pointer.
    ASSERT_NE(first, nullptr);
    AudioSource& music = *first->bgmSrc;
    EXPECT_TRUE(music.IsPlaying()) << "the music starts by itself";
    for (const char* store : {"Beach", "Candy"}) {
        ASSERT_TRUE(engine.Loader().LoadSceneNow(store));
        // Long enough for the settings manager's delayed search for the audio manager, which the
        // check below depends on.
        Frames(30);
        EXPECT_EQ(AudioManager::instance.Get(), first) << store;
        EXPECT_EQ(engine.FindObjectsOfType<AudioManager>(true).size(), 1u) << "the store's own copy removed itself";
        EXPECT_EQ(SettingsManager::Instance->audioMngr.Get(), first) << "found 0.3 s after the store started";
    }
    // The first store changes to the stores' tune; from store to store it goes on.
    EXPECT_EQ(music.PlayCount(), 2) << "started once, changed once, never restarted";
    EXPECT_EQ(music.clip->name, "MusicStore");
    EXPECT_TRUE(music.IsPlaying());
    // Goes through the store's settings manager, which shows that the surviving audio manager it
    // found really plays its cues.
    SettingsManager::Instance->DropSnd();
    EXPECT_EQ(Recorded(engine).played.back(), "Drop");
}

TEST_F(SceneTest, EachAreaPlaysItsOwnTuneWhichGoesOnWithinTheArea) {
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Splash"));
    Frames(10);
    AudioSource& music = *AudioManager::instance->bgmSrc;
    struct Visit {
        const char* scene;
        const char* tune;
        // Whether entering the scene should start a new tune, measured as a play count that rises
        // by exactly one.
        bool changed;
    };
    // The order is part of the test. Home comes first with no change because Splash already plays
    // MusicLoop, while the second Home follows XmasDressup and must change back. MakeOver after
    // DressUp shares a tune, so the count must stay put there.
    const Visit visits[] = {
        {"Home", "MusicLoop", false},          {"Beach", "MusicStore", true},       {"ShoeShop", "MusicStore", false},
        {"DressUp", "MusicDressUp", true},     {"MakeOver", "MusicDressUp", false}, {"Spa", "MusicSpa", true},
        {"XmasDressup", "MusicDressUp", true}, {"Home", "MusicLoop", true},
    };
    for (const Visit& v : visits) {
        // Taken before the load so that only plays caused by this scene change are counted.
        const long long before = music.PlayCount();
        ASSERT_TRUE(engine.Loader().LoadSceneNow(v.scene));
        Frames(10);
        ASSERT_TRUE(music.clip) << v.scene;
        EXPECT_EQ(music.clip->name, v.tune) << v.scene;
        EXPECT_EQ(music.PlayCount() - before, v.changed ? 1 : 0) << v.scene;
        EXPECT_TRUE(music.IsPlaying()) << v.scene;
        EXPECT_TRUE(music.loop) << v.scene;
    }
}

TEST_F(SceneTest, AnAreaTuneOutsideTheTracksLeavesTheMusicAsItIs) {
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Splash"));
    Frames(10);
    AudioSource& music = *AudioManager::instance->bgmSrc;
    // The sound manager has 4 clips, so valid tracks are 0 to 3 and 9 lies well outside them.
    engine.CreateObject("Area").AddComponent<AreaMusic>().BGM = 9;
    Frames(2);
    EXPECT_EQ(music.clip->name, "MusicLoop");
    // The one play is the start in Splash; a stop and restart of the same clip would raise the
    // count even though the clip name still matched.
    EXPECT_EQ(music.PlayCount(), 1);
    EXPECT_THAT(DebugLog::Lines(),
                Contains("AreaMusic: track 9 is not among the sound manager's 4 BGMClips, the music goes on"));
}

// ---- Price tags ------------------------------------------------------------------------

TEST_F(SceneTest, PriceTagsReadDollarAndThePrice) {
    // The edit runs on the scene's JSON before it is loaded, because the tags are written as the
    // store wakes. The values cover zero, one digit and five digits, to show that nothing is
    // padded, grouped or left blank.
    LoadStore("Beach", [](Json& s) { StoreData(s)["PriceVal"] = {10, 25, 1000, 0, 7, 12345, 3, 99}; });
    std::vector<std::string> tags;
    for (int i = 0; i < 8; ++i)
        tags.push_back(Obj("Shop/Shelf/" + std::to_string(i) + "/Tag").GetComponent<Text>()->text);
    EXPECT_THAT(tags, ElementsAre("$10", "$25", "$1000", "$0", "$7", "$12345", "$3", "$99"));
}

// ---- Buying ---------------------------------------------------------------------------

class RunningTotal : public SceneTest, public ::testing::WithParamInterface<int> {};

// The parameter is the total the store begins with. With 100, buying item 1 at 25 must store 125,
// and then item 0 at 10 must store 135; the stored value is checked after each purchase, not just
// at the end.
TEST_P(RunningTotal, TwoPurchasesAreStoredAsTheyHappen) {
    const int start = GetParam();
    LoadStore("Beach", [start](Json& s) {
        // With only two prices, the loader would refuse shelf items numbered 2 and up, so the
        // shelf is cut to items 0 and 1. The tag references are cut with it, since they point at
        // children of the removed items.
        StoreData(s)["PriceVal"] = {10, 25};
        StoreData(s)["TotalPrice"] = start;
        ShelfData(s).erase(ShelfData(s).begin() + 2, ShelfData(s).end());
        StoreData(s)["PriceTxt"].erase(StoreData(s)["PriceTxt"].begin() + 2, StoreData(s)["PriceTxt"].end());
    });
    Wait(2.1f);
    SceneObject& bag = Obj("Shop/Bag");
    SceneObject& one = Obj("Shop/Shelf/1");
    Drag(one, bag.Position());
    // The default of -1 tells a key that was never written from one that holds 0.
    EXPECT_EQ(Preferences().GetInt("TotalPrice", -1), start + 25);
    EXPECT_EQ(Preferences().GetInt("TotalBuyDress", -1), 1);
    EXPECT_TRUE(Obj("Shop/BillingBtn").ActiveSelf());
    EXPECT_FALSE(one.ActiveSelf());
    EXPECT_EQ(one.Parent(), &Obj("Shop/Shelf")) << "a bought item goes back to its place, hidden";
    // The sibling index must be restored as well as the parent, or later lookups by position in
    // the shelf would find a different item.
    EXPECT_EQ(one.SiblingIndex(), 1);

    Drag(Obj("Shop/Shelf/0"), bag.Position());
    EXPECT_EQ(Preferences().GetInt("TotalPrice", -1), start + 35);
    EXPECT_EQ(Preferences().GetInt("TotalBuyDress", -1), 2);
    EXPECT_EQ(Obj("Shop/Stars").GetComponent<ParticleSystem>()->EmittedCount(), 60);
    const auto& played = Recorded(engine).played;
    EXPECT_EQ(std::count(played.begin(), played.end(), "Drop"), 2);

    // A small copy of each in both bags, between the marks, at the templates' height.
    const std::pair<const char*, const char*> bags[] = {{"Shop/Bag/Inside", "Shop/BagCopy"},
                                                        {"Shop/Billing/Bag/Contents", "Shop/Billing/BagCopy"}};
    for (const auto& [holderPath, templatePath] : bags) {
        SceneObject& holder = Obj(holderPath);
        const Vec3 t = Obj(templatePath).Position();
        // Children 0 and 1 are the left and right marks that bound the copies, so two purchases
        // make four children and the copies begin at index 2.
        ASSERT_EQ(holder.ChildCount(), 4u) << holderPath;
        for (std::size_t i = 2; i < 4; ++i) {
            SceneObject& copy = holder.Child(i);
            EXPECT_TRUE(copy.ActiveSelf());
            EXPECT_EQ(copy.LocalScale(), (Vec3{0.4f, 0.4f, 0.4f}));
            EXPECT_GE(copy.Position().x, holder.Child(0).Position().x);
            EXPECT_LE(copy.Position().x, holder.Child(1).Position().x);
            EXPECT_NEAR(copy.Position().y, t.y, 1e-5f);
            EXPECT_NEAR(copy.Position().z, t.z, 1e-5f);
        }
        // Copies are added in order of purchase, and item 1 was bought first.
        EXPECT_EQ(holder.Child(2).GetComponent<Image>()->sprite, one.GetComponent<Image>()->sprite);
    }
}

// Zero is a fresh start; 100 shows that purchases add to the starting total instead of replacing
// it.
INSTANTIATE_TEST_SUITE_P(StartingTotals, RunningTotal, ::testing::Values(0, 100));

struct DropCase {
    Vec3 offset;  // from the bag
    bool bought;
};

// Distance is measured in the x-y plane and must be strictly below 2. An offset of (1.5, 1.5) is
// about 2.12 away and misses, (1.2, 1.5) is about 1.92 away and buys, and exactly 2 misses. The
// rows with z of 40 and -30 would miss if depth counted.
TEST_F(SceneTest, AnItemIsBoughtOnlyCloserThanTwoUnitsCountingXAndY) {
    const DropCase cases[] = {
        {{2, 0, 0}, false},     {{0, -2, 0}, false},      {{1.99f, 0, 0}, true},
        {{0, 1.99f, 40}, true}, {{1.5f, 1.5f, 0}, false}, {{1.2f, 1.5f, -30}, true},
    };
    LoadStore();
    SceneObject& shop = Obj("Shop");
    // With the bag at the origin, each offset can be used directly as a world position.
    Obj("Shop/Bag").SetPosition({0, 0, 0});
    int bought = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SceneObject& item = Obj("Shop/Shelf/" + std::to_string(i));
        // Messages are sent directly instead of moving a pointer, so the item can be let go at an
        // exact position with no rounding through screen pixels.
        SendMessage(shop, "OnBeginDrag", Ref<SceneObject>(&item));
        item.SetPosition(cases[i].offset);
        SendMessage(shop, "OnEndDrag");
        // The bool adds 0 or 1, giving the number of purchases that must be stored so far.
        bought += cases[i].bought;
        EXPECT_EQ(item.ActiveSelf(), !cases[i].bought) << "case " << i;
        EXPECT_EQ(Preferences().GetInt("TotalBuyDress"), bought) << "case " << i;
    }
}

TEST_F(SceneTest, TheDropRadiusIsTheScenesOwn) {
    // The ring drawn round the bag and the radius that buys are one number of the scene data.
    LoadStore("Beach", [](Json& s) { StoreData(s)["DropRadius"] = 1.0; });
    SceneObject& shop = Obj("Shop");
    Obj("Shop/Bag").SetPosition({0, 0, 0});
    // An offset of 1.5 would buy at the radius of 2 in the unedited scene, so its refusal here
    // proves the edited value is the one in use.
    const DropCase cases[] = {{{1.5f, 0, 0}, false}, {{0, 0.9f, 0}, true}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SceneObject& item = Obj("Shop/Shelf/" + std::to_string(i));
        SendMessage(shop, "OnBeginDrag", Ref<SceneObject>(&item));
        item.SetPosition(cases[i].offset);
        SendMessage(shop, "OnEndDrag");
        EXPECT_EQ(item.ActiveSelf(), !cases[i].bought) << "case " << i;
    }
}

TEST_F(SceneTest, TheRingRoundTheBagIsAsWideAsTheDropRadius) {
    LoadStore();
    const SceneObject& ring = Obj("Shop/BagZone");
    // sizeDelta is the full width in the ring's own units; half of it times the world scale gives
    // the radius in the units DropRadius uses.
    const float radius = ring.GetComponent<RectTransform>()->sizeDelta.x / 2 * ring.LossyScale().x;
    EXPECT_NEAR(radius, Obj("Shop").GetComponent<Store>()->DropRadius, 1e-4f);
}

// Uses real pointer input, because the move to the drag layer and back is what is being tested.
// The item must return with its parent, its sibling index and its position all as before.
TEST_F(SceneTest, AMissedDropGoesBackToItsExactPlace) {
    LoadStore();
    Wait(2.1f);
    SceneObject& item = Obj("Shop/Shelf/3");
    const Vec3 at = item.Position();
    const Vec2 from = Screen(at);
    engine.Input().PointerDown(from);
    Frames(1);
    // This move has to be far enough to turn the press into a drag; only then does the item leave
    // the shelf.
    engine.Input().PointerMove(from + Vec2{0, -100});
    Frames(1);
    EXPECT_EQ(item.Parent(), &Obj("Shop/DragLayer")) << "dragged on the drag layer";
    EXPECT_FLOAT_EQ(item.Position().z, 0) << "100 units in front of the camera: the canvas plane";
    // Ends well away from the bag, so that letting go counts as a miss.
    engine.Input().PointerMove(from + Vec2{-200, -400});
    Frames(1);
    engine.Input().PointerUp(from + Vec2{-200, -400});
    Frames(1);
    EXPECT_EQ(item.Parent(), &Obj("Shop/Shelf"));
    EXPECT_EQ(item.SiblingIndex(), 3);
    EXPECT_NEAR(item.Position().x, at.x, 1e-5f);
    EXPECT_NEAR(item.Position().y, at.y, 1e-5f);
    EXPECT_TRUE(item.ActiveSelf());
    // Asks whether the keys exist instead of reading them, since a missed drop must not write even
    // a zero.
    EXPECT_FALSE(Preferences().HasKey("TotalPrice"));
    EXPECT_FALSE(Preferences().HasKey("TotalBuyDress"));
    EXPECT_FALSE(Obj("Shop/BillingBtn").ActiveSelf());
}

// ---- Scrolling ---------------------------------------------------------------------------

TEST_F(SceneTest, TheShelfScrollsAFrameAtATimeAndSnapsToItsEnds) {
    LoadStore();
    SceneObject& shelf = Obj("Shop/Shelf");
    SceneObject& right = Obj("Shop/RightArrow");
    SceneObject& left = Obj("Shop/LeftArrow");
    const Vec3 end = Obj("Shop/RightEndPos").Position();
    const Vec3 start = shelf.Position();
    EXPECT_FALSE(left.ActiveSelf());

    Press(right);
    EXPECT_TRUE(left.ActiveSelf()) << "shown on the first step";
    // Press has already run one frame, so the shelf has taken its first step; that is why the
    // expected position starts one step along and the frame count starts at 1.
    float x = start.x - 0.1f;
    int frames = 1;
    // The loop ends when the right arrow hides, which marks the end as reached. The limit of 1000
    // keeps a shelf that never arrives from hanging the test.
    while (right.ActiveSelf() && frames < 1000) {
        ASSERT_NEAR(shelf.Position().x, x, 1e-4f) << "frame " << frames;
        ASSERT_GE(shelf.Position().x, end.x);
        EXPECT_EQ(shelf.Position().y, start.y);
        Frames(1);
        x -= 0.1f;
        ++frames;
    }
    // The ends are not a whole number of steps apart: the step that passes the end snaps.
    const float span = (start.x - end.x) / 0.1f;
    // If the distance were almost a whole number of steps, float rounding would decide whether one
    // more step is needed, and the frame count below could not be predicted.
    ASSERT_GT(std::abs(span - std::round(span)), 0.1f);
    // A span of 33.4 steps, for example, takes 34 frames: 33 full ones and a shorter last one that
    // snaps to the end.
    const int steps = static_cast<int>(std::ceil(span));
    EXPECT_EQ(frames, steps) << "0.1 units a frame, snapped once past the end";
    EXPECT_EQ(shelf.Position(), end);
    Frames(10);
    EXPECT_EQ(shelf.Position(), end) << "held at the end while the arrow is still down";
    Release();
    EXPECT_FALSE(Shop().MoveRight);

    Press(left);
    EXPECT_TRUE(right.ActiveSelf()) << "back at once";
    // The first step back starts from the exact end, so no overshoot from the scroll to the right
    // may be left over.
    EXPECT_NEAR(shelf.Position().x, end.x + 0.1f, 1e-4f);
    // The extra frames run past the left end while the arrow is still held, to show that the shelf
    // is held there too.
    Frames(steps + 10);
    EXPECT_EQ(shelf.Position(), Obj("Shop/LeftEndPos").Position());
    EXPECT_FALSE(left.ActiveSelf());
    Release();
}

TEST_F(SceneTest, ATapOnAnArrowCarriesTheShelfToTheNextItemsPlaceAtTheHeldPace) {
    LoadStore();
    SceneObject& shelf = Obj("Shop/Shelf");
    // The spacing between neighbours is also the distance between the shelf's resting places.
    const float gap = Obj("Shop/Shelf/1").Position().x - Obj("Shop/Shelf/0").Position().x;
    const float start = shelf.Position().x, end = Obj("Shop/RightEndPos").Position().x;
    ASSERT_GT(gap, 1.0f);
    // Without this, a single tap would reach the end and the stops in between would never be
    // tested.
    ASSERT_LT(end, start - gap) << "the scroll is longer than one item";
    // One tap after another: each carries the shelf one item on (or to the end), at 0.1 units
    // a frame, and the arrow of the end it reaches goes.
    const struct {
        const char* arrow;
        int way;  // -1: toward the right end
        float last;
        const char* hidden;
    } runs[] = {{"Shop/RightArrow", -1, end, "Shop/RightArrow"}, {"Shop/LeftArrow", 1, start, "Shop/LeftArrow"}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.arrow);
        int taps = 0;
        // The exact comparison works because the shelf is set to its end position, not left a
        // rounding error away. The limit of 20 taps stops a shelf that gets stuck.
        while (shelf.Position().x != r.last && taps < 20) {
            const float from = shelf.Position().x;
            Click(Obj(r.arrow));
            ++taps;
            std::vector<float> moves;
            // Records the size of each frame's move until the shelf stands still, with at most 200
            // moves in case it never does.
            for (float was = shelf.Position().x; moves.size() < 200;) {
                Frames(1);
                const float x = shelf.Position().x;
                if (x == was) break;
                moves.push_back(std::abs(x - was));
                was = x;
            }
            // The places: each item where the first stands at the left end.
            float want = r.way < 0 ? end : start;
            // Finds the nearest stop ahead in the direction of travel, or the end if there is
            // none. With start 0, end -5 and a gap of 2, a tap at -2 goes to -4 and the next goes
            // to -5, as -6 lies past the end. The 0.05 margin keeps the stop the shelf already
            // stands on from being chosen again through rounding.
            for (float stop = start; stop >= end; stop -= gap) {
                if (r.way < 0 && stop < from - 0.05f) want = std::max(want, stop);
                if (r.way > 0 && stop > from + 0.05f) want = std::min(want, stop);
            }
            EXPECT_NEAR(shelf.Position().x, want, 1e-3f) << "tap " << taps;
            // The last move is left out because it may be shorter than a full step.
            for (std::size_t i = 0; i + 1 < moves.size(); ++i) EXPECT_NEAR(moves[i], 0.1f, 1e-4f) << "frame " << i;
            EXPECT_GT(moves.size(), 5u) << "seen moving, not a jump";
        }
        // A scroll of 5 with a gap of 2 takes 3 taps either way. Subtracting 1e-3 keeps a ratio
        // that rounds to just above a whole number from asking for one tap too many.
        EXPECT_EQ(taps, static_cast<int>(std::ceil((start - end) / gap - 1e-3f))) << "one tap an item";
        EXPECT_FALSE(Obj(r.hidden).ActiveSelf());
    }
    // Held, the shelf stops where the finger lets go, as before.
    Press(Obj("Shop/RightArrow"));
    // Long enough to count as a hold, so that letting go must not carry the shelf on to the next
    // item's place as a tap does.
    Frames(20);
    Release();
    const float let = shelf.Position().x;
    Frames(30);
    EXPECT_EQ(shelf.Position().x, let);
}

// A swipe across the shelf between its items moves it with the finger (from where the press
// became a drag, its first step of six here), held at its ends; a flick coasts on a little; an
// item dragged off the shelf still goes into the bag.
TEST_F(SceneTest, AShelfSwipedBetweenItsItemsFollowsTheFingerToItsEnds) {
    for (const char* store : {"Beach", "ShoeShop"}) {
        SCOPED_TRACE(store);
        LoadStore(store);
        Wait(2.1f);  // the customer at the counter
        SceneObject& shelf = Obj("Shop/Shelf");
        SceneObject& back = Obj("Shop/ShelfBack");
        const float start = shelf.Position().x, end = Obj("Shop/RightEndPos").Position().x;
        // Pressed in the window between two items, where nothing but the shelf's background is;
        // moved in six steps and let go.
        // `rest`: frames the finger stays still before it lets go (none: a flick).
        const auto swipe = [&](float dx, int rest = 1) {
            Vec3 at = back.Position();
            float nearest = 1e9f;
            // Takes the midpoint of each pair of neighbours and keeps the one nearest the window's
            // centre. It is worked out anew for each swipe, because the gaps move with the shelf.
            // Only x is taken; the height stays that of the background.
            for (std::size_t i = 0; i + 1 < shelf.ChildCount(); ++i) {
                const Vec3 mid = (shelf.Child(i).Position() + shelf.Child(i + 1).Position()) * 0.5f;
                if (std::abs(mid.x - back.Position().x) < nearest)
                    nearest = std::abs(mid.x - back.Position().x), at.x = mid.x;
            }
            const Vec2 from = Screen(at), to = Screen({at.x + dx, at.y, at.z});
            // If an item or an arrow covered this point, the press would drag or scroll something
            // else and the results below would mean nothing.
            ASSERT_EQ(engine.Events().HitTest(from), &back);
            engine.Input().PointerDown(from);
            Frames(1);
            for (int i = 1; i <= 6; ++i) {
                engine.Input().PointerMove(from + (to - from) * (static_cast<float>(i) / 6));
                Frames(1);
            }
            Frames(rest);
            engine.Input().PointerUp(to);
            Frames(1);
        };
        // Each expected position is five sixths of the swipe, since the first of the six steps
        // only starts the drag: -1.8 moves the shelf 1.5 and 1.2 moves it 1.0. The rows build on
        // one another, each starting where the one before left the shelf, so their order must be
        // kept.
        const struct {
            float dx;  // world units of the swipe
            float want;
            bool left, right;  // the arrows shown after it
        } swipes[] = {
            {-1.8f, start - 1.5f, true, true},
            {-100, end, true, false},  // held at the right end
            {1.2f, end + 1.0f, true, true},
            {100, start, false, true},  // and at the left end
        };
        for (const auto& w : swipes) {
            SCOPED_TRACE(w.dx);
            swipe(w.dx);
            EXPECT_NEAR(shelf.Position().x, w.want, 1e-3f);
            EXPECT_EQ(Obj("Shop/LeftArrow").ActiveSelf(), w.left);
            EXPECT_EQ(Obj("Shop/RightArrow").ActiveSelf(), w.right);
            // Further frames show that a finger that rested before letting go leaves no coasting
            // behind.
            Frames(10);
            EXPECT_NEAR(shelf.Position().x, w.want, 1e-3f) << "still where the finger let go";
            EXPECT_EQ(PrefKeys::TotalBuyDress.Get(), 0) << "a swipe buys nothing";
        }
        // A flick: let go while moving, the shelf coasts on the same way, slower each frame, and
        // stops; a flick toward an end stops there.
        swipe(-1.2f, 0);
        std::vector<float> coast{shelf.Position().x};
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            coast.push_back(shelf.Position().x);
        }
        // Five sixths of the 1.2 swipe, by the same reckoning as in the table above.
        const float let = start - 1.0f;  // where the finger let go
        // The frame run after the release has already carried the shelf past this point.
        ASSERT_LT(coast.front(), let);
        EXPECT_LT(coast.back(), coast.front() - 0.5f) << "coasted on";
        // The last two positions must be exactly equal: the coast has to come to a stop, not go on
        // creeping by ever smaller steps.
        EXPECT_EQ(coast[coast.size() - 1], coast[coast.size() - 2]) << "and stopped";
        // Three neighbouring positions give two moves, so the comparison starts at index 2.
        for (std::size_t i = 2; i < coast.size(); ++i)
            EXPECT_LE(coast[i - 1] - coast[i], coast[i - 2] - coast[i - 1] + 1e-5f) << "slower each frame " << i;
        swipe(-6, 0);
        Frames(120);
        EXPECT_EQ(shelf.Position().x, end);
        EXPECT_FALSE(Obj("Shop/RightArrow").ActiveSelf());
        // An arrow pressed during a coast takes over at its own pace.
        swipe(3, 0);
        Press(Obj("Shop/RightArrow"));
        const float pressed = shelf.Position().x;
        Frames(1);
        EXPECT_NEAR(shelf.Position().x, pressed - 0.1f, 1e-4f);
        Release();
        // Brings the shelf back to its left end, which the expected position of the next swipe is
        // counted from.
        swipe(100);

        // Swiped on, an item is still dragged off it into the bag, and the shelf stays put.
        swipe(-1.8f);
        Drag(Obj("Shop/Shelf/3"), Obj("Shop/Bag").Position());
        EXPECT_EQ(PrefKeys::TotalBuyDress.Get(), 1);
        EXPECT_NEAR(shelf.Position().x, start - 1.5f, 1e-3f);
        // The purchase would otherwise stay stored, and the check that swipes buy nothing expects
        // 0 for the next store.
        PrefKeys::TotalBuyDress.Set(0);
    }
}

// 0 turns on scrolling right and turns off left, and 1 does the reverse. With any other number
// both flags must keep the values they had, so the rows begin from different combinations,
// including both on.
TEST_F(SceneTest, ArrowNumbersOtherThanZeroAndOneChangeNothing) {
    struct Case {
        bool right, left;
        int n;
        bool wantRight, wantLeft;
    };
    const Case cases[] = {
        {false, false, 0, true, false}, {true, false, 1, false, true},    {false, true, 2, false, true},
        {true, false, 2, true, false},  {false, false, -1, false, false}, {true, true, 7, true, true},
    };
    LoadStore();
    Store& s = Shop();
    for (const auto& c : cases) {
        s.MoveRight = c.right;
        s.MoveLeft = c.left;
        s.MoveArrowClickFun(c.n);
        EXPECT_EQ(s.MoveRight, c.wantRight) << "n = " << c.n;
        EXPECT_EQ(s.MoveLeft, c.wantLeft) << "n = " << c.n;
    }
    // The last case leaves both flags on, so this shows that both are cleared.
    s.MoveArrowClickUpFun();
    EXPECT_FALSE(s.MoveRight);
    EXPECT_FALSE(s.MoveLeft);
}

// ---- The customer ----------------------------------------------------------------------

TEST_F(SceneTest, TheCustomerWalksInThenOutToTheBillingPanel) {
    LoadStore();
    SceneObject& customer = Obj("Shop/Customer");
    const Vec3 from = Obj("Shop/CharStartPos").Position(), stop = Obj("Shop/CharStopPos").Position();
    EXPECT_EQ(customer.Position(), from);
    // The walk takes two seconds, so after one the customer should be halfway; easing in or out
    // over unequal times would miss that point.
    Wait(1);
    EXPECT_NEAR(customer.Position().x, (from.x + stop.x) / 2, 0.1f) << "constant speed";
    Wait(1.05f);
    EXPECT_EQ(customer.Position(), stop);
    // A copy, because it is sorted below and sorting the store's own array would change the order
    // of the wishes.
    std::vector<int> order = Shop().DressArr;
    EXPECT_EQ(Obj("Shop/Wish/Option").GetComponent<Image>()->sprite,
              Shop().DressSpr[static_cast<std::size_t>(order[0])])
        << "the first wish of the shuffled order";
    // Sorting takes the shuffle out of the comparison, so the check covers which wishes there are
    // and not their order.
    std::sort(order.begin(), order.end());
    EXPECT_THAT(order, ElementsAre(0, 0, 1, 2, 3, 4, 5, 6, 7)) << "the first item wished twice";

    Drag(Obj("Shop/Shelf/0"), Obj("Shop/Bag").Position());
    Click(Obj("Shop/BillingBtn"));
    // The walk out also takes two seconds. The panel is checked just before it ends, at 1.9, and
    // just after, at 2.1, so that it cannot open early.
    Wait(1.9f);
    EXPECT_FALSE(Obj("Shop/Billing").ActiveSelf());
    Wait(0.2f);
    EXPECT_EQ(customer.Position(), Obj("Shop/CharEndPos").Position());
    EXPECT_TRUE(Obj("Shop/Billing").ActiveSelf());
    EXPECT_EQ(DebugLog::Count("-----------------------Finish--------------------"), 1u);
}

TEST_F(SceneTest, TheWishBubbleShowsTheNextWishWithASpring) {
    LoadStore();
    Wait(2.1f);
    // One purchase makes the index of the next wish 1, so the picture must come from the second
    // entry of the shuffled order.
    Drag(Obj("Shop/Shelf/2"), Obj("Shop/Bag").Position());
    ASSERT_FALSE(Obj("Shop/Shelf/2").ActiveSelf());
    SceneObject& wish = Obj("Shop/Wish");
    Click(wish);
    EXPECT_EQ(Obj("Shop/Wish/Option").GetComponent<Image>()->sprite,
              Shop().DressSpr[static_cast<std::size_t>(Shop().DressArr[1])])
        << "the entry at the number of items bought";
    EXPECT_LT(wish.LocalScale().x, 0.2f) << "from nothing";
    // Time for the spring to settle; the scale must end at exactly 1, not close to it.
    Wait(1);
    EXPECT_EQ(wish.LocalScale(), (Vec3{1, 1, 1}));
}

// ---- Scene data the store relies on ------------------------------------------------------

TEST_F(SceneTest, TheLoaderRefusesStoreDataThatBreaksItsGuarantees) {
    // Each case breaks one rule in otherwise valid data and names part of the one problem it must
    // cause. An edit must therefore not break a second rule along the way.
    ExpectOneProblemEach({
        {"item name not a number",
         [](Json& s) {
             ShelfData(s)[4]["name"] = "four";
             // The tag's path contains the item's name, so it is renamed too; otherwise the
             // reference would lead nowhere and add a second problem.
             StoreData(s)["PriceTxt"][4] = "Shelf/four/Tag";
         },
         "shelf item 'Shop/Shelf/four' is not named by an item number below 8"},
        {"item number past the prices",
         [](Json& s) {
             // With 8 prices the highest item number is 7, so 8 is the first one out of range.
             ShelfData(s)[4]["name"] = "8";
             StoreData(s)["PriceTxt"][4] = "Shelf/8/Tag";
         },
         "shelf item 'Shop/Shelf/8' is not named"},
        {"fewer price tags than prices", [](Json& s) { StoreData(s)["PriceTxt"].erase(7); },
         "PriceTxt has 7 entries, fewer than the 8 of PriceVal"},
        {"a wish past the pictures", [](Json& s) { StoreData(s)["DressArr"].push_back(9); },
         "DressArr entry 9 is outside DressSpr (8 entries)"},
        {"no wishes", [](Json& s) { StoreData(s)["DressArr"] = Json::array(); }, "DressArr is empty"},
        {"a reference left out", [](Json& s) { StoreData(s).erase("BagHit"); }, "BagHit is not set"},
        {"no drop radius", [](Json& s) { StoreData(s).erase("DropRadius"); }, "DropRadius is not above 0"},
    });
}

TEST_F(SceneTest, AnItemWhoseNameIsNoNumberIsLoggedOnceAndTheVisitGoesOn) {
    LoadStore();
    Wait(2.1f);
    SceneObject& odd = Obj("Shop/Shelf/3");
    // Renamed after loading, because the loader would refuse such a name and the store's own check
    // at run time would never be reached.
    odd.SetName("four");
    const Vec3 at = odd.Position();
    Drag(odd, Obj("Shop/Bag").Position());
    const auto lines = DebugLog::Lines();
    // A whole drag was made, with a start, moves and a release, so one line means that the release
    // after a refused start stays silent.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_THAT(lines[0], HasSubstr("OnBeginDrag skipped: item name 'four' is not a number"));
    EXPECT_THAT(lines[0], HasSubstr("Shop"));
    EXPECT_EQ(odd.Parent(), &Obj("Shop/Shelf")) << "it never left the shelf";
    EXPECT_EQ(odd.Position(), at);
    EXPECT_FALSE(Preferences().HasKey("TotalPrice"));

    Drag(Obj("Shop/Shelf/1"), Obj("Shop/Bag").Position());
    // The total is the price of item 1 alone, so the refused item added nothing.
    EXPECT_EQ(Preferences().GetInt("TotalPrice"), 25) << "the next item is bought as usual";
}

TEST_F(SceneTest, AWishPastTheEndOfTheOrderIsLoggedOnce) {
    // With a single wish, one purchase moves the index to 1, just past the end of the order.
    LoadStore("Beach", [](Json& s) { StoreData(s)["DressArr"] = {3}; });
    Wait(2.1f);
    Drag(Obj("Shop/Shelf/0"), Obj("Shop/Bag").Position());
    const SpriteRef before = Obj("Shop/Wish/Option").GetComponent<Image>()->sprite;
    // Drops whatever the purchase itself may have logged, so that only the direct call below is
    // measured.
    DebugLog::Clear();
    SendMessage(Obj("Shop"), "ShowPopup");
    EXPECT_THAT(DebugLog::Lines(),
                ElementsAre(HasSubstr("ShowPopup skipped: index 1 is outside DressArr (1 entries)")));
    EXPECT_EQ(Obj("Shop/Wish/Option").GetComponent<Image>()->sprite, before);
    EXPECT_EQ(Obj("Shop/Wish").LocalScale(), (Vec3{1, 1, 1})) << "no pop either";
    // No tween may be left running on the bubble: the scale of 1 read above could otherwise be one
    // that is about to change.
    EXPECT_EQ(Tweens::Count(engine, &Obj("Shop/Wish")), 0);
}

TEST_F(SceneTest, PriceTagsMissingAtRunTimeAreLoggedAndTheOthersWritten) {
    SceneObject& tags = engine.CreateObject("Tags");
    auto& t0 = tags.AddComponent<Text>();
    SceneObject& more = engine.CreateObject("More");
    auto& t1 = more.AddComponent<Text>();
    SceneObject& shop = engine.CreateObject("Candy shop");
    // The object is built by hand, without the loader's checks. It stays inactive so that Awake
    // does not run until the prices and tags are set; the activation below is what triggers it.
    shop.SetActive(false);
    auto& candy = shop.AddComponent<Candy>();
    candy.PriceVal = {4, 6, 8};
    // Three prices but only two tags, so index 2 has nowhere to be written while indexes 0 and 1
    // must still be filled in.
    candy.PriceTxt = {&t0, &t1};
    shop.SetActive(true);
    EXPECT_EQ(Candy::instance.Get(), &candy);
    EXPECT_EQ(t0.text, "$4");
    EXPECT_EQ(t1.text, "$6");
    EXPECT_THAT(DebugLog::Lines(), ElementsAre(HasSubstr("Awake skipped: index 2 is outside PriceTxt (2 entries)")));
}

// ---- What a child meets ------------------------------------------------------------------

/// The picture of every shelf item of the loaded store.
std::vector<SpriteRef> ShelfPictures(SceneObject& shelf) {
    std::vector<SpriteRef> out;
    for (std::size_t i = 0; i < shelf.ChildCount(); ++i) out.push_back(shelf.Child(i).GetComponent<Image>()->sprite);
    return out;
}

TEST_F(SceneTest, EveryWishOfEveryStoreIsSoldOnItsShelf) {
    for (const auto& c : kStores) {
        LoadStore(c.scene);
        const auto shelf = ShelfPictures(Obj("Shop/Shelf"));
        const Store& store = Shop();
        // The next wish is looked up at the number of items bought, so after all 8 items are sold
        // index 8 must still exist, which takes at least 9 entries.
        EXPECT_GT(store.DressArr.size(), shelf.size()) << c.scene << ": a next wish after every purchase";
        for (int entry : store.DressArr) {
            // at() throws for an entry outside the pictures, where plain indexing would read past
            // the end.
            const SpriteRef& wish = store.DressSpr.at(static_cast<std::size_t>(entry));
            EXPECT_TRUE(
                std::any_of(shelf.begin(), shelf.end(), [&](const SpriteRef& s) { return SamePicture(s, wish); }))
                << c.scene << ": the wish " << wish->source << " is not on the shelf";
        }
    }
}

TEST_F(SceneTest, AMissedDropPlaysTheMissCueAndABoughtItemDoesNot) {
    LoadStore();
    Wait(2.1f);
    // A reference to the growing list, so the later counts include cues played after this line.
    const auto& played = Recorded(engine).played;
    // Let go 2.5 units below its own place, which starts a real drag but ends outside the bag's
    // radius.
    Drag(Obj("Shop/Shelf/2"), Obj("Shop/Shelf/2").Position() + Vec3{0, -2.5f, 0});
    EXPECT_EQ(std::count(played.begin(), played.end(), "Miss"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "Drop"), 0);
    Drag(Obj("Shop/Shelf/1"), Obj("Shop/Bag").Position());
    EXPECT_EQ(std::count(played.begin(), played.end(), "Drop"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "Miss"), 1) << "a purchase is no miss";
}

TEST_F(SceneTest, TheCustomerSmilesOnlyWhenHerWishIsBought) {
    LoadStore();
    Wait(2.1f);
    SceneObject& shop = Obj("Shop");
    Image& mood = *Obj("Shop/Customer/Mood").GetComponent<Image>();
    const SpriteRef calm = mood.sprite;
    const SpriteRef wish = Obj("Shop/Wish/Option").GetComponent<Image>()->sprite;
    SceneObject& shelf = Obj("Shop/Shelf");
    SceneObject *wished = nullptr, *other = nullptr;
    // The comparison picks which of the two pointers receives the item, so one pass finds both a
    // wished item and one that was not wished for. When several fit, the last one is kept.
    for (std::size_t i = 0; i < shelf.ChildCount(); ++i)
        (SamePicture(shelf.Child(i).GetComponent<Image>()->sprite, wish) ? wished : other) = &shelf.Child(i);
    ASSERT_TRUE(wished && other);
    // Sends the drag messages directly, so it also works for an item that is scrolled behind a
    // wall, where a pointer could not reach it.
    const auto buy = [&](SceneObject& item) {
        SendMessage(shop, "OnBeginDrag", Ref<SceneObject>(&item));
        item.SetPosition(Obj("Shop/Bag").Position());
        SendMessage(shop, "OnEndDrag");
        ASSERT_FALSE(item.ActiveSelf()) << "bought";
    };
    // The wrong item goes first, while the mood is still calm; after a smile, an unchanged picture
    // would prove nothing.
    buy(*other);
    EXPECT_EQ(mood.sprite, calm) << "not what she wished for";
    buy(*wished);
    EXPECT_EQ(mood.sprite->source, "sprites/model/cheer.png");
}

TEST_F(SceneTest, TheBagsPictureLiesWithinItsDropRadius) {
    for (const auto& c : kStores) {
        LoadStore(c.scene);
        SceneObject& bag = Obj("Shop/Bag");
        // Half the picture's size in world units. One scale factor serves both axes, which holds
        // as long as the bag is scaled evenly.
        const Vec2 half = bag.GetComponent<RectTransform>()->sizeDelta * 0.5f * bag.LossyScale().x;
        SceneObject& shop = Obj("Shop");
        // An item let go over any corner of the picture is bought.
        for (const Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, half.y}, Vec2{half.x, -half.y}}) {
            SceneObject& item = Obj("Shop/Shelf/0");
            // The purchase at the previous corner hid the item, so it is shown again before being
            // used once more.
            item.SetActive(true);
            SendMessage(shop, "OnBeginDrag", Ref<SceneObject>(&item));
            // Slightly inside the corner, so that the item is let go over the picture and not on
            // its very edge.
            item.SetPosition(bag.Position() + Vec3{corner.x * 0.98f, corner.y * 0.98f, 0});
            SendMessage(shop, "OnEndDrag");
            EXPECT_FALSE(item.ActiveSelf()) << c.scene << " at " << corner.x << ", " << corner.y;
        }
    }
}

// ---- Where things stand -------------------------------------------------------------------

/// A rectangle in world units.
struct Box {
    float left, bottom, right, top;
};
// Treats the position as the centre of the rectangle and uses the x scale for both axes. An object
// without a RectTransform gives a box of no size at its position.
Box BoxOf(const SceneObject& o) {
    const auto* r = o.GetComponent<RectTransform>();
    const Vec2 size = (r ? r->sizeDelta : Vec2{}) * o.LossyScale().x;
    const Vec3 c = o.Position();
    return {c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
}
// The comparisons are strict, so boxes that only share an edge do not overlap.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// A 4:3 tablet sees x within ±6.67 world units; a bottom banner takes 90 of its 768 pixels.
constexpr float kTabletHalfWidth = 10.0f * 4 / 3 / 2;
// The view is 10 units high with its bottom at -5, so 90 of 768 pixels come to about 1.17 units
// and the strip ends near -3.83.
constexpr float kBannerTop = -5 + 10.0f * 90 / 768;

/// Every button and pointer control under `root` (shelf items scroll behind the window's
/// walls by design, so they are not counted), checked against the tablet's view, the banner
/// strip and the settings button.
void ExpectControlsInView(SceneObject& root, SceneObject& settingsButton, const std::string& scene) {
    const Box gear = BoxOf(settingsButton);
    // Walks the tree with its own stack; the order of visits does not matter, since each control
    // is judged by itself.
    std::vector<SceneObject*> stack{&root};
    int controls = 0;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Skips the whole branch, because it comes before the children are pushed.
        if (o->Name() == "Shelf") continue;
        for (std::size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(&o->Child(i));
        const auto* trigger = o->GetComponent<EventTrigger>();
        // An EventTrigger counts only if something is bound to its pointer-down event; one that is
        // there for other events is not a control in this sense.
        const bool control = o->GetComponent<Button>() || (trigger && !trigger->pointerDown.bindings.empty());
        if (!control) continue;
        ++controls;
        const Box b = BoxOf(*o);
        EXPECT_GE(b.left, -kTabletHalfWidth) << scene << ": " << o->Path();
        EXPECT_LE(b.right, kTabletHalfWidth) << scene << ": " << o->Path();
        EXPECT_GE(b.bottom, kBannerTop) << scene << ": " << o->Path() << " reaches into the banner strip";
        EXPECT_LE(b.top, 5.0f) << scene << ": " << o->Path();
        EXPECT_FALSE(Overlap(b, gear)) << scene << ": " << o->Path() << " under the settings button";
    }
    // Guards against passing on nothing: if the controls were renamed away or lost, the checks
    // inside the loop would never run.
    EXPECT_GE(controls, 3) << scene;
}

TEST_F(SceneTest, EveryControlOfTheStoresAndHomeStandsInTheTabletViewClearOfTheBanner) {
    for (const auto& c : kStores) {
        LoadStore(c.scene);
        ExpectControlsInView(Obj("Shop"), Obj("Settings/SettingsBtn"), c.scene);
    }
    Load(SceneData("Home"));
    ExpectControlsInView(Obj("Canvas"), Obj("Settings/SettingsBtn"), "Home");
}

TEST_F(SceneTest, BackdropsFloorAndCounterReachTheEdgesOfA21To9Screen) {
    // 21:9 shows x within ±11.67 world units; the billing panel must hide the shop behind it.
    constexpr float kWideHalfWidth = 10.0f * 21 / 9 / 2;
    for (const auto& c : kStores) {
        LoadStore(c.scene);
        for (const char* path : {"Shop/Backdrop", "Shop/Floor", "Shop/Billing/Backdrop", "Shop/Billing/Counter"}) {
            const Box b = BoxOf(Obj(path));
            EXPECT_LE(b.left, -kWideHalfWidth) << c.scene << ": " << path;
            EXPECT_GE(b.right, kWideHalfWidth) << c.scene << ": " << path;
        }
        const Box panel = BoxOf(Obj("Shop/Billing/Backdrop"));
        // This panel must cover the full height of the view as well, from -5 to 5, or the shop
        // would show above or below it.
        EXPECT_LE(panel.bottom, -5.0f) << c.scene;
        EXPECT_GE(panel.top, 5.0f) << c.scene;
    }
}

TEST_F(SceneTest, TheShelfArrowsSitOnTheWallsNotOnAnItem) {
    for (const auto& c : kStores) {
        LoadStore(c.scene);
        SceneObject& shelf = Obj("Shop/Shelf");
        SceneObject& leftWall = Obj("Shop/LeftWall");
        SceneObject& rightWall = Obj("Shop/RightWall");
        // The walls are drawn over the shelf: an item scrolling past an arrow goes behind it.
        EXPECT_GT(leftWall.SiblingIndex(), shelf.SiblingIndex()) << c.scene;
        EXPECT_GT(rightWall.SiblingIndex(), shelf.SiblingIndex()) << c.scene;
        const Box walls[] = {BoxOf(leftWall), BoxOf(rightWall)};
        for (const char* arrow : {"Shop/LeftArrow", "Shop/RightArrow"}) {
            const Box a = BoxOf(Obj(arrow));
            // The arrow must lie wholly inside one wall; reaching partly over the window would put
            // it on top of an item.
            EXPECT_TRUE(std::any_of(std::begin(walls), std::end(walls),
                                    [&](const Box& w) {
                                        return a.left >= w.left && a.right <= w.right && a.bottom >= w.bottom &&
                                               a.top <= w.top;
                                    }))
                << c.scene << ": " << arrow << " stands on a wall";
            EXPECT_GT(Obj(arrow).SiblingIndex(), rightWall.SiblingIndex()) << c.scene << ": drawn over it";
        }
        // At either end of the scroll, four items stand whole in the window, the others behind the walls.
        for (const char* end : {"Shop/LeftEndPos", "Shop/RightEndPos"}) {
            // Places the shelf directly at each end instead of scrolling there, since only the
            // layout matters here.
            shelf.SetPosition(Obj(end).Position());
            int shown = 0;
            for (std::size_t i = 0; i < shelf.ChildCount(); ++i) {
                const Box item = BoxOf(shelf.Child(i));
                // An item wholly behind a wall is skipped, and touching the wall's inner edge
                // counts as behind it. Whatever remains is at least partly visible and must not be
                // cut by either wall.
                if (item.right <= walls[0].right || item.left >= walls[1].left) continue;
                ++shown;
                EXPECT_GE(item.left, walls[0].right) << c.scene << " at " << end << ": item " << i << " cut";
                EXPECT_LE(item.right, walls[1].left) << c.scene << " at " << end << ": item " << i << " cut";
            }
            EXPECT_EQ(shown, 4) << c.scene << " at " << end;
        }
    }
}

// ---- Home --------------------------------------------------------------------------------

/// True when one of the bindings plays a cue of the scene's sound manager.
bool PlaysACue(const EventList& list) {
    return std::any_of(list.bindings.begin(), list.bindings.end(), [](const EventBinding& b) {
        const SceneObject* target = b.target.Get();
        // Such operations are recognised by a name ending in Snd, as DropSnd does, and by a target
        // that carries a SettingsManager. A new cue method must keep that ending to be counted
        // here.
        return target && target->GetComponent<SettingsManager>() && b.operation.ends_with("Snd");
    });
}

/// Every button and pointer control under `root` plays a cue when touched.
void ExpectEveryControlPlaysACue(SceneObject& root, const std::string& scene) {
    std::vector<SceneObject*> stack{&root};
    int controls = 0;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Unlike the layout check, this walk goes into the shelf too.
        for (std::size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(&o->Child(i));
        if (const auto* button = o->GetComponent<Button>()) {
            ++controls;
            EXPECT_TRUE(PlaysACue(button->onClick)) << scene << ": " << o->Path();
        }
        // An object with both a Button and a bound trigger is counted twice, and each of the two
        // must play a cue of its own.
        if (const auto* trigger = o->GetComponent<EventTrigger>(); trigger && !trigger->pointerDown.bindings.empty()) {
            ++controls;
            EXPECT_TRUE(PlaysACue(trigger->pointerDown)) << scene << ": " << o->Path();
        }
    }
    EXPECT_GE(controls, 4) << scene;
}

TEST_F(SceneTest, EveryButtonOfTheStoresTheCounterAndHomePlaysACue) {
    for (const auto& c : kStores) {
        LoadStore(c.scene);
        ExpectEveryControlPlaysACue(Obj("Shop"), c.scene);
    }
    Load(SceneData("Home"));
    ExpectEveryControlPlaysACue(Obj("Canvas"), "Home");
}

TEST_F(SceneTest, HomeStarsEveryStoreWhoseLevelKeyIsOne) {
    // Every other store finished; one key holds a value other than 1.
    for (std::size_t i = 0; i < std::size(kStores); ++i)
        if (i % 2 == 0) Preferences().SetInt(std::string(kStores[i].scene) + "Level", 1);
    // Candy stands at position 1, so its star is expected to stay off; a test for any value above
    // 0 would wrongly light it.
    Preferences().SetInt("CandyLevel", 2);
    // Loaded only after the keys are written, so that Home finds them when it starts.
    Load(SceneData("Home"));
    for (std::size_t i = 0; i < std::size(kStores); ++i)
        EXPECT_EQ(Obj(std::string("Canvas/Stores/") + kStores[i].scene + "/Star").ActiveInHierarchy(), i % 2 == 0)
            << kStores[i].scene;
}

TEST_F(SceneTest, HomesTilesPlayTheClickCue) {
    Load(SceneData("Home"));
    Wait(0.5f);  // the sound manager finds the audio manager after 0.3 s
    const auto& played = Recorded(engine).played;
    Click(Obj("Canvas/Play/Spa"));
    // Exactly one, so a tile that played its cue on both press and release would fail.
    EXPECT_EQ(std::count(played.begin(), played.end(), "Click"), 1);
}

}  // namespace
}  // namespace fs::game::testing
