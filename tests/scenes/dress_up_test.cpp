// The dress-up scenes played through the pointer: categories, paging, drops on the model,
// the done button, the lock-check scheduling, and what bad scene data does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_play.h"
#include "scenes/registration.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

/// Thumbnail k is Sized(100 + k wide); model picture k is 300 + k wide.
float ThumbWidth(int k) { return 100.0f + static_cast<float>(k); }
// Sizes serve as identities: a part that shows a picture 304 wide wears item 4. Thumbnails start
// at 100 and pictures at 300, so with the 90 items used at most here the two ranges do not meet.
float PictureWidth(int k) { return 300.0f + static_cast<float>(k); }
/// The model parts' own picture before they are dressed.
constexpr float kBare = 100;

// Describes a dress-up scene by what the tests vary; DressUpSceneData turns it into JSON. Category
// k owns the items from firsts[k] on, limits[k] of them, so the defaults cover 0 to 3, 4 to 9, 10
// to 19 and 20 to 27. The sub-groups start at 30, 40 and 50. Tests fill it with designated
// initialisers, which must follow the order of the fields, so moving a field breaks them.
struct DressUpData {
    std::string type = "DressUp";
    int slots = 4;
    int slots1 = 4;
    std::vector<int> firsts{0, 4, 10, 20};  // SpriteNosArr
    std::vector<int> limits{4, 6, 10, 8};   // ContentLimitArr
    std::vector<int> firsts1{30, 40, 50};   // SpriteNosArr1
    std::vector<int> checks{0, 0, 0, 0};    // ModelCheckArr
    int parts = -1;                         // model parts (default: one per check)
    std::vector<std::string> slotNames;     // names of the first panel's slots (default "0", "1", …)
    bool partsHidden = false;
    bool rewards = true;
    int pictures = 60;
    int extraButton = -1;  // a category button passing this number
    bool body = false;     // a body with two parts: items 4 and 6 dress the head, 5 (a pair) the feet
};

// The body of DressUpData::body, in world units (the model stands at the origin, scale 1).
constexpr Vec3 kHead{-2, 2, 0}, kFeet{-2, -1.5f, 0};
/// Where item k is worn: its picture's middle and size on the model.
Vec3 WornAt(int k) { return {10.0f + static_cast<float>(k), 20.0f + static_cast<float>(k), 0}; }
// Place and size grow with the item's number, so a part's position or size tells which item it
// wears: item 4 sits at (14, 24) and measures 34 by 44.
Vec2 WornSize(int k) { return {30.0f + static_cast<float>(k), 40.0f + static_cast<float>(k)}; }

std::string Part(int k) { return "Model/Part" + std::to_string(k); }

// Builds the scene in four objects: Game with the behaviour under test, Model with the parts,
// Stars with the particles, and Canvas with buttons and panels. The behaviour finds the rest by
// path, so a node renamed here must be renamed in the matching reference below too.
Json DressUpSceneData(const DressUpData& d) {
    Json canvas = Json::array();
    for (std::size_t k = 0; k < d.firsts.size(); ++k)
        canvas.push_back(ButtonNode("Cat" + std::to_string(k), {-850.0f + 110.0f * k, 450}, "/Game", "PropsClickFun",
                                    static_cast<int>(k)));
    // A button whose number may lie past the category lists, so that a test can press a category
    // that does not exist.
    if (d.extraButton >= 0)
        canvas.push_back(
            ButtonNode("Cat" + std::to_string(d.extraButton), {-850, 220}, "/Game", "PropsClickFun", d.extraButton));
    for (std::size_t k = 0; k < d.limits.size(); ++k)
        canvas.push_back(ButtonNode("First" + std::to_string(k), {-850.0f + 110.0f * k, 340}, "/Game", "FirstBtnClick",
                                    static_cast<int>(k)));
    canvas.push_back(Node("NewPanel1", {600, 450}, {Rect(100, 60), Picture("🎀", false)}));
    canvas.push_back(Node("NewPanel2", {750, 450}, {Rect(100, 60), Picture("🎀", false)}));

    // Makes one panel of slots with its two arrows. The panel's name decides the handlers: Panel2
    // gets the plain names and the other panel those ending in 1. Names missing from the list fall
    // back to the slot's index.
    auto panel = [&](const std::string& name, float y, int slots, const std::vector<std::string>& names) {
        Json children = Json::array();
        for (int i = 0; i < slots; ++i) {
            const std::string slotName = i < static_cast<int>(names.size()) ? names[i] : std::to_string(i);
            children.push_back(
                Node("Slot" + std::to_string(i), {-600.0f + 160.0f * i, 0},
                     {Rect(100, 100), Picture("👗"), DragEvents("/Game", "OnBeginDrag", "OnDrag", "OnEndDrag")}));
            // The slot's name is data: the behaviour reads the item's number from it when a drag
            // begins, and paging renames the slots.
            children.back()["name"] = slotName;
        }
        // The arrows follow the slots, so child i of a panel is slot i. Widths and PanelNames rely
        // on that order.
        children.push_back(
            ButtonNode("Down", {700, -60}, "/Game", name == "Panel2" ? "DownArrowClickFun" : "DownArrowClickFun1"));
        children.push_back(
            ButtonNode("Up", {700, 60}, "/Game", name == "Panel2" ? "UpArrowClickFun" : "UpArrowClickFun1"));
        return Node(name, {0, y}, Json::array(), children);
    };
    Json p2 = panel("Panel2", -350, d.slots, d.slotNames);
    Json p4 = panel("Panel4", -100, d.slots1, {});
    // The second panel and its chooser start hidden and come up through the First and Sub buttons.
    p4["active"] = false;
    Json chooser = Node("Panel3", {0, 200}, Json::array(), Json::array());
    for (std::size_t m = 0; m < d.firsts1.size(); ++m)
        chooser["children"].push_back(ButtonNode("Sub" + std::to_string(m), {-300.0f + 120.0f * m, 0}, "/Game",
                                                 "PropsClickFun1", static_cast<int>(m)));
    chooser["active"] = false;
    canvas.push_back(p2);
    canvas.push_back(chooser);
    canvas.push_back(p4);
    Json done = ButtonNode("Done", {850, -450}, "/Game", "OnDrag");
    // Hidden at first, so that a test can see the drop that brings the button up.
    done["active"] = false;
    canvas.push_back(done);
    Json canvasNode = Node("Canvas", {}, Json::array(), canvas);
    // A hundred canvas units make one world unit: slots are 1 unit wide and 1.6 apart, and Panel2
    // lies at y = -3.5.
    canvasNode["scale"] = 0.01;

    // Model parts at world positions (the model sits outside the canvas, at scale 1).
    const std::size_t partCount = d.parts < 0 ? d.checks.size() : static_cast<std::size_t>(d.parts);
    Json parts = Json::array();
    // Parts stand in rows of three, 2.5 units apart, which is more than the 2 units within which a
    // drop counts; a drop on the middle of one part is out of reach of its neighbours. Part 4 is
    // in column 1 of row 1, at (5.5, 1).
    for (std::size_t k = 0; k < partCount; ++k) {
        parts.push_back(
            Node("Part" + std::to_string(k), {3.0f + 2.5f * (k % 3), 3.5f - 2.5f * (k / 3)}, {Picture("🧍", false)}));
        if (d.partsHidden) parts.back()["active"] = false;
    }

    // The slot names in the scene file carry the slot's number; the first panel's slots are
    // whatever the data says, so a test can break them.
    auto refs = [](const std::string& panelPath, int n, const std::vector<std::string>& names) {
        // Repeats the naming rule of the panel builder, so that the references match the slots it
        // made even when a test gives a slot an odd name.
        Json list = Json::array();
        for (int i = 0; i < n; ++i)
            list.push_back(panelPath + "/" + (i < static_cast<int>(names.size()) ? names[i] : std::to_string(i)));
        return list;
    };
    Json thumbs = Json::array(), pictures = Json::array();
    // Thumbnails and model pictures share one numbering and must be equally long: item k uses
    // entry k of both.
    for (int k = 0; k < d.pictures; ++k) {
        thumbs.push_back(Sized("👗", ThumbWidth(k), 90));
        pictures.push_back(Sized("👚", PictureWidth(k), 300));
    }
    Json partRefs = Json::array();
    for (std::size_t k = 0; k < partCount; ++k) partRefs.push_back("/" + Part(static_cast<int>(k)));
    if (d.body) {
        auto glow = [](const std::string& name, Vec3 at, float w, float h) {
            Json o = Node(name, at, {Rect(w, h), Picture("🟨", false)});
            o["active"] = false;
            return o;
        };
        // Head and Feet start hidden and are shown as a glow while an item for them is dragged.
        // Figure stands for her whole body, x from -3 to -1 and y from -2.25 to 2.75, and contains
        // both, so a drop on the wrong part is still a drop on her.
        parts.push_back(glow("Head", kHead, 1.6f, 1.0f));
        parts.push_back(glow("Feet", kFeet, 0.5f, 0.3f));  // smaller than a fingertip
        parts.push_back(Node("Figure", {-2, 0.25f, 0}, {Rect(2, 5)}));
        Json pair = Node("Pair1", {}, {Picture("🧦", false)});
        // The negative x scale mirrors the copy, as the second of a pair needs.
        pair["scale"] = {-1, 1, 1};
        pair["active"] = false;
        parts.push_back(pair);
    }

    Json game = {{"type", d.type},
                 {"panel2", "Canvas/Panel2"},
                 {"DownArrowBtn", "Canvas/Panel2/Down"},
                 {"UpArrowBtn", "Canvas/Panel2/Up"},
                 {"StarPart", "/Stars"},
                 {"DoneBtn", "Canvas/Done"},
                 {"Panel3", "Canvas/Panel3"},
                 {"panel4", "Canvas/Panel4"},
                 {"DownArrowBtn1", "Canvas/Panel4/Down"},
                 {"UpArrowBtn1", "Canvas/Panel4/Up"},
                 {"ContentArr", refs("Canvas/Panel2", d.slots, d.slotNames)},
                 {"MainPartArr", partRefs},
                 {"ContentArr1", refs("Canvas/Panel4", d.slots1, {})},
                 {"ContentSpr", thumbs},
                 {"MainModelSpr", pictures},
                 {"SpriteNosArr", d.firsts},
                 {"ContentLimitArr", d.limits},
                 {"ModelCheckArr", d.checks},
                 {"SpriteNosArr1", d.firsts1},
                 {"isRewardAvailable", d.rewards},
                 {"LevelName", "Test"}};
    if (d.body) {
        Json part = Json::array(), at = Json::array(), size = Json::array(), pair = Json::array();
        // One entry per item in each list. Items 4 and 6 belong to entry 0 of BodyPartArr, the
        // head, and item 5 to entry 1, the feet; -1 means that no body part is dressed. Item 5
        // alone is a pair.
        for (int k = 0; k < d.pictures; ++k) {
            part.push_back(k == 4 || k == 6 ? 0 : k == 5 ? 1 : -1);
            at.push_back({WornAt(k).x, WornAt(k).y});
            size.push_back({WornSize(k).x, WornSize(k).y});
            pair.push_back(k == 5 ? 1 : 0);
        }
        game["BodyPartArr"] = {"/Model/Head", "/Model/Feet"};
        game["ItemPartArr"] = part;
        game["ItemPosArr"] = at;
        game["ItemSizeArr"] = size;
        game["ItemPairArr"] = pair;
        // Indexed by category: category 0 has no mirrored copy and category 1, the one the body
        // tests open, has Pair1.
        game["MainPairArr"] = {nullptr, "/Model/Pair1"};
        game["BodyHit"] = "/Model/Figure";
        game["MissSnd"] = 3;
    }
    // The Christmas behaviour has no such fields, so the two references are written for the
    // ordinary type alone, although the canvas holds the nodes in both.
    if (d.type == "DressUp") {
        game["NewPanel1"] = "Canvas/NewPanel1";
        game["NewPanel2"] = "Canvas/NewPanel2";
    }
    return SceneOf({Node("Game", {}, {game}), Node("Model", {}, Json::array(), parts),
                    Node("Stars", {}, {{{"type", "ParticleSystem"}}}), canvasNode});
}

class DressUpPlay : public ScenePlay {
protected:
    // Both scene types are reached as DressUpScene, so the checks on CountVal and ModelCheckArr
    // serve them alike.
    DressUpScene& Game() { return Get<DressUpScene>("Game"); }
    // Reads the slots by position and not by name, since a page change gives them new names.
    std::vector<float> Widths(const std::string& panel, int n) {
        std::vector<float> out;
        SceneObject& p = Object(panel);
        for (int i = 0; i < n; ++i)
            out.push_back(p.Child(static_cast<std::size_t>(i)).GetComponent<RectTransform>()->sizeDelta.x);
        return out;
    }
    std::vector<std::string> PanelNames(const std::string& panel, int n) {
        std::vector<std::string> out;
        SceneObject& p = Object(panel);
        for (int i = 0; i < n; ++i) out.push_back(p.Child(static_cast<std::size_t>(i)).Name());
        return out;
    }
    /// Drags the slot now named `name` in `panel` and lets go of it at `at`.
    void DropAt(const std::string& panel, const std::string& name, Vec3 at) { Drag(panel + "/" + name, at); }
    // Identifies the picture a part wears: kBare means undressed, 300 + k means item k, and 0
    // means no sprite at all.
    float PartWidth(int k) {
        const auto& sprite = Get<Image>(Part(k)).sprite;
        return sprite ? sprite->width : 0;
    }
};

std::vector<std::string> Numbers(std::initializer_list<int> ns) {
    std::vector<std::string> out;
    for (int n : ns) out.push_back(std::to_string(n));
    return out;
}

// ---- Opening a category ------------------------------------------------------------------------

TEST_F(DressUpPlay, CategoryZeroOfTheOrdinarySceneIsSquareEverythingElseTakesItsPicturesSize) {
    struct Case {
        const char* type;
        int slots, category;
        bool square;
    } cases[] = {
        {"DressUp", 4, 0, true}, {"DressUp", 4, 1, false}, {"XmasDressup", 6, 0, false}, {"XmasDressup", 6, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " category " + std::to_string(c.category));
        Engine fresh;  // each case in a scene of its own
        // Limits above the slot counts leave every category tried here with a second page.
        // Categories start ten apart, so a slot's number also tells which category was opened.
        DressUpData d{.type = c.type, .slots = c.slots, .limits = {8, 8, 10, 8}};
        d.checks.assign(6, 0);
        d.firsts = {0, 10, 20, 30};
        d.firsts1 = {40};
        Load(DressUpSceneData(d));
        Click("Canvas/Cat" + std::to_string(c.category));
        const int first = d.firsts[static_cast<std::size_t>(c.category)];
        for (int i = 0; i < c.slots; ++i) {
            EXPECT_EQ(PanelNames("Canvas/Panel2", c.slots)[static_cast<std::size_t>(i)], std::to_string(first + i));
            const Vec2 size = Get<RectTransform>("Canvas/Panel2/" + std::to_string(first + i)).sizeDelta;
            EXPECT_EQ(size.x, c.square ? 100.0f : ThumbWidth(first + i));
            // The height tells the two rules apart where the width cannot: thumbnail 0 is 100 wide
            // by itself, the same as a square slot, but 90 high.
            EXPECT_EQ(size.y, c.square ? 100.0f : 90.0f);
        }
        // CountVal is the offset of the page's last slot, counted from 0 within the category: 3
        // after opening a page of four slots, 5 after one of six.
        EXPECT_EQ(Game().CountVal, c.slots - 1);
        EXPECT_TRUE(Active("Canvas/Panel2"));
        EXPECT_FALSE(Active("Canvas/Panel2/Up"));
        EXPECT_EQ(Plays("btnClickSrc"), 1);
        if (std::string(c.type) == "DressUp") {
            EXPECT_FALSE(Active("Canvas/NewPanel1") || Active("Canvas/NewPanel2"));
        }
    }
}

// Categories 4 and 5 hold six items for six slots, so the first page already shows them all. The
// others hold eight and need the arrow for the last two.
TEST_F(DressUpPlay, ChristmasCategoriesFourAndFiveOpenWithoutADownArrow) {
    DressUpData d{.type = "XmasDressup",
                  .slots = 6,
                  .firsts = {0, 8, 16, 24, 32, 38},
                  .limits = {8, 8, 8, 8, 6, 6},
                  .firsts1 = {44}};
    d.checks.assign(6, 0);
    Load(DressUpSceneData(d));
    for (int k = 0; k < 6; ++k) {
        Click("Canvas/Cat" + std::to_string(k));
        EXPECT_EQ(Active("Canvas/Panel2/Down"), k != 4 && k != 5) << "category " << k;
    }
}

// ---- Paging ------------------------------------------------------------------------------------

struct PageStep {
    const char* press;               // "open", "down" or "up"
    std::vector<std::string> names;  // the slots' names afterwards
    std::vector<float> widths;       // and their widths
    bool down, up;                   // the arrows afterwards
    int count;                       // CountVal afterwards
};

// A page down adds the slot count to CountVal even when fewer items are left. In the category of
// six, the second page has just 8 and 9: the first two slots take them, the other two keep 6 and 7
// from the page before, and CountVal becomes 7 although the last item's offset is 5. Paging up
// must undo this exactly, which is why each sequence goes back to its first page.
TEST_F(DressUpPlay, PagesStepBySlotCountAndTheCounterRunsPastTheEnd) {
    struct Case {
        const char* name;
        DressUpData data;
        int category;
        std::vector<PageStep> steps;
    };
    // Ordinary scene, category 1: numbers 4..9 (a limit of 6). Category 2: 10..19.
    // Christmas scene, six slots, category 1: numbers 8..15 (a limit of 8); its down arrow
    // leaves the slots' sizes alone.
    const auto w = [](std::initializer_list<int> ks) {
        // Expected widths are written as item numbers, so a slot that keeps an old item's size
        // stands out next to the names.
        std::vector<float> out;
        for (int k : ks) out.push_back(ThumbWidth(k));
        return out;
    };
    Case cases[] = {
        {"ordinary, a category of 6",
         DressUpData{},
         1,
         {{"open", Numbers({4, 5, 6, 7}), w({4, 5, 6, 7}), true, false, 3},
          {"down", Numbers({8, 9, 6, 7}), w({8, 9, 6, 7}), false, true, 7},
          {"up", Numbers({4, 5, 6, 7}), w({4, 5, 6, 7}), true, false, 3}}},
        {"ordinary, a category of 10",
         DressUpData{},
         2,
         {{"open", Numbers({10, 11, 12, 13}), w({10, 11, 12, 13}), true, false, 3},
          {"down", Numbers({14, 15, 16, 17}), w({14, 15, 16, 17}), true, true, 7},
          {"down", Numbers({18, 19, 16, 17}), w({18, 19, 16, 17}), false, true, 11},
          {"up", Numbers({14, 15, 16, 17}), w({14, 15, 16, 17}), true, true, 7},
          {"up", Numbers({10, 11, 12, 13}), w({10, 11, 12, 13}), true, false, 3}}},
        {"Christmas, a category of 8",
         DressUpData{.type = "XmasDressup",
                     .slots = 6,
                     .firsts = {0, 8, 16, 24, 32, 38},
                     .limits = {8, 8, 8, 8, 6, 6},
                     .firsts1 = {44},
                     .checks = {0, 0, 0, 0, 0, 0}},
         1,
         {{"open", Numbers({8, 9, 10, 11, 12, 13}), w({8, 9, 10, 11, 12, 13}), true, false, 5},
          {"down", Numbers({14, 15, 10, 11, 12, 13}), w({8, 9, 10, 11, 12, 13}), false, true, 11},
          {"up", Numbers({8, 9, 10, 11, 12, 13}), w({8, 9, 10, 11, 12, 13}), true, false, 5}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        Load(DressUpSceneData(c.data));
        for (const auto& step : c.steps) {
            SCOPED_TRACE(step.press);
            const std::string press = step.press;
            Click(press == "open"   ? "Canvas/Cat" + std::to_string(c.category)
                  : press == "down" ? "Canvas/Panel2/Down"
                                    : "Canvas/Panel2/Up");
            EXPECT_EQ(PanelNames("Canvas/Panel2", c.data.slots), step.names);
            EXPECT_EQ(Widths("Canvas/Panel2", c.data.slots), step.widths);
            EXPECT_EQ(Active("Canvas/Panel2/Down"), step.down);
            EXPECT_EQ(Active("Canvas/Panel2/Up"), step.up);
            EXPECT_EQ(Game().CountVal, step.count);
        }
    }
}

TEST_F(DressUpPlay, SecondPanelOfTheOrdinarySceneDropsOnTheCategoryTheChooserOpened) {
    Load(DressUpSceneData({}));
    // In the ordinary scene this button chooses the category and the chooser's button then chooses
    // where the thumbnails start. First2 with Sub1 therefore shows items from 40 on, but with the
    // limit of 10 and the model part of category 2.
    Click("Canvas/First2");
    EXPECT_TRUE(Active("Canvas/Panel3"));
    EXPECT_FALSE(Active("Canvas/Panel2"));
    EXPECT_FALSE(Active("Canvas/NewPanel1") || Active("Canvas/NewPanel2"));
    Click("Canvas/Panel3/Sub1");
    EXPECT_TRUE(Active("Canvas/Panel4"));
    EXPECT_EQ(PanelNames("Canvas/Panel4", 4), Numbers({40, 41, 42, 43}));
    EXPECT_EQ(Widths("Canvas/Panel4", 4),
              (std::vector<float>{ThumbWidth(40), ThumbWidth(41), ThumbWidth(42), ThumbWidth(43)}));
    EXPECT_TRUE(Active("Canvas/Panel4/Down"));
    EXPECT_FALSE(Active("Canvas/Panel4/Up"));
    // Category 2 holds 10 thumbnails: the sub-group pages to offsets 4..7, then 8 and 9.
    Click("Canvas/Panel4/Down");
    EXPECT_EQ(PanelNames("Canvas/Panel4", 4), Numbers({44, 45, 46, 47}));
    Click("Canvas/Panel4/Down");
    EXPECT_EQ(PanelNames("Canvas/Panel4", 4), Numbers({48, 49, 46, 47}));
    EXPECT_FALSE(Active("Canvas/Panel4/Down"));
    Click("Canvas/Panel4/Up");
    Click("Canvas/Panel4/Up");
    EXPECT_EQ(PanelNames("Canvas/Panel4", 4), Numbers({40, 41, 42, 43}));
    EXPECT_FALSE(Active("Canvas/Panel4/Up"));

    // Sub-group 1 is on show, yet the drop has to dress part 2: the category comes from First2,
    // not from the Sub button.
    DropAt("Canvas/Panel4", "41", Object(Part(2)).Position());
    EXPECT_EQ(PartWidth(2), PictureWidth(41));
    EXPECT_EQ(Game().ModelCheckArr, (std::vector<int>{0, 0, 1, 0}));
}

// Here the Sub button's number is the category itself, whichever First button was pressed before
// it. Sub3 shows items from 68 with the limit of category 3, eight, in pages of three: 68 to 70,
// 71 to 73, then 74 and 75 with 73 left over in the last slot. The arrows must count in threes
// although the first panel has six slots.
TEST_F(DressUpPlay, ChristmasSecondPanelOpensItsCategoryAndPagesByItsOwnSlotCount) {
    DressUpData d{.type = "XmasDressup",
                  .slots = 6,
                  .slots1 = 3,
                  .firsts = {0, 8, 16, 24, 32, 38},
                  .limits = {8, 8, 8, 8, 3, 6},
                  .firsts1 = {44, 52, 60, 68, 76},
                  .checks = {0, 0, 0, 0, 0, 0},
                  .partsHidden = true,
                  .pictures = 90};
    Load(DressUpSceneData(d));
    Click("Canvas/First1");
    Click("Canvas/Panel3/Sub3");  // category 3: numbers 68..75
    EXPECT_EQ(PanelNames("Canvas/Panel4", 3), Numbers({68, 69, 70}));
    EXPECT_TRUE(Active("Canvas/Panel4/Down"));
    EXPECT_EQ(Game().CountVal, 2);
    Click("Canvas/Panel4/Down");
    EXPECT_EQ(PanelNames("Canvas/Panel4", 3), Numbers({71, 72, 73}));
    Click("Canvas/Panel4/Down");
    EXPECT_EQ(PanelNames("Canvas/Panel4", 3), Numbers({74, 75, 73}));
    EXPECT_FALSE(Active("Canvas/Panel4/Down"));
    Click("Canvas/Panel4/Up");
    EXPECT_EQ(PanelNames("Canvas/Panel4", 3), Numbers({71, 72, 73}));
    EXPECT_TRUE(Active("Canvas/Panel4/Up"));
    Click("Canvas/Panel4/Up");
    EXPECT_EQ(PanelNames("Canvas/Panel4", 3), Numbers({68, 69, 70}));
    EXPECT_FALSE(Active("Canvas/Panel4/Up"));

    // Dropped on category 3's part, which the scene starts hidden.
    EXPECT_FALSE(Active(Part(3)));
    // A part that starts hidden has to be activated by the drop as well as given its picture.
    DropAt("Canvas/Panel4", "69", Object(Part(3)).Position());
    EXPECT_TRUE(Active(Part(3)));
    EXPECT_EQ(PartWidth(3), PictureWidth(69));

    // Category 4 fits its three slots: no down arrow.
    Click("Canvas/First1");
    Click("Canvas/Panel3/Sub4");
    EXPECT_EQ(PanelNames("Canvas/Panel4", 3), Numbers({76, 77, 78}));
    EXPECT_FALSE(Active("Canvas/Panel4/Down"));
}

// ---- Dropping ----------------------------------------------------------------------------------

TEST_F(DressUpPlay, ADropHitsStrictlyInsideTwoUnitsOfTheCurrentPartInXAndY) {
    // The reach is a circle in x and y with its edge outside: (-1.2, -1.6) is exactly 2 away and
    // misses although each axis alone is below 2. Depth does not count, so a slot 40 units behind
    // the part still hits.
    struct Case {
        Vec3 offset;  // slot minus part at the release
        bool hit;
    } cases[] = {{{2.0f, 0, 0}, false}, {{1.99f, 0, 0}, true},  {{0, -2.0f, 0}, false},
                 {{0, 1.99f, 0}, true}, {{1.99f, 0, 40}, true}, {{-1.2f, -1.6f, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
        Engine fresh;
        Load(DressUpSceneData({}));
        // The panel at the canvas origin and the release at the middle of the screen put the
        // slot at exactly (0, 0); the part is placed at the offset from there.
        Object("Canvas/Panel2").SetPosition({0, 0, 0});
        Click("Canvas/Cat1");
        const Vec3 home = Object("Canvas/Panel2/4").Position();
        Press(home);
        // Two moves, so that the drag is under way before the slot arrives at the origin.
        MoveTo({-1, -1, 0});
        MoveTo({0, 0, 0});
        // The offset is slot minus part and the slot is at the origin, so the part goes to the
        // negated offset. It is moved during the drag, just before the release, which is when the
        // distance counts.
        Object(Part(1)).SetPosition(Vec3{} - c.offset);
        Release({0, 0, 0});
        // The slot goes back to its place after a hit as well as after a miss; what changes on a
        // hit is the part.
        EXPECT_EQ(Object("Canvas/Panel2/4").Position(), home);
        EXPECT_EQ(PartWidth(1), c.hit ? PictureWidth(4) : kBare);
        EXPECT_EQ(Game().ModelCheckArr[1], c.hit ? 1 : 0);
        EXPECT_EQ(Get<ParticleSystem>("Stars").EmittedCount(), c.hit ? 50 : 0);
        if (c.hit) {
            EXPECT_EQ(Object("Stars").Position(), Object(Part(1)).Position());
        }
        EXPECT_EQ(Plays("dropSrc"), c.hit ? 1 : 0);
    }
}

// With body data an item lands on the box of the part it dresses, or where its picture will be
// worn. Item 4 dropped on the feet is on her but on the wrong part, so it plays the miss cue;
// dropped at (-5, 4) it is outside Figure and stays silent. The feet are 0.5 by 0.3, yet a drop
// 0.55 off in both axes lands and one 0.65 off in x does not: small parts get a wider reach,
// measured along each axis.
TEST_F(DressUpPlay, AnItemLandsOnlyOnTheBodyPartItDressesAndIsWornAtItsOwnPlace) {
    struct Case {
        const char* name;
        int item;   // in category 1, whose first page shows items 4 to 7
        Vec3 drop;  // world
        bool hit;
        bool miss;  // the Miss cue: dropped on her, where it does not fit
    } cases[] = {
        {"on its part", 4, kHead, true, false},
        {"on her, on another part", 4, kFeet, false, true},
        {"beside her", 4, {-5, 4, 0}, false, false},
        {"where its picture will be", 4, WornAt(4), true, false},
        {"a small part: a fingertip's reach from its middle", 5, kFeet + Vec3{0.55f, -0.55f, 0}, true, false},
        {"a small part: past that reach", 5, kFeet + Vec3{0.65f, 0, 0}, false, true},
        {"a small part: another item's", 6, kFeet, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        Load(DressUpSceneData({.body = true}));
        Click("Canvas/Cat1");
        // Taken before the drop, because a hit moves the part to the item's own place while a miss
        // must leave it where the scene put it.
        const Vec3 home = Object(Part(1)).LocalPosition();
        DropAt("Canvas/Panel2", std::to_string(c.item), c.drop);
        EXPECT_EQ(Game().ModelCheckArr[1], c.hit ? 1 : 0);
        EXPECT_EQ(PartWidth(1), c.hit ? PictureWidth(c.item) : kBare);
        EXPECT_EQ(Plays("dropSrc"), c.hit ? 1 : 0);
        EXPECT_EQ(Plays("specialSrc2"), c.miss ? 1 : 0);
        EXPECT_EQ(Object(Part(1)).LocalPosition(), c.hit ? WornAt(c.item) : home);
        if (c.hit) {
            EXPECT_EQ(Get<RectTransform>(Part(1)).sizeDelta, WornSize(c.item));
            EXPECT_EQ(Object("Stars").Position(), WornAt(c.item));
        }
        // A pair shows its mirrored copy on the other side, with the same picture.
        const bool pair = c.hit && c.item == 5;
        EXPECT_EQ(Active("Model/Pair1"), pair);
        if (pair) {
            // The copy mirrors the part across the model's middle: item 5 is worn at (15, 25), so
            // its copy belongs at (-15, 25).
            EXPECT_EQ(Object("Model/Pair1").LocalPosition(), (Vec3{-WornAt(5).x, WornAt(5).y, 0}));
            EXPECT_EQ(Get<Image>("Model/Pair1").sprite, Get<Image>(Part(1)).sprite);
        }
        EXPECT_FALSE(Active("Model/Head")) << "no glow after the drop";
        EXPECT_FALSE(Active("Model/Feet"));
    }
}

TEST_F(DressUpPlay, WhileAnItemIsDraggedTheBodyPartItDressesGlows) {
    Load(DressUpSceneData({.body = true}));
    Click("Canvas/Cat1");
    // Item 7 dresses no body part, so nothing may glow for it. The release half a unit from the
    // slot is far from her, which shows that the glow ends with the drag and not just with a hit.
    struct Case {
        int item;
        bool head, feet;
    } cases[] = {{4, true, false}, {5, false, true}, {7, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const Vec3 at = Object("Canvas/Panel2/" + std::to_string(c.item)).Position();
        Press(at);
        MoveTo(at + Vec3{0.5f, 0.5f, 0});
        EXPECT_EQ(Active("Model/Head"), c.head);
        EXPECT_EQ(Active("Model/Feet"), c.feet);
        Release(at + Vec3{0.5f, 0.5f, 0});
        EXPECT_FALSE(Active("Model/Head"));
        EXPECT_FALSE(Active("Model/Feet"));
    }
}

// Category 1 is open, so the drop on part 0 is measured against part 1, 2.5 units away, and
// misses.
TEST_F(DressUpPlay, OnlyTheCurrentCategorysPartIsATarget) {
    Load(DressUpSceneData({}));
    Click("Canvas/Cat1");
    DropAt("Canvas/Panel2", "4", Object(Part(0)).Position());
    EXPECT_EQ(PartWidth(0), kBare);
    EXPECT_EQ(Game().ModelCheckArr, (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(DressUpPlay, ASecondItemReplacesThePictureWithAnotherBurst) {
    Load(DressUpSceneData({}));
    Click("Canvas/Cat1");
    DropAt("Canvas/Panel2", "4", Object(Part(1)).Position());
    DropAt("Canvas/Panel2", "5", Object(Part(1)).Position());
    EXPECT_EQ(PartWidth(1), PictureWidth(5));
    // Each hit emits 50 particles, so a replacement adds a second burst. The check entry is set to
    // 1 and not counted up, and the done button stays hidden while the other parts are still at 0.
    EXPECT_EQ(Get<ParticleSystem>("Stars").EmittedCount(), 100);
    EXPECT_EQ(Plays("dropSrc"), 2);
    EXPECT_EQ(Game().ModelCheckArr, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_FALSE(Active("Canvas/Done"));
}

// The checks are looked at after each drop, hit or miss. With {0, 0, 0} a second item on part 0
// brings nothing nearer, and the button appears once part 2 is hit at last. With {1, 0, 1} the hit
// on part 1 is enough, and a later miss does not hide the button again. With all parts preset,
// even a missed drop shows it.
TEST_F(DressUpPlay, TheDoneButtonShowsOnceEveryPartCounts) {
    struct Drop {
        int category;
        bool hit;
        bool done;  // the done button afterwards
    };
    struct Case {
        const char* name;
        std::vector<int> checks;
        std::vector<Drop> drops;
    } cases[] = {
        {"nothing preset",
         {0, 0, 0},
         {{0, true, false}, {0, true, false}, {1, true, false}, {2, false, false}, {2, true, true}}},
        {"two preset", {1, 0, 1}, {{1, false, false}, {1, true, true}, {0, false, true}}},
        {"all preset: the first drop, even a miss", {1, 1, 1}, {{2, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        DressUpData d;
        d.checks = c.checks;
        d.firsts = {0, 4, 10};
        d.limits = {4, 6, 10};
        Load(DressUpSceneData(d));
        for (const auto& drop : c.drops) {
            Click("Canvas/Cat" + std::to_string(drop.category));
            const std::string slot = std::to_string(d.firsts[static_cast<std::size_t>(drop.category)]);
            const Vec3 part = Object(Part(drop.category)).Position();
            // A miss is let go 2.5 units below the part, past the reach of 2; the three parts
            // stand in a single row, so there is none below.
            DropAt("Canvas/Panel2", slot, drop.hit ? part : part + Vec3{0, -2.5f, 0});
            EXPECT_EQ(Active("Canvas/Done"), drop.done) << "after the drop in category " << drop.category;
        }
    }
}

// ---- Reward-lock scheduling ------------------------------------------------------------------

TEST_F(DressUpPlay, PageChangesScheduleTheLockCheckUnlessEverythingIsUnlocked) {
    struct Case {
        const char* type;
        int unlockAll;
        bool rewards;
        bool scheduled;
    } cases[] = {{"DressUp", 0, true, true},
                 {"DressUp", 1, true, false},
                 {"DressUp", 0, false, false},
                 {"XmasDressup", 0, true, true},
                 {"XmasDressup", 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " UnlockAll " << c.unlockAll << " rewards " << c.rewards);
        Engine fresh;
        DebugLog::Clear();
        // A new store for each case keeps the UnlockAll value of one from reaching the next. It
        // must be set before Load, since isRewardAvailable is expected to be settled right after
        // loading.
        InstallPreferences(MakeMemoryPreferences());
        PrefKeys::UnlockAll.Set(c.unlockAll);
        DressUpData d{.type = c.type, .rewards = c.rewards};
        // Six slots need categories of more than six items, or there would be no second page for
        // the arrows to reach.
        if (d.type == "XmasDressup") {
            d.slots = 6;
            d.firsts = {0, 8, 16, 24};
            d.limits = {8, 8, 8, 8};
        }
        Load(DressUpSceneData(d));
        EXPECT_EQ(Game().isRewardAvailable, c.rewards && c.unlockAll != 1);
        // Open, down and up end on the first page again, so the slot dragged afterwards, 4 or 8,
        // is on show. The check is scheduled by each press and must have run within the 0.06 s
        // wait, or the next press would find an old one pending.
        for (const char* button : {"Canvas/Cat1", "Canvas/Panel2/Down", "Canvas/Panel2/Up"}) {
            Click(button);
            EXPECT_EQ(Game().IsInvoking("CheckRewardLocks"), c.scheduled) << button;
            Wait(0.06);
            EXPECT_FALSE(Game().IsInvoking("CheckRewardLocks"));
        }
        // Every thumbnail can be dragged onto the model.
        DropAt("Canvas/Panel2", d.type == "DressUp" ? "4" : "8", Object(Part(1)).Position());
        EXPECT_EQ(Game().ModelCheckArr[1], 1);
        if (d.type == "XmasDressup") {
            EXPECT_EQ(DebugLog::Count("------------------CallStart--------------------------"), 2u);
        }
    }
}

// ---- Bad scene data ----------------------------------------------------------------------------

TEST_F(DressUpPlay, TheLoaderRefusesDataThePagesAndDropsWouldRunPast) {
    struct Case {
        const char* name;
        DressUpData data;
        const char* problem;
    } cases[] = {
        {"a category past the pictures", DressUpData{.pictures = 26},
         "category 3 shows thumbnails 20 to 27, but there are pictures for 0 to 25"},
        {"a sub-group past the pictures", DressUpData{.firsts1 = {30, 58}},
         "sub-group 1 shows thumbnails 58 to 61, but there are pictures for 0 to 59"},
        {"a check per part", DressUpData{.checks = {0, 0}, .parts = 3},
         "ModelCheckArr has 2 entries for 3 model parts"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAProblemSaying(DressUpSceneData(c.data), c.problem);
    }
}

// A slot name without a number is scene data the locks define (item 0): the scene loads, a
// drag of that slot before any page has named it is one line and dresses nothing, and the
// first page gives it its number.
TEST_F(DressUpPlay, ASlotNamedWithoutANumberLoadsAndItsDragIsRefusedUntilAPageNamesIt) {
    Load(DressUpSceneData({.slotNames = {"0", "1", "Bow", "3"}}));
    EXPECT_EQ(NameOf("Canvas/Panel2/Bow"), "Bow");
    DropAt("Canvas/Panel2", "Bow", Object(Part(0)).Position());
    // One line for the whole gesture, although a drag also brings move and end events.
    EXPECT_EQ(LogLinesWith("slot name 'Bow' is not a number"), 1u);
    EXPECT_EQ(Game().ModelCheckArr[0], 0);
    Click("Canvas/Cat1");
    EXPECT_EQ(PanelNames("Canvas/Panel2", 4), Numbers({4, 5, 6, 7}));
}

TEST_F(DressUpPlay, ACategoryPastTheListsIsOneLogLineAndChangesNothing) {
    Load(DressUpSceneData({.extraButton = 7}));
    // A good category is opened first, so there are names, a CountVal and a current category for
    // the refused press to leave alone.
    Click("Canvas/Cat1");
    const auto names = PanelNames("Canvas/Panel2", 4);
    Click("Canvas/Cat7");
    EXPECT_EQ(LogLinesWith("PropsClickFun skipped"), 1u);
    EXPECT_EQ(PanelNames("Canvas/Panel2", 4), names);
    EXPECT_EQ(Game().CountVal, 3);
    // The page still works: the drop goes to category 1.
    DropAt("Canvas/Panel2", "4", Object(Part(1)).Position());
    EXPECT_EQ(PartWidth(1), PictureWidth(4));
}

TEST_F(DressUpPlay, PagingPastThePicturesAtRunTimeIsOneLogLineAndChangesNothing) {
    // Category 2 holds 10 thumbnails; sub-group 1 starts at 55 of 60 pictures, so its second
    // page would reach past the list.
    Load(DressUpSceneData({.firsts1 = {30, 55}}));
    // The scene loads because the first page, 55 to 58, fits the 60 pictures. Category 2's limit
    // of 10 then allows a page down that would need 59 to 62. The page is refused as a whole: item
    // 59 is not shown on its own, and CountVal stays at 3.
    Click("Canvas/First2");
    Click("Canvas/Panel3/Sub1");
    Click("Canvas/Panel4/Down");
    EXPECT_EQ(LogLinesWith("DownArrowClickFun1 skipped"), 1u);
    EXPECT_EQ(PanelNames("Canvas/Panel4", 4), Numbers({55, 56, 57, 58}));
    EXPECT_EQ(Game().CountVal, 3);
}

TEST_F(DressUpPlay, ASlotRenamedWithoutANumberIsNotDraggedAndLogsOnce) {
    Load(DressUpSceneData({}));
    Click("Canvas/Cat1");
    // Renamed while the scene runs, after the page had given the slot its number, so the check
    // made when a drag begins has to catch it.
    Object("Canvas/Panel2/4").SetName("Bow");
    const Vec3 home = Object("Canvas/Panel2/Bow").Position();
    DropAt("Canvas/Panel2", "Bow", Object(Part(1)).Position());
    EXPECT_EQ(LogLinesWith("OnBeginDrag skipped"), 1u);
    // The wider search shows that the move and end events of the refused drag stay quiet: the line
    // about OnBeginDrag is the single one.
    EXPECT_EQ(LogLinesWith("skipped"), 1u);
    EXPECT_EQ(Object("Canvas/Panel2/Bow").Position(), home);
    EXPECT_EQ(PartWidth(1), kBare);
    // The next slot drags as before.
    DropAt("Canvas/Panel2", "5", Object(Part(1)).Position());
    EXPECT_EQ(PartWidth(1), PictureWidth(5));
}

}  // namespace
}  // namespace fs::game::testing

namespace fs::game::testing {
namespace {

// ---- Field order ---------------------------------------------------------------------------------

namespace fields {

/// The public fields of a scene behaviour as the scene data lists them.
std::vector<std::string> Of(const char* type) {
    // Registered here so the lookup does not depend on other tests having run first. An unknown
    // type gives an empty list, which then fails the comparison by value instead of crashing.
    RegisterSceneTypes();
    const TypeInfo* info = TypeRegistry::Global().Find(type);
    if (!info) return {};
    std::vector<std::string> names;
    for (const FieldInfo& f : info->fields) names.push_back(f.name);
    return names;
}

// The lists below are split where the behaviours differ, so that what two of them share is written
// once. The order inside each list is the thing being tested and must not be sorted or tidied.
const std::vector<std::string> kDressUpHead{"panel1",        "panel2",      "DownArrowBtn", "UpArrowBtn", "ParentObj",
                                            "StarPart",      "DoneBtn",     "NextBtn",      "Panel3",     "panel4",
                                            "DownArrowBtn1", "UpArrowBtn1", "RewardPart"};
const std::vector<std::string> kDressUpLists{
    "ContentArr",        "MainPartArr",     "ContentArr1",   "ContentSpr",         "MainModelSpr",
    "SpriteNosArr",      "ContentLimitArr", "ModelCheckArr", "SpriteNosArr1",      "CountVal",
    "isRewardAvailable", "RewardButtons",   "AdPopups",      "RewardButtonParent", "RewardLockID"};
const std::vector<std::string> kMakeOverHead{"Models",          "Modelparts",       "Panel3Parts", "ExtraParts",
                                             "ModelPartsDummy", "RunObjects",       "RunExtra",    "AnimObjs",
                                             "AnimExtra",       "ModelDummyParst1", "panel3Setup", "Panel3Top",
                                             "Panel3Bottom",    "RunObj",           "Panel2"};
const std::vector<std::string> kMakeOverTail{"curPanelIDS",    "DragCount",          "PanelPartsSprs", "ModelPartsSprs",
                                             "ExtraPartsSprs", "DragSprs",           "Panel3Count",    "CurPanelID",
                                             "SetBrushColor",  "CheckExtrapartsImg", "DragEnable",     "AnimTime",
                                             "DummyParts",     "OnComplete"};
const std::vector<std::string> kLocks{"isRewardAvailable",  "RewardButtons", "AdPopups",
                                      "RewardButtonParent", "RewardLockID",  "LevelName"};

// Where each item is worn on the body: the twins' own, after the rest.
const std::vector<std::string> kBody{"BodyPartArr", "ItemPartArr", "ItemPosArr", "ItemSizeArr",
                                     "ItemPairArr", "MainPairArr", "BodyHit",    "MissSnd"};

// Appends the lists in the order given; nothing is sorted and duplicates stay, so the result is
// the exact expected sequence.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace fields

// The whole sequence is compared, so a field that is added, missing or moved fails the test. The
// ordinary dress-up has NewPanel1 and NewPanel2 between the shared parts, while the Christmas one
// has Rewpos before LevelName; both end with the body fields. MakeOver adds FinalPart and
// RewardPart in the middle and the lock fields at the end, and MakeOverTobra has neither.
TEST(SceneFieldOrder, EachBehaviourReadsItsFieldsInTheOrderItsSceneDataListsThem) {
    using namespace fields;
    const struct {
        const char* type;
        std::vector<std::string> order;
    } cases[] = {
        {"DressUp", Join({kDressUpHead, {"NewPanel1", "NewPanel2"}, kDressUpLists, {"LevelName"}, kBody})},
        {"XmasDressup", Join({kDressUpHead, kDressUpLists, {"Rewpos", "LevelName"}, kBody})},
        {"MakeOver", Join({kMakeOverHead, {"FinalPart", "RewardPart"}, kMakeOverTail, kLocks})},
        {"MakeOverTobra", Join({kMakeOverHead, kMakeOverTail})},
    };
    for (const auto& c : cases) EXPECT_EQ(Of(c.type), c.order) << c.type;
}

}  // namespace
}  // namespace fs::game::testing
