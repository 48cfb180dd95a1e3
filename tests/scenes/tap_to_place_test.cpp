// A tap on an item does what a good drop of it does: each case plays the game's own scene up
// to the item's turn, then once drags the item to its place and once only taps it, and both
// plays must end alike: the same debug log, cues, stored keys, and every object shown or
// hidden with the same picture.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/headless/recording_services.h"
#include "platform/input/event_system.h"
#include "platform/storage/preferences.h"
#include "scene_fixture.h"
#include "scenes/registration.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

using Path = const char*;

/// One play of a game scene on a fresh engine, the pointer driven through its "Main Camera".
class Play : public ScenePlayer {
public:
    // The body runs after the base has built its engine, and its order matters: the log and the
    // store are replaced before the scene loads, so nothing an earlier play wrote can reach this
    // one. A failed load is kept in `ok` for the test to assert, since a gtest ASSERT cannot
    // return from a constructor.
    explicit Play(const char* scene) {
        DebugLog::Clear();
        InstallPreferences(MakeMemoryPreferences());
        PrefKeys::ModelSkinTone.Set(0);  // her look chosen before: no chooser over the scene
        ok = engine.Loader().LoadSceneNow(scene);
        Frames(1);
    }
    Vec3 At(const std::string& path) { return Obj(path).Position(); }
    bool Shown(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
    long long Int(const char* key) { return Preferences().GetInt(key); }
    /// A tap on the object, then frames until the drag it plays has ended.
    void Tap(const std::string& path) {
        Click(path);
        // The count of 600 frames keeps a drag that never ends from hanging the run; the
        // expectation below then reports it.
        for (int i = 0; i < 600 && engine.Events().TapDragging(); ++i) Frames(1);
        EXPECT_FALSE(engine.Events().TapDragging());
    }

    // Scene steps the cases start from.
    void ToCounter() {
        // Buys one shelf item and opens the bill. The waits let each step's button or panel arrive
        // before the next one is used, so a change to the scene's timings has to be followed here.
        Wait(2.1f);
        Drag("Shop/Shelf/1", "Shop/Bag");
        Wait(1);  // the billing button springs in
        Click("Shop/BillingBtn");
        Wait(4.3f);
    }
    void Pay() {
        SceneObject& tray = Obj("Shop/Billing/Tray");
        // Counts down, so a note that left the tray when paid would not shift those still to come.
        // With three children it visits 2, 1, 0, and an empty tray gives no pass at all. Notes
        // already hidden are skipped.
        for (std::size_t i = tray.ChildCount(); i-- > 0;)
            if (tray.Child(i).ActiveSelf()) Drag(tray.Child(i).Path(), "Shop/Billing/Machine");
    }
    // Rubbing takes 110 drag events instead of the 6 that carry an item to its place, the same
    // number as the spa cases below use for their own drag.
    void Rub(int tool) { Drag("Canvas/Tools/" + std::to_string(tool), "Canvas/Face/FaceHit", 110); }
    // Reads whether the scene lets the tool be used now. The group is used unchecked, so every
    // tool asked about must carry a CanvasGroup.
    bool ToolReady(int tool) {
        return Obj("Canvas/Tools/" + std::to_string(tool)).GetComponent<CanvasGroup>()->interactable;
    }

    // Holds copies only, no pointers into the scene, because each outcome is compared after the
    // engine it came from is gone.
    struct Outcome {
        std::vector<std::string> log, cues;
        std::map<std::string, std::string> prefs, objects;
    };
    // Takes down the state of the play at this moment. A key that was never stored is left out of
    // `prefs`, so it differs from a key stored as 0 when two plays are compared.
    Outcome Now(const std::vector<std::string>& keys) {
        Outcome o;
        o.log = DebugLog::Lines();
        o.cues = Recorded(engine).played;
        for (const auto& k : keys)
            if (Preferences().HasKey(k)) o.prefs[k] = std::to_string(Preferences().GetInt(k));
        engine.ForEachObject(
            [&](SceneObject& obj) {
                std::string what = obj.ActiveInHierarchy() ? "shown" : "hidden";
                if (auto* img = obj.GetComponent<Image>(); img && img->sprite) what += " " + img->sprite->name;
                // Appends instead of assigning, because objects with the same name under one
                // parent share a path. Two such objects give, say, "shown;hidden;", so neither
                // hides a change in the other.
                o.objects[obj.Path()] += what + ";";
            },
            true);
        return o;
    }

    bool ok = false;
};

// One item and its turn in the scene. The tapped play uses only `item`; `place` and `moves` serve
// the dragged one.
struct Case {
    const char* what;
    const char* scene;
    std::function<void(Play&)> before;  // plays the scene up to the item's turn
    const char* item;
    const char* place;  // where a drag takes it
    int moves;          // in so many drag events
    // Tells whether the item really got there, judged by the scene's own state and not by the
    // pointer.
    std::function<bool(Play&)> placed;
};

TEST(TapToPlace, ATapPlacesEveryKindOfItemAsAGoodDropDoes) {
    DebugLog::SetEcho(false);
    // Done in each test, before its first scene is loaded, since any test may be run alone.
    RegisterSceneTypes();
    const Case cases[] = {
        {"a shelf item into the bag", "Beach", [](Play& p) { p.Wait(2.1f); }, "Shop/Shelf/1", "Shop/Bag", 6,
         [](Play& p) { return p.Int("TotalBuyDress") == 1 && p.Int("TotalPrice") > 0; }},
        {"a banknote into the cash machine", "Beach", [](Play& p) { p.ToCounter(); }, "Shop/Billing/Tray/Note 2",
         "Shop/Billing/Machine", 6, [](Play& p) { return !p.Obj("Shop/Billing/Tray/Note 2").ActiveSelf(); }},
        {"the sticker onto the bag", "Beach",
         [](Play& p) {
             // The store cases build on each other: the counter, then the payment, then the
             // sticker, each reached by plain drags so that only the item under test is ever
             // tapped.
             p.ToCounter();
             p.Pay();
         },
         "Shop/Billing/Printer/Slot/Sticker", "Shop/Billing/Bag", 6,
         [](Play& p) { return p.Shown("Shop/Billing/Bag/Label"); }},
        {"the bag to the customer", "Beach",
         [](Play& p) {
             p.ToCounter();
             p.Pay();
             // The bag is given over only after its sticker is on, which is the step the case
             // before this one tests.
             p.Drag("Shop/Billing/Printer/Slot/Sticker", "Shop/Billing/Bag");
         },
         "Shop/Billing/Bag", "Shop/Billing/Customer", 6, [](Play& p) { return p.Int("BeachLevel") == 1; }},
        {"a thumbnail onto the model", "DressUp",
         [](Play& p) {
             p.Wait(0.4f);
             p.Click("Canvas/Categories/Dresses");
         },
         "Canvas/Panel2/Slots/13", "Canvas/Model/Parts/torso", 6,
         [](Play& p) { return Recorded(p.engine).played.size() > 0 && p.Shown("Canvas/Model/Dress"); }},
        {"a colour onto the face", "MakeOver",
         [](Play& p) {
             p.Wait(0.4f);
             p.Click("Canvas/Panel2/Blush");
         },
         "Canvas/Palette/Swatches/Drag-8", "Canvas/Face/Makeup/Parts/Blush", 6,
         [](Play& p) { return p.Shown("Canvas/Face/Makeup/Parts/Blush"); }},
        {"a colour in the colour studio", "MakeOverTobra",
         [](Play& p) {
             p.Wait(0.4f);
             p.Click("Canvas/Panel2/Blush");
         },
         "Canvas/Palette/Swatches/Drag-22", "Canvas/Face/Makeup/Parts/Blush", 6,
         [](Play& p) { return p.Shown("Canvas/Face/Makeup/Parts/Blush"); }},
        {"a spa tool rubbed over the face", "Spa", [](Play& p) { p.Wait(0.4f); }, "Canvas/Tools/0",
         "Canvas/Face/FaceHit", 110, [](Play& p) { return p.ToolReady(1) && !p.ToolReady(0); }},
        {"the mask sponge over the face", "Spa",
         [](Play& p) {
             p.Wait(0.4f);
             // Tools 0 to 3 are rubbed in order, as each one readies the next; tool 4 then only
             // needs its tap before the sponge, tool 5, has its turn.
             for (int i = 0; i < 4; ++i) p.Rub(i);
             p.Tap("Canvas/Tools/4");
         },
         "Canvas/Tools/5", "Canvas/Face/FaceHit", 110, [](Play& p) { return p.ToolReady(6) && !p.ToolReady(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Index 0 is the dragged play, which serves as the model, and index 1 the tapped one.
        Play::Outcome outcome[2];
        for (int tap = 0; tap < 2; ++tap) {
            // Made anew in each pass, so both plays start from the same empty log and store.
            Play p(c.scene);
            ASSERT_TRUE(p.ok);
            c.before(p);
            if (tap)
                p.Tap(c.item);
            else
                p.Drag(c.item, c.place, c.moves);
            // Gives both plays the same time to finish what the drop set going before their state
            // is read.
            p.Wait(3);
            // Needed beside the comparison below: two plays in which nothing happened would also
            // end alike.
            EXPECT_TRUE(c.placed(p)) << (tap ? "tapped" : "dragged");
            outcome[tap] = p.Now({"TotalPrice", "TotalBuyDress", "BeachLevel"});
        }
        EXPECT_EQ(outcome[1].log, outcome[0].log);
        EXPECT_EQ(outcome[1].cues, outcome[0].cues);
        EXPECT_EQ(outcome[1].prefs, outcome[0].prefs);
        // Compared one object at a time so that a failure names its path. An object missing from
        // the tapped play reads as an empty string, which equals no record, as each record ends in
        // a semicolon.
        for (const auto& [path, seen] : outcome[0].objects) EXPECT_EQ(outcome[1].objects[path], seen) << path;
    }
}

TEST(TapToPlace, ThePimpleWandVisitsEveryPimpleOnATap) {
    DebugLog::SetEcho(false);
    RegisterSceneTypes();
    Play p("Spa");
    ASSERT_TRUE(p.ok);
    p.Wait(0.4f);
    for (int i = 0; i < 4; ++i) p.Rub(i);
    ASSERT_TRUE(p.ToolReady(4));
    // Without this, a scene that had no pimples to begin with would pass the count of zero below.
    ASSERT_GT(p.Obj("Canvas/Face/Pimples").ChildCount(), 0u);
    p.Tap("Canvas/Tools/4");
    p.Frames(2);
    EXPECT_EQ(p.Obj("Canvas/Face/Pimples").ChildCount(), 0u);
    EXPECT_TRUE(p.ToolReady(5));
}

// A press that comes while a tap's drag still plays is answered: the played drag ends at once
// as it would have, and the press then goes where it landed.
TEST(TapToPlace, APressDuringAPlayedDragIsAnsweredAfterItsQuickEnd) {
    DebugLog::SetEcho(false);
    RegisterSceneTypes();
    const struct {
        const char* what;
        const char* scene;
        std::function<void(Play&)> before;
        const char *first, *second;
        // Must be short enough that the first drag is still running when the press comes; the test
        // asserts this before it presses.
        int after;  // frames from the tap to the press
        std::function<bool(Play&)> firstDone, bothDone;
    } cases[] = {
        {"the next spa tool, unlocked by the first", "Spa", [](Play& p) { p.Wait(0.4f); }, "Canvas/Tools/0",
         "Canvas/Tools/1", 18, [](Play& p) { return p.ToolReady(1) && !p.ToolReady(0); },
         [](Play& p) { return p.ToolReady(2) && !p.ToolReady(1); }},
        {"the sponge after the pimple wand", "Spa",
         [](Play& p) {
             p.Wait(0.4f);
             for (int i = 0; i < 4; ++i) p.Rub(i);
         },
         "Canvas/Tools/4", "Canvas/Tools/5", 18,
         [](Play& p) { return p.Obj("Canvas/Face/Pimples").ChildCount() == 0 && p.ToolReady(5); },
         [](Play& p) { return p.ToolReady(6) && !p.ToolReady(5); }},
        {"a second shelf item", "Beach", [](Play& p) { p.Wait(2.1f); }, "Shop/Shelf/1", "Shop/Shelf/2", 6,
         [](Play& p) { return p.Int("TotalBuyDress") == 1; }, [](Play& p) { return p.Int("TotalBuyDress") == 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play p(c.scene);
        ASSERT_TRUE(p.ok);
        c.before(p);
        // A bare click and not Tap(), which would wait until the played drag is over.
        p.Click(c.first);
        ASSERT_TRUE(p.engine.Events().TapDragging());
        p.Frames(c.after);
        ASSERT_TRUE(p.engine.Events().TapDragging()) << "the first played drag still under way";
        // The first item must not be placed yet, so that finding it placed after the press is the
        // press's doing.
        ASSERT_FALSE(c.firstDone(p));
        const Vec2 at = p.Screen(p.At(c.second));
        p.engine.Input().PointerDown(at);
        // The pointer is still down here, so the press alone has to end the first drag, not the
        // release.
        p.Frames(2);
        EXPECT_FALSE(p.engine.Events().TapDragging());
        EXPECT_TRUE(c.firstDone(p)) << "the first played drag is over at once";
        p.engine.Input().PointerUp(at);
        p.Frames(1);
        // The release completes a tap on the second item, which may play a drag of its own; it is
        // waited out as in Tap(). For the shelf, TotalBuyDress goes from 1 to 2.
        for (int i = 0; i < 600 && p.engine.Events().TapDragging(); ++i) p.Frames(1);
        p.Wait(1);
        EXPECT_TRUE(c.bothDone(p));
    }
}

}  // namespace
}  // namespace fs::game::testing
