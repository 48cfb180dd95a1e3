/*
 * Plays the billing counter from the customer's arrival to the finished store. Open stores the
 * count and total, loads the Beach store and sends GoToBilling; after about two seconds the
 * customer has arrived and the notes lie on the tray. From there the steps depend on one another:
 * paying the last note shows the printer, dropping its sticker on the bag frees the bag, and
 * giving the bag to the customer stores BeachLevel. Tests therefore run the earlier steps first,
 * mostly through Drag, and send the drag messages themselves where an exact position matters. The
 * parameterised suites cover how a total is split into notes and where those notes lie.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "durable_writes.h"
#include "platform/headless/recording_services.h"
#include "platform/storage/preferences.h"
#include "platform/tween/tween.h"
#include "scene_fixture.h"

namespace fs::game::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

/// The billing counter of the beach store, reached as in a visit: the stored count and
/// total, then the store's completion message.
class BillingTest : public SceneTest {
protected:
    // Both preferences are written before the store loads, so the counter finds them whenever it
    // reads them. The optional change edits the scene data before loading; a test that wants to
    // alter the running counter does so after Open and before the notes are laid out.
    void Open(int items, int total, const std::function<void(Json&)>& change = {}) {
        Preferences().SetInt("TotalBuyDress", items);
        Preferences().SetInt("TotalPrice", total);
        LoadStore("Beach", change);
        SendMessage(Obj("Shop"), "GoToBilling");
    }
    /// Opens the counter and waits for the customer to reach it.
    void OpenAndArrive(int total, const std::function<void(Json&)>& change = {}) {
        Open(1, total, change);
        // The walk takes about two seconds: the tray is still empty at 1.9 s and filled by 2.05 s.
        Wait(2.05f);
    }
    SceneObject& Tray() { return Obj("Shop/Billing/Tray"); }
    SceneObject& Machine() { return Obj("Shop/Billing/Machine"); }
    SceneObject& Printer() { return Obj("Shop/Billing/Printer"); }
    SceneObject& Bag() { return Obj("Shop/Billing/Bag"); }
    SceneObject& Sticker() { return Obj("Shop/Billing/Printer/Slot/Sticker"); }
    SceneObject& Hand() { return Obj("Shop/Billing/Hand"); }
    std::string Label(const std::string& path) { return Obj(path).GetComponent<Text>()->text; }

    /// The value of each note on the tray, bottom to top, read back from its picture.
    std::vector<int> Notes() {
        // A note carries no value of its own, so its sprite is looked up in MoneySpr and the same
        // index read from moneyVal. The pictures must differ for this to work: one that appears
        // twice in MoneySpr would add two values for a single note, and an unknown one adds none.
        const Billing& b = Counter();
        std::vector<int> out;
        for (std::size_t i = 0; i < Tray().ChildCount(); ++i) {
            const SpriteRef s = Tray().Child(i).GetComponent<Image>()->sprite;
            for (std::size_t k = 0; k < b.MoneySpr.size(); ++k)
                if (b.MoneySpr[k] == s) out.push_back(b.moneyVal[k]);
        }
        return out;
    }
    // Goes from the last child down to the first, because later notes lie over earlier ones; a
    // note is dragged once those on top of it have been paid.
    void PayEveryNote() {
        for (std::size_t n = Tray().ChildCount(); n > 0; --n) Drag(Tray().Child(n - 1), Machine().Position());
    }
};

TEST_F(BillingTest, LabelsShowTheStoredCountAndTotal) {
    Open(3, 45);
    EXPECT_EQ(Label("Shop/Billing/Items"), "3");
    EXPECT_EQ(Label("Shop/Billing/Total"), "$45");
    EXPECT_EQ(Label("Shop/Billing/Bag/Label/Price"), "$45");
    EXPECT_EQ(Label("Shop/Billing/Printer/Slot/Sticker/Price"), "$45");
}

// The two waits bracket the arrival: nothing on the tray at 1.9 s, everything in place at 2.05 s.
// The total of 12 is split from the largest value down: 20 does not fit, 10 leaves 2, 5 does not
// fit, and two notes of 1 finish it.
TEST_F(BillingTest, TheCustomerWalksToTheCounterBeforeTheCashIsLaidOut) {
    Open(1, 12);
    SceneObject& customer = Obj("Shop/Billing/Customer");
    EXPECT_EQ(customer.Position(), Obj("Shop/Billing/CharStartPos").Position());
    Wait(1.9f);
    EXPECT_EQ(Tray().ChildCount(), 0u);
    Wait(0.15f);
    EXPECT_EQ(customer.Position(), Obj("Shop/Billing/CharStopPos").Position());
    EXPECT_EQ(Notes(), (std::vector<int>{10, 1, 1}));
    EXPECT_TRUE(Hand().ActiveSelf()) << "the hint from the tray to the machine";
    EXPECT_EQ(Tweens::Count(engine, &Hand()), 1);
}

// One way to pay: the counter's note values, the total, and the notes expected on the tray from
// first to last.
struct Layout {
    std::vector<int> values;
    int total;
    std::vector<int> notes;
};

class NoteLayout : public BillingTest, public ::testing::WithParamInterface<Layout> {};

// Replaces the counter's note values before the scene loads, then checks the split, the fan and
// the printer. Values are given in ascending order, while the notes come out largest first.
TEST_P(NoteLayout, LargestNotesFirstAndThePrinterAfterTheLast) {
    const Layout& l = GetParam();
    OpenAndArrive(l.total, [&](Json& s) {
        auto& billing = BillingData(s);
        billing["moneyVal"] = l.values;
        Json pictures = Json::array();
        // The index at the end gives every value a picture of its own, which Notes needs to turn a
        // picture back into a value.
        for (std::size_t i = 0; i < l.values.size(); ++i)
            pictures.push_back("emoji:" + std::string(i % 2 ? "💶" : "💵") + std::to_string(i));
        billing["MoneySpr"] = pictures;
    });
    EXPECT_THAT(Notes(), ElementsAreArray(l.notes));
    EXPECT_EQ(Counter().coinCount, static_cast<int>(l.notes.size()));
    // Fanned left to right in the order laid out, evenly, centred where the pile would be,
    // each note's strip at least a finger wide (52 of 768 pixels is 68 canvas units).
    const Vec3 fan = Counter().fanStep;
    EXPECT_GE(fan.x, 68.0f);
    const std::size_t laid = Tray().ChildCount();
    // The middle is the mean of the notes' own positions, so the loop below checks order and even
    // spacing around it. Five notes sit at -2, -1, 0, 1 and 2 fan steps, two notes at -0.5 and
    // 0.5. With no notes neither loop runs, and nothing is divided by zero.
    Vec3 middle{};
    for (std::size_t i = 0; i < laid; ++i)
        middle = middle + Tray().Child(i).LocalPosition() * (1.0f / static_cast<float>(laid));
    for (std::size_t i = 0; i < laid; ++i) {
        const Vec3 want = middle + fan * (static_cast<float>(i) - static_cast<float>(laid - 1) / 2);
        EXPECT_NEAR(Tray().Child(i).LocalPosition().x, want.x, 1e-3f) << "note " << i + 1;
        EXPECT_NEAR(Tray().Child(i).LocalPosition().y, want.y, 1e-3f) << "note " << i + 1;
        EXPECT_TRUE(Tray().Child(i).ActiveSelf());
        EXPECT_EQ(Tray().Child(i).Name(), "Note " + std::to_string(i + 1));
    }
    // The printer is checked before each drop, so it must still be hidden while even one note is
    // left.
    for (std::size_t n = Tray().ChildCount(); n > 0; --n) {
        EXPECT_FALSE(Printer().ActiveSelf()) << n << " notes left";
        Drag(Tray().Child(n - 1), Machine().Position());
    }
    EXPECT_EQ(Counter().coinCount, 0);
    EXPECT_EQ(Printer().ActiveSelf(), !l.notes.empty()) << "shown after the last note, never without notes";
}

// With all four values, 37 becomes 20, 10, 5, 1, 1. With just 5 and 10 it becomes 10, 10, 10, 5,
// and the 2 left over, which no note can pay, is dropped. A total of 0 lays out nothing, so the
// printer must stay hidden. A total of 40 repeats the largest note.
INSTANTIATE_TEST_SUITE_P(Totals, NoteLayout,
                         ::testing::Values(Layout{{1, 5, 10, 20}, 37, {20, 10, 5, 1, 1}},
                                           Layout{{5, 10}, 37, {10, 10, 10, 5}}, Layout{{1, 5, 10, 20}, 0, {}},
                                           Layout{{1, 5, 10, 20}, 40, {20, 20}}));

// The most notes a visit takes (every store's items bought in the worst way: twelve notes) and
// a few: laid out on the tray, in rows when there are many, none over the customer beside it.
class NoteRows : public BillingTest, public ::testing::WithParamInterface<int> {
protected:
    struct Box {
        float l, b, r, t;
    };
    // Gives the rectangle an object covers in the world. Its position is the pivot point, so the
    // pivot's share of the size lies to the left and below, the rest to the right and above: a
    // width of 2 with pivot 0.5 at x = 1 spans 0 to 2. The object needs a RectTransform, and
    // rotation is not taken into account.
    Box Seen(const SceneObject& o) {
        const auto* rect = o.GetComponent<RectTransform>();
        const Vec3 at = o.Position(), s = o.LossyScale();
        const float w = rect->sizeDelta.x * s.x, h = rect->sizeDelta.y * s.y;
        return {at.x - rect->pivot.x * w, at.y - rect->pivot.y * h, at.x + (1 - rect->pivot.x) * w,
                at.y + (1 - rect->pivot.y) * h};
    }
};

TEST_P(NoteRows, EveryNoteLiesOnTheTrayClearOfTheCustomer) {
    OpenAndArrive(GetParam());
    const Box tray = Seen(Tray()), her = Seen(Obj("Shop/Billing/Customer/Zone"));
    ASSERT_GT(Tray().ChildCount(), 0u);
    for (std::size_t i = 0; i < Tray().ChildCount(); ++i) {
        const Box n = Seen(Tray().Child(i));
        SCOPED_TRACE("note " + std::to_string(i + 1) + " of " + std::to_string(Tray().ChildCount()));
        EXPECT_GE(n.l, tray.l);
        EXPECT_LE(n.r, tray.r);
        EXPECT_GE(n.b, tray.b);
        EXPECT_LE(n.t, tray.t);
        // Two boxes are apart when one lies wholly beyond a side of the other; touching edges
        // count as apart.
        EXPECT_TRUE(n.l >= her.r || n.r <= her.l || n.b >= her.t || n.t <= her.b) << "over the customer";
        // Each note shows a finger's width of itself (52 of 768 pixels: 0.68 world units) that
        // no later note covers: a child can take any of them.
        for (std::size_t j = i + 1; j < Tray().ChildCount(); ++j) {
            // Compares the note with one later note at a time. It is enough that the earlier one
            // sticks out by 0.68 to the right or left, or by 0.6 above or below.
            const Box m = Seen(Tray().Child(j));
            const bool strip = n.r - m.r >= 0.68f || m.l - n.l >= 0.68f || n.t - m.t >= 0.6f || m.b - n.b >= 0.6f;
            EXPECT_TRUE(strip) << "note " << j + 1 << " covers it";
        }
    }
}

// The totals give 1, 2, 8, 10, 11, 12 and 12 notes. For example, 158 is seven notes of 20, then
// 10, 5 and three of 1, while 149 reaches twelve with seven of 20, one of 5 and four of 1.
INSTANTIATE_TEST_SUITE_P(Totals, NoteRows, ::testing::Values(1, 25, 78, 109, 138, 149, 158));

// Both distances are picked to lie between this scene's radius and the usual one: 1.5 is a miss
// for a machine radius of 1 but inside 3, and 0.8 is a miss for a bag radius of 0.5 but inside 2.
// A radius fixed in the code would therefore fail here.
TEST_F(BillingTest, TheDropRadiiAreTheScenesOwn) {
    OpenAndArrive(2 * 20, [](Json& s) {
        BillingData(s)["MachineRadius"] = 1.0;
        BillingData(s)["BagRadius"] = 0.5;
    });
    Machine().SetPosition({0, 0, 0});
    Drag(Tray().Child(Tray().ChildCount() - 1), Vec3{0, 1.5f, 0});
    EXPECT_EQ(Counter().coinCount, 2) << "3 units would pay it; this counter's machine takes 1";
    PayEveryNote();
    Drag(Sticker(), Bag().Position() + Vec3{0, 0.8f, 0});
    EXPECT_TRUE(Sticker().ActiveSelf()) << "2 units would take it; this bag takes half a unit";
}

// The distance is measured in all three axes and must be strictly below 3. An offset of (2, 2, 2)
// is 3.46 away and misses although x and y alone give 2.83; (1.5, 1.5, 1.5) is 2.6 away and pays;
// exactly 3 misses.
TEST_F(BillingTest, ANoteIsPaidOnlyCloserThanThreeUnitsCountingDepth) {
    struct Case {
        Vec3 offset;  // from the machine
        bool paid;
    };
    const Case cases[] = {
        {{3, 0, 0}, false},    {{0, 0, 3}, false},   {{2, 2, 2}, false},
        {{2.99f, 0, 0}, true}, {{0, 0, 2.9f}, true}, {{1.5f, 1.5f, 1.5f}, true},
    };
    // A total of 120 gives six notes of 20, one for each case. Paid notes become inactive but keep
    // their place among the tray's children, so index i still finds the note meant for case i.
    OpenAndArrive(6 * 20);
    Machine().SetPosition({0, 0, 0});
    SceneObject& panel = Obj("Shop/Billing");
    int left = 6;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SceneObject& note = Tray().Child(i);
        const Vec3 home = note.Position();
        // The drag messages are sent directly so that the note can be put at an exact offset,
        // depth included, between the start of the drag and the drop.
        SendMessage(panel, "cashBeginDrag", Ref<SceneObject>(&note));
        note.SetPosition(cases[i].offset);
        SendMessage(panel, "DropCash");
        left -= cases[i].paid;
        EXPECT_EQ(note.ActiveSelf(), !cases[i].paid) << "case " << i;
        if (!cases[i].paid) {
            EXPECT_EQ(note.Position(), home) << "back where its drag began, case " << i;
        }
        EXPECT_EQ(Counter().coinCount, left);
    }
}

// A total of 5 is a single note, and 4 units is outside the machine's reach of 3. The three-second
// wait shows that the hint does not come back with time; it takes a successful drop, after which
// it already points to the next step.
TEST_F(BillingTest, AMissLeavesTheHintHiddenUntilTheNextSuccess) {
    OpenAndArrive(5);
    SceneObject& note = Tray().Child(0);
    Drag(note, Machine().Position() + Vec3{0, 4, 0});
    EXPECT_TRUE(note.ActiveSelf());
    EXPECT_FALSE(Hand().ActiveSelf());
    EXPECT_EQ(Tweens::Count(engine, &Hand()), 0);
    Wait(3);
    EXPECT_FALSE(Hand().ActiveSelf());
    Drag(note, Machine().Position());
    EXPECT_TRUE(Printer().ActiveSelf());
    EXPECT_TRUE(Hand().ActiveSelf()) << "from the printer to the bag now";
    EXPECT_EQ(Hand().Position(), Obj("Shop/Billing/HandMove").Position());
}

// At the start of its drag the sticker leaves the slot for the printer. A miss at exactly 2 units
// must put it back under the slot at its old world position, compared with a tolerance since
// changing the parent recomputes the coordinates. At 1.9 units it lands, which shows the bag's
// label and lets the bag take the pointer.
TEST_F(BillingTest, TheStickerAtExactlyTwoUnitsGoesBackUnderThePrinter) {
    OpenAndArrive(1);
    PayEveryNote();
    ASSERT_TRUE(Printer().ActiveSelf());
    SceneObject& panel = Obj("Shop/Billing");
    SceneObject& slot = Obj("Shop/Billing/Printer/Slot");
    SceneObject& sticker = Sticker();
    SceneObject& bag = Bag();
    const Vec3 home = sticker.Position();
    EXPECT_FALSE(bag.GetComponent<CanvasGroup>()->blocksRaycasts) << "the bag waits for the sticker";

    SendMessage(panel, "beginDragSticker");
    EXPECT_EQ(sticker.Parent(), &Printer());
    EXPECT_FALSE(sticker.GetComponent<Animator>()->enabled);
    sticker.SetPosition(bag.Position() + Vec3{0, 2, 0});
    SendMessage(panel, "endDragSticker");
    EXPECT_EQ(sticker.Parent(), &slot);
    EXPECT_NEAR(sticker.Position().x, home.x, 1e-5f);
    EXPECT_NEAR(sticker.Position().y, home.y, 1e-5f);
    EXPECT_FALSE(Obj("Shop/Billing/Bag/Label").ActiveSelf());

    Drag(sticker, bag.Position() + Vec3{0, 1.9f, 0});
    EXPECT_FALSE(sticker.ActiveSelf());
    EXPECT_TRUE(Obj("Shop/Billing/Bag/Label").ActiveSelf());
    EXPECT_TRUE(bag.GetComponent<CanvasGroup>()->blocksRaycasts) << "the bag can be dragged now";
    EXPECT_EQ(Hand().Position(), bag.Position()) << "the hint from the bag to the customer";
}

// BeachLevel must not exist after the missed drop, since the key is what marks the store as
// finished. The bag is held by reference because its drag moves it under the printer, where its
// first path no longer finds it. The last wait covers the customer's walk out.
TEST_F(BillingTest, TheBagHandedOverFinishesTheStore) {
    OpenAndArrive(1);
    PayEveryNote();
    SceneObject& bag = Bag();
    Drag(Sticker(), bag.Position());
    SceneObject& customer = Obj("Shop/Billing/Customer");
    const Vec3 home = bag.Position();

    Drag(bag, customer.Position() + Vec3{2.5f, 0, 0});
    EXPECT_TRUE(bag.ActiveSelf()) << "too far: back where it was";
    EXPECT_EQ(bag.Parent(), &Printer()) << "and it stays under the printer";
    EXPECT_NEAR(bag.Position().x, home.x, 1e-5f);
    EXPECT_FALSE(Obj("Shop/Billing/NextBtn").ActiveSelf());
    EXPECT_FALSE(Preferences().HasKey("BeachLevel"));

    Drag(bag, customer.Position());
    EXPECT_FALSE(bag.ActiveSelf());
    EXPECT_TRUE(Obj("Shop/Billing/Final").ActiveSelf());
    EXPECT_TRUE(Obj("Shop/Billing/NextBtn").ActiveSelf());
    EXPECT_EQ(Preferences().GetInt("BeachLevel"), 1);
    Wait(2.05f);
    EXPECT_EQ(customer.Position(), Obj("Shop/Billing/CharEndPos").Position());
}

TEST_F(BillingTest, TheBagLetGoOnTheCustomersDrawnFaceCountsAndSheSmiles) {
    OpenAndArrive(1);
    PayEveryNote();
    Drag(Sticker(), Bag().Position());
    SceneObject& customer = Obj("Shop/Billing/Customer");
    SceneObject& mood = Obj("Shop/Billing/Customer/Mood");
    EXPECT_EQ(mood.GetComponent<Image>()->sprite->source, "sprites/model/features.png");
    // Her face is the upper part of her picture, near its top edge.
    const float top = customer.GetComponent<RectTransform>()->sizeDelta.y / 2 * customer.LossyScale().y;
    SceneObject& bag = Bag();
    // The offset is 80 percent of the way from her middle to her top edge, so this drop counts by
    // her picture and not by closeness to her centre.
    Drag(bag, customer.Position() + Vec3{0, top * 0.8f, 0});
    EXPECT_FALSE(bag.ActiveSelf()) << "handed over";
    EXPECT_EQ(Preferences().GetInt("BeachLevel"), 1);
    EXPECT_EQ(mood.GetComponent<Image>()->sprite->source, "sprites/model/cheer.png");
}

// The half diagonal is the distance from the middle to a corner. If it is below the radius, a drop
// anywhere on the picture counts; a target 4 by 4 units has corners 2.83 away, inside 3. One scale
// serves both axes, so the targets must be scaled evenly.
TEST_F(BillingTest, EveryTargetsPictureLiesWithinItsDropRadius) {
    Open(1, 1);
    const std::pair<const char*, float> targets[] = {{"Shop/Billing/Machine", 3.0f}, {"Shop/Billing/Bag", 2.0f}};
    for (const auto& [path, radius] : targets) {
        const SceneObject& o = Obj(path);
        const Vec2 half = o.GetComponent<RectTransform>()->sizeDelta * 0.5f * o.LossyScale().x;
        EXPECT_LT(std::hypot(half.x, half.y), radius) << path << ": its corners must count";
    }
}

// The customer is a whole person, taller than a drop radius: the bag let go anywhere on her
// picture is hers, from her hair to her shoes and out to her hands; just beside it, a miss.
TEST_F(BillingTest, TheBagLandsAnywhereOnTheCustomersPictureAndNotBesideIt) {
    const struct {
        const char* where;
        float fx, fy;  // of her picture's half width and half height from its middle
        bool lands;
    } cases[] = {{"her hair", 0, 0.92f, true},          {"her shoes", 0.1f, -0.92f, true},
                 {"her right hand", 0.6f, -0.1f, true}, {"her left hand", -0.6f, -0.1f, true},
                 {"above her", 0, 1.08f, false},        {"beside her", 1.1f, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Without this, the BeachLevel key stored by an earlier landing would still be there when
        // a later case expects a miss to leave none.
        Preferences().DeleteAll();  // no store finished before
        OpenAndArrive(1);
        PayEveryNote();
        SceneObject& bag = Bag();  // (the drag takes it under the printer)
        Drag(Sticker(), bag.Position());
        SceneObject& customer = Obj("Shop/Billing/Customer");
        const Vec2 half = customer.GetComponent<RectTransform>()->sizeDelta * 0.5f * customer.LossyScale().x;
        ASSERT_GT(half.y, 2.0f) << "taller than the radius that held her picture before";
        // The offsets are shares of her half size, where 1 is the edge of her picture: 0.92 is
        // just inside it, 1.08 and 1.1 just outside.
        Drag(bag, customer.Position() + Vec3{c.fx * half.x, c.fy * half.y, 0});
        EXPECT_EQ(!bag.ActiveSelf(), c.lands);
        EXPECT_EQ(Preferences().HasKey("BeachLevel"), c.lands);
    }
}

TEST_F(BillingTest, EveryMissedDropPlaysTheMissCue) {
    OpenAndArrive(6);  // notes of 5 and 1
    // This is a reference to the recorder's own list, so misses counts afresh at each call and the
    // expected number runs on through the whole visit.
    const auto& played = Recorded(engine).played;
    const auto misses = [&] { return std::count(played.begin(), played.end(), "Miss"); };
    SceneObject& note = Tray().Child(Tray().ChildCount() - 1);
    Drag(note, Machine().Position() + Vec3{3.5f, 0, 0});
    EXPECT_EQ(misses(), 1) << "a note";
    PayEveryNote();
    EXPECT_EQ(misses(), 1) << "paid notes are no misses";
    Drag(Sticker(), Bag().Position() + Vec3{0, 2.5f, 0});
    EXPECT_EQ(misses(), 2) << "the sticker";
    Drag(Sticker(), Bag().Position());
    Drag(Bag(), Obj("Shop/Billing/Customer").Position() + Vec3{3, 0, 0});
    EXPECT_EQ(misses(), 3) << "the bag";
}

// A total of 36 lays out one note of each value, largest first, so each note must be strictly
// narrower than the one before. The huge starting width lets the first note pass.
TEST_F(BillingTest, TheNotesAreAllDollarNotesLargerByValue) {
    OpenAndArrive(36);  // 20, 10, 5, 1
    ASSERT_EQ(Notes(), (std::vector<int>{20, 10, 5, 1}));
    float lastWidth = 1e9f;
    for (std::size_t i = 0; i < Tray().ChildCount(); ++i) {
        const Sprite& s = *Tray().Child(i).GetComponent<Image>()->sprite;
        EXPECT_EQ(s.source, "💵") << "one currency";
        EXPECT_LT(s.width, lastWidth) << "a smaller value, a smaller note";
        lastWidth = s.width;
    }
}

TEST_F(BillingTest, TheFinishedStoreIsWrittenDurably) {
    // Installed before Open writes the visit's first preference. The key must not be durable while
    // the bag still waits, and must be as soon as it has been handed over.
    DurableWrites& writes = DurableWrites::Install();
    OpenAndArrive(1);
    PayEveryNote();
    Drag(Sticker(), Bag().Position());
    EXPECT_FALSE(writes.Durable("BeachLevel"));
    Drag(Bag(), Obj("Shop/Billing/Customer").Position());
    EXPECT_EQ(Preferences().GetInt("BeachLevel"), 1);
    EXPECT_TRUE(writes.Durable("BeachLevel")) << "a power cut must not take the finished store back";
}

// Each entry changes one thing in good scene data and names the message expected for it. The
// changes are kept narrow so that one rule breaks at a time: the worthless note, for instance,
// still leaves four values for the four pictures.
TEST_F(BillingTest, TheLoaderRefusesCounterDataThatBreaksItsGuarantees) {
    ExpectOneProblemEach({
        {"a note worth nothing",
         [](Json& s) {
             BillingData(s)["moneyVal"] = {0, 5, 10, 20};
         },
         "moneyVal entry 0 is below 1"},
        {"a picture missing",
         [](Json& s) {
             BillingData(s)["MoneySpr"] = {"emoji:💴", "emoji:💶", "emoji:💷"};
         },
         "moneyVal has 4 entries and MoneySpr 3"},
        {"no level key", [](Json& s) { BillingData(s)["LevelName"] = ""; }, "LevelName is empty"},
        {"a note already counted", [](Json& s) { BillingData(s)["coinCount"] = 2; }, "coinCount must start at 0"},
        {"no machine radius", [](Json& s) { BillingData(s)["MachineRadius"] = 0; }, "MachineRadius is not above 0"},
        {"a bag radius below 0", [](Json& s) { BillingData(s)["BagRadius"] = -2; }, "BagRadius is not above 0"},
        {"the printer shown",
         [](Json& s) {
             s["objects"][1]["overrides"]["Billing/Printer"] = {{"active", true}};
         },
         "the printer must start hidden"},
    });
}

TEST_F(BillingTest, ANoteWorthNothingAtRunTimeIsLoggedInsteadOfHanging) {
    // Open is used without the wait, so the value can be replaced after the loader has checked the
    // data and before the notes are laid out. Taking 0 from the remaining total would never bring
    // it down, so the counter has to refuse the whole layout: one log line and an empty tray, even
    // though notes of 1 could pay the 7.
    Open(1, 7);
    Counter().moneyVal = {1, 0, 10, 20};
    DebugLog::Clear();
    Wait(2.05f);
    EXPECT_THAT(DebugLog::Lines(), ::testing::ElementsAre(HasSubstr("OnComplete skipped: moneyVal entry 1 is 0")));
    EXPECT_EQ(Tray().ChildCount(), 0u) << "no note made";
}

}  // namespace
}  // namespace fs::game::testing
