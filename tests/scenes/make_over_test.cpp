// The make-over scenes played through the pointer: categories and palette pages, swatches and
// tools dropped on the model, immediate, fill and cross-fade colourings, the end check, the
// tinted swatches of the second scene, and what bad scene data does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_play.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

/// Colour k: swatch 100 + k wide, model picture 300 + k, tinted overlay 500 + k; tint red k/256.
float SwatchWidth(int k) { return 100.0f + static_cast<float>(k); }
// With 200 colours the three width ranges do not meet: 100 to 299, 300 to 499 and 500 to 699. One
// width read back from an image therefore tells both which list its sprite came from and its
// index, as 322 is model picture 22.
float PictureWidth(int k) { return 300.0f + static_cast<float>(k); }
float OverlayWidth(int k) { return 500.0f + static_cast<float>(k); }
// A multiple of 1/256 is exact in a float, so a tint can be compared with EXPECT_EQ after its trip
// through the scene data. Red stays below 1 as long as k is under 256.
Color Tint(int k) { return {static_cast<float>(k) / 256.0f, 0.5f, 0.5f, 1}; }
constexpr float kBare = 100;  // the parts' picture before any colouring
constexpr float kAnimTime = 0.5f;

// Each flag decides whether the matching helper object is built for the category. A flag left
// false puts null in that category's place in the reference list, so the lists stay aligned by
// category index.
struct Category {
    bool tool = false, dummy = false, anim = false, fade = false;
};

// An aggregate, so a test can name just the fields it changes. Designated initialisers must follow
// the order of declaration here, which matters when fields are moved.
struct MakeOverData {
    std::string type = "MakeOver";
    // 0 tool, fill, animation; 1 fill; 2 tool, animation, at once; 3 fill and cross-fade;
    // 4 fill; 5 at once; 6 tool, fill and cross-fade; 7 animation (the swatch picture), fill.
    std::vector<Category> categories{{true, true, true, false},   {false, true, false, false},
                                     {true, false, true, false},  {false, true, false, true},
                                     {false, true, false, false}, {},
                                     {true, true, false, true},   {false, true, true, false}};
    int slots = 5;
    // Enough for the larger stride: category 7 of the second scene starts at 140 and its four
    // pages of five end at 159.
    int colours = 200;
    bool rewards = false;
    std::vector<int> curPanelIDS;  // default: the behaviour's 20 entries
};

bool IsOrdinary(const MakeOverData& d) { return d.type == "MakeOver"; }
// The distance between the first colours of neighbouring categories, not the number a category
// shows. With a stride of 6, category 1 shows 6 to 25 over its four pages while category 2 already
// starts at 12.
int ColoursPerCategory(const std::string& type) { return type == "MakeOver" ? 6 : 20; }

// Builds the whole scene around one behaviour on Game, which finds its parts, tools, animations
// and panels by path. A node renamed here needs the same change in the path lists and in the tests
// that look it up.
Json MakeOverSceneData(const MakeOverData& d) {
    const auto n = d.categories.size();
    Json parts = Json::array(), tools = Json::array(), anims = Json::array();
    Json partRefs = Json::array(), dummies = Json::array(), runs = Json::array(), runExtra = Json::array(),
         animRefs = Json::array(), animExtra = Json::array(), fades = Json::array();
    for (std::size_t c = 0; c < n; ++c) {
        const auto& cat = d.categories[c];
        const std::string k = std::to_string(c);
        // Four parts to a row, 2.2 apart, with rows 3 apart, so neighbours are farther from each
        // other than the two units of a drop. Category 5 is column 1 of row 1, at (4.2, -0.5); c /
        // 4 is divided as integers before the cast.
        const Vec3 at{2.0f + 2.2f * static_cast<float>(c % 4), 2.5f - 3.0f * static_cast<float>(c / 4)};
        parts.push_back(Node("Part" + k, at, {Rect(100, 100), Picture("🙂", false)}));
        partRefs.push_back("/Model/Part" + k);
        // The dummy shares the part's place and size and starts inactive, so a test that finds it
        // active knows the behaviour has shown it.
        if (cat.dummy) {
            parts.push_back(Node("Dummy" + k, at, {Rect(100, 100), Picture("🙂", false)}));
            parts.back()["active"] = false;
        }
        dummies.push_back(cat.dummy ? Json("/Model/Dummy" + k) : Json(nullptr));
        if (cat.fade) {
            parts.push_back(Node("Fade" + k, at, {Rect(100, 100), Picture("🙂", false)}));
            parts.back()["active"] = false;
        }
        fades.push_back(cat.fade ? Json("/Model/Fade" + k) : Json(nullptr));
        if (cat.tool) {
            Json tool = Node("Tool" + k, {-7, 0}, {Picture("🖌", false)}, {Node("Tip", {}, {Picture("⚪", false)})});
            tool["active"] = false;
            // Tip is the tool's single child and gets its own inactive flag, which lets a test
            // tell a tip that was switched on from one merely carried along by its tool.
            tool["children"][0]["active"] = false;
            tools.push_back(tool);
        }
        // Null keeps the entry for a category without a tool; skipping it would shift the tools of
        // all later categories down by one.
        runs.push_back(cat.tool ? Json("/Tools/Tool" + k) : Json(nullptr));
        runExtra.push_back(cat.tool ? Json("/Tools/Tool" + k + "/Tip") : Json(nullptr));
        if (cat.anim) {
            Json anim = Node("Anim" + k, {-7, 2}, {Rect(100, 100), Picture("✨", false)},
                             {Node("Tint", {}, {Picture("⚪", false)})});
            anim["active"] = false;
            anims.push_back(anim);
        }
        animRefs.push_back(cat.anim ? Json("/Anims/Anim" + k) : Json(nullptr));
        animExtra.push_back(cat.anim ? Json("/Anims/Anim" + k + "/Tint") : Json(nullptr));
    }

    Json palette = Json::array(), slots = Json::array(), extras = Json::array();
    // Slots stand 200 apart from x = -500, so the fifth is at 300. The names given here hold until
    // a category is chosen, when each slot is renamed after the colour it shows.
    for (int i = 0; i < d.slots; ++i) {
        const std::string name = "Drag-" + std::to_string(i);
        palette.push_back(
            Node(name, {-500.0f + 200.0f * i, 0},
                 {Rect(100, 100), Picture("🎨"), DragEvents("/Game", "BeginDragItem", "OnDragItem", "EndDragItem")}));
        slots.push_back("Canvas/Palette/" + name);
    }
    // A separate loop, so that the palette's children are first all swatches, then all overlays,
    // then the two arrows. Swatch() and Extra() reach them by that position, and mixing the loops
    // would break both.
    for (int i = 0; i < d.slots; ++i) {
        const std::string name = "Extra-" + std::to_string(i);
        palette.push_back(
            Node(name, {-500.0f + 200.0f * i, 150},
                 {Rect(100, 100), Picture("🖍"), DragEvents("/Game", "BeginDragItem", "OnDragItem", "EndDragItem")}));
        palette.back()["active"] = false;
        extras.push_back("Canvas/Palette/" + name);
    }
    palette.push_back(ButtonNode("Top", {700, 60}, "/Game", "PanelTopClick"));
    palette.push_back(ButtonNode("Bottom", {700, -60}, "/Game", "PanelBottomClick"));
    Json paletteNode = Node("Palette", {0, -380}, Json::array(), palette);
    paletteNode["active"] = false;
    Json buttons = Json::array();
    // Each button passes its own index as the argument of Panel2Enable, so Choose(c) needs no
    // other knowledge of the category.
    for (std::size_t c = 0; c < n; ++c)
        buttons.push_back(ButtonNode("Cat" + std::to_string(c), {-800.0f + 150.0f * c, 0}, "/Game", "Panel2Enable",
                                     static_cast<int>(c)));
    Json canvas = Node("Canvas", {}, Json::array(), {Node("Panel2", {0, 450}, Json::array(), buttons), paletteNode});
    // Brings canvas coordinates down to the scale of the model: the Top arrow at (700, 60) inside
    // a palette at y = -380 ends up at (7, -3.2).
    canvas["scale"] = 0.01;

    Json swatches = Json::array(), pictures = Json::array(), overlays = Json::array(), tints = Json::array();
    for (int k = 0; k < d.colours; ++k) {
        swatches.push_back(Sized("🎨", SwatchWidth(k), 80));
        pictures.push_back(Sized("💄", PictureWidth(k), 200));
        overlays.push_back(Sized("🖍", OverlayWidth(k), 60));
        const Color t = Tint(k);
        tints.push_back({t.r, t.g, t.b, t.a});
    }
    // Lists that hold one value per category are sized by n, so a test with one or two categories
    // gets matching lengths. DragCount and DummyParts start at zero and false, meaning that
    // nothing has been coloured yet.
    Json game = {{"type", d.type},
                 {"Modelparts", partRefs},
                 {"Panel3Parts", slots},
                 {"ExtraParts", extras},
                 {"ModelPartsDummy", dummies},
                 {"RunObjects", runs},
                 {"RunExtra", runExtra},
                 {"AnimObjs", animRefs},
                 {"AnimExtra", animExtra},
                 {"ModelDummyParst1", fades},
                 {"panel3Setup", "Canvas/Palette"},
                 {"Panel3Top", "Canvas/Palette/Top"},
                 {"Panel3Bottom", "Canvas/Palette/Bottom"},
                 {"Panel2", "Canvas/Panel2"},
                 {"DragCount", std::vector<int>(n, 0)},
                 {"PanelPartsSprs", swatches},
                 {"ModelPartsSprs", pictures},
                 {"ExtraPartsSprs", overlays},
                 {"SetBrushColor", tints},
                 {"AnimTime", std::vector<float>(n, kAnimTime)},
                 {"DummyParts", std::vector<bool>(n, false)},
                 {"OnComplete", {{{"target", "/Game"}, {"operation", "LevelFinished"}}}}};
    // Written only when a test supplies numbers; an empty list in the data would replace the
    // behaviour's own 20 entries instead of leaving them.
    if (!d.curPanelIDS.empty()) game["curPanelIDS"] = d.curPanelIDS;
    Json objects = {Node("Game", {}, {game}), Node("Model", {}, Json::array(), parts),
                    Node("Tools", {}, Json::array(), tools), Node("Anims", {}, Json::array(), anims), canvas};
    if (IsOrdinary(d)) {
        game["FinalPart"] = "/Final";
        game["isRewardAvailable"] = d.rewards;
        game["LevelName"] = "Face";
        // The Game node in objects holds a copy of game taken before these three keys were added,
        // so it is built again; without this step the keys would not reach the scene.
        objects[0] = Node("Game", {}, {game});
        Json final = Node("Final", {}, {Picture("🎉", false)});
        final["active"] = false;
        objects.push_back(final);
    }
    return SceneOf(objects);
}

// Helpers that turn category and slot numbers into object paths. Slots are reached by position
// because their names change with every page, and each helper looks its object up anew, so it
// stays valid after another Load.
class MakeOverPlay : public ScenePlay {
protected:
    MakeOverScene& Game() { return Get<MakeOverScene>("Game"); }
    std::string Part(int c) { return "Model/Part" + std::to_string(c); }
    SceneObject& Palette() { return Object("Canvas/Palette"); }
    /// The path of swatch slot i (named after the colour it shows).
    std::string Swatch(int i) { return Palette().Child(static_cast<std::size_t>(i)).Path(); }
    // The slots argument must equal the number of slots in the loaded data, as it is the count of
    // swatches that stand before the first overlay.
    SceneObject& Extra(int i, int slots = 5) { return Palette().Child(static_cast<std::size_t>(slots + i)); }
    std::vector<std::string> SwatchNames(int slots = 5) {
        std::vector<std::string> out;
        for (int i = 0; i < slots; ++i) out.push_back(Palette().Child(static_cast<std::size_t>(i)).Name());
        return out;
    }
    // An image without a sprite gives 0, a width that no picture in the scene data has, so a
    // missing sprite cannot pass for a colour.
    float Width(const std::string& path) {
        const auto& s = Get<Image>(path).sprite;
        return s ? s->width : 0;
    }
    void Choose(int c) { Click("Canvas/Panel2/Cat" + std::to_string(c)); }
    /// Drags swatch slot i onto part c.
    void Colour(int i, int c) { Drag(Swatch(i), Object(Part(c)).Position()); }
};

// The expected names of one page: DragNames(21, 5) gives Drag-21 to Drag-25, the fourth page of
// category 1 in the ordinary scene.
std::vector<std::string> DragNames(int first, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("Drag-" + std::to_string(first + i));
    return out;
}

// ---- Categories and pages ----------------------------------------------------------------------

TEST_F(MakeOverPlay, CategoryOneOffersFourPagesFromItsFirstColour) {
    struct Case {
        const char* type;
        int first, last;   // the first colour of the first and of the fourth page
        long long clicks;  // click cues: the category button's (the arrows make none)
    } cases[] = {{"MakeOver", 6, 21, 1}, {"MakeOverTobra", 20, 35, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Engine fresh;
        Load(MakeOverSceneData({.type = c.type}));
        Choose(1);
        EXPECT_EQ(SwatchNames(), DragNames(c.first, 5));
        // The slot was built 100 wide, so 106 in the first case and 120 in the second show that
        // its rectangle was resized to the swatch it now carries.
        EXPECT_FLOAT_EQ(Get<RectTransform>(Swatch(0)).sizeDelta.x, SwatchWidth(c.first));
        EXPECT_TRUE(Active("Canvas/Palette/Bottom"));
        EXPECT_FALSE(Active("Canvas/Palette/Top"));
        // Each click moves on by five colours, from 6 to 11, 16 and 21 in the ordinary scene. The
        // lower arrow goes away on arrival at the fourth page, not after a further click.
        for (int page = 1; page <= 3; ++page) {
            Click("Canvas/Palette/Bottom");
            EXPECT_EQ(SwatchNames(), DragNames(c.first + 5 * page, 5));
            EXPECT_TRUE(Active("Canvas/Palette/Top"));
            EXPECT_EQ(Active("Canvas/Palette/Bottom"), page < 3) << "page " << page + 1;
        }
        EXPECT_EQ(SwatchNames(), DragNames(c.last, 5));
        // Panel3Count is the offset of the page inside its category: three pages of five give 15
        // in both scenes, although their first colours are 21 and 35.
        EXPECT_EQ(Game().Panel3Count, 15);
        // The way back visits the same pages in reverse, and the upper arrow goes away on the
        // first one.
        for (int page = 2; page >= 0; --page) {
            Click("Canvas/Palette/Top");
            EXPECT_EQ(SwatchNames(), DragNames(c.first + 5 * page, 5));
            EXPECT_TRUE(Active("Canvas/Palette/Bottom"));
            EXPECT_EQ(Active("Canvas/Palette/Top"), page > 0) << "page " << page + 1;
        }
        // Counted after one category click and six arrow clicks, so an arrow that made a cue would
        // raise the total above the expected one or zero.
        EXPECT_EQ(Plays("btnClickSrc"), c.clicks);
    }
}

TEST_F(MakeOverPlay, TintedSwatchesOnlyInCategoriesZeroTwoAndThreeOfTheSecondScene) {
    struct Case {
        const char* type;
        int category;
        bool tinted;
    } cases[] = {{"MakeOverTobra", 0, true},  {"MakeOverTobra", 1, false}, {"MakeOverTobra", 2, true},
                 {"MakeOverTobra", 3, true},  {"MakeOverTobra", 4, false}, {"MakeOverTobra", 5, false},
                 {"MakeOverTobra", 6, false}, {"MakeOverTobra", 7, false}, {"MakeOver", 0, false},
                 {"MakeOver", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " category " << c.category);
        Engine fresh;
        Load(MakeOverSceneData({.type = c.type}));
        // A tinted category first, so that a later untinted one has overlays to hide.
        Choose(c.category == 0 ? 2 : 0);
        Choose(c.category);
        // Turning the page shows that the overlays are refreshed with it, and not just when the
        // category is chosen.
        Click("Canvas/Palette/Bottom");
        // The first colour of the second page. Category 3 of the second scene gives 3 * 20 + 5 =
        // 65, so its first overlay is Extra-65 with a width of 565.
        const int first = c.category * ColoursPerCategory(c.type) + 5;
        EXPECT_EQ(Game().CheckExtrapartsImg, c.tinted);
        for (int i = 0; i < 5; ++i) {
            SceneObject& extra = Extra(i);
            EXPECT_EQ(extra.ActiveSelf(), c.tinted) << "overlay " << i;
            // An untinted category is judged by its hidden overlays alone; the name, sprite and
            // colour they may still carry are of no account.
            if (!c.tinted) continue;
            EXPECT_EQ(extra.Name(), "Extra-" + std::to_string(first + i));
            EXPECT_EQ(extra.GetComponent<Image>()->sprite->width, OverlayWidth(first + i));
            EXPECT_EQ(extra.GetComponent<Image>()->color, Tint(first + i));
        }
    }
}

// ---- Dropping ----------------------------------------------------------------------------------

TEST_F(MakeOverPlay, ADropAppliesStrictlyInsideTwoUnitsInSpace) {
    // The cases sit on both sides of the limit. (1.2, 1.2, 1.2) is about 2.08 long and misses,
    // though its x and y alone come to about 1.70, so depth has to count; (1.1, 1.1, 1.1) is about
    // 1.91 and hits.
    struct Case {
        int category;  // 5: the swatch itself is dragged; 2: the tool is
        Vec3 offset;   // what is dragged minus the part, at the release
        bool hit;
    } cases[] = {{5, {2.0f, 0, 0}, false}, {5, {1.99f, 0, 0}, true},       {5, {0, 0, 2.0f}, false},
                 {5, {0, 0, 1.99f}, true}, {5, {1.2f, 1.2f, 1.2f}, false}, {5, {1.1f, 1.1f, 1.1f}, true},
                 {2, {2.0f, 0, 0}, false}, {2, {0, -1.99f, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "category " << c.category << " offset " << c.offset.x << ", " << c.offset.y
                                          << ", " << c.offset.z);
        // Misses follow hits in the table, and a miss expects no drop cue at all, so the counts
        // must start again for each case.
        Engine fresh;
        Load(MakeOverSceneData({}));
        // The palette at the canvas origin and the release at the middle of the screen put
        // what is dragged at exactly (0, 0, 0); the part is placed at the offset from there.
        Palette().SetPosition({0, 0, 0});
        Choose(c.category);
        const std::string swatch = Swatch(1);
        const Vec3 home = Object(swatch).Position();
        Press(home);
        MoveTo({-1, -1, 0});
        MoveTo({0, 0, 0});
        // The offset is what is dragged minus the part, and what is dragged is at zero, so the
        // part goes to the negated offset: (2, 0, 0) puts it at (-2, 0, 0). This has to happen
        // before the release, where the distance is measured.
        Object(Part(c.category)).SetPosition(Vec3{} - c.offset);
        Release({0, 0, 0});
        // Slot 1 on the first page of the ordinary scene: category 5 gives colour 31, so a hit
        // shows a picture 331 wide.
        const int colour = c.category * 6 + 1;
        EXPECT_EQ(Width(Part(c.category)), c.hit ? PictureWidth(colour) : kBare);
        EXPECT_EQ(Game().DragCount[static_cast<std::size_t>(c.category)], c.hit ? 1 : 0);
        EXPECT_EQ(Plays("dropSrc"), c.hit ? 1 : 0);
        // The swatch is back; a tool is put away.
        EXPECT_EQ(Object(swatch).Position(), home);
        EXPECT_TRUE(Active(swatch));
        if (c.category == 2) {
            EXPECT_FALSE(Active("Tools/Tool2"));
        }
    }
}

TEST_F(MakeOverPlay, AToolFollowsTheFingerInsteadOfTheSwatch) {
    Load(MakeOverSceneData({}));
    Choose(0);
    const Vec3 home = Object(Swatch(0)).Position();
    Press(home);
    MoveTo({-1, -1, 0});
    EXPECT_TRUE(Active("Tools/Tool0"));
    EXPECT_NEAR(Object("Tools/Tool0").Position().x, -1, 1e-5);
    EXPECT_NEAR(Object("Tools/Tool0").Position().y, -1, 1e-5);
    EXPECT_EQ(Object(Swatch(0)).Position(), home);
    EXPECT_EQ(Game().RunObj.Get(), &Object("Tools/Tool0"));
    // Part 0 is at (2, 2.5), about 4.6 units from here, so this release is a miss and the tool is
    // put away without having coloured anything.
    Release({-1, -1, 0});
    EXPECT_FALSE(Active("Tools/Tool0"));
}

TEST_F(MakeOverPlay, TheSecondSceneTintsTheToolTipAndTheAnimationInItsTintedCategories) {
    // Categories 0, 2 and 6 are the ones built with a tool. Category 6 is the counterexample,
    // whose tip must stay inactive while its tool is in use.
    struct Case {
        int category;
        bool tinted;
    } cases[] = {{0, true}, {2, true}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "category " << c.category);
        Engine fresh;
        Load(MakeOverSceneData({.type = "MakeOverTobra"}));
        Choose(c.category);
        // Slot 3 of the first page with the second scene's stride of 20: category 2 gives 43,
        // expected as the tint and as a picture width of 343.
        const int colour = c.category * 20 + 3;
        const std::string tool = "Tools/Tool" + std::to_string(c.category);
        Press(Object(Swatch(3)).Position());
        MoveTo({-1, -1, 0});
        EXPECT_EQ(Object(tool + "/Tip").ActiveSelf(), c.tinted);
        if (c.tinted) {
            EXPECT_EQ(Get<Image>(tool + "/Tip").color, Tint(colour));
        }
        MoveTo(Object(Part(c.category)).Position());
        Release(Object(Part(c.category)).Position());
        EXPECT_EQ(Width(Part(c.category)), PictureWidth(colour));
        // Category 6 has no animation object in the scene data, so there is no tint to look up.
        if (c.category != 6) {
            EXPECT_EQ(Get<Image>("Anims/Anim" + std::to_string(c.category) + "/Tint").color, Tint(colour));
        }
        // The picture has changed, so the drop did apply; the second scene just makes no drop cue,
        // where the ordinary one makes one per hit.
        EXPECT_EQ(Plays("dropSrc"), 0);
    }
}

TEST_F(MakeOverPlay, ADropDuringAColouringAppliesNothingAndCategoriesWait) {
    Load(MakeOverSceneData({}));
    Choose(1);
    Colour(0, 1);
    // DragEnable is true for as long as a colouring runs and false once it is over. While it is
    // true, the second drop and the click on category 4 below have no effect.
    EXPECT_TRUE(Game().DragEnable);
    const Vec3 home = Object(Swatch(2)).Position();
    Colour(2, 1);
    Choose(4);
    EXPECT_EQ(Game().CurPanelID, 1);
    EXPECT_EQ(Width(Part(1)), PictureWidth(6));
    EXPECT_EQ(Plays("dropSrc"), 1);
    EXPECT_EQ(Object(Swatch(2)).Position(), home);
    Wait(kAnimTime + 0.1);
    EXPECT_FALSE(Game().DragEnable);
    EXPECT_EQ(Get<Image>(Part(1)).fillAmount, 1.0f);
    // The drag that was refused above is repeated unchanged and now applies: slot 2 of category 1
    // is colour 8, width 308. The running colouring was thus the one thing in its way.
    Colour(2, 1);
    EXPECT_EQ(Width(Part(1)), PictureWidth(8));
}

// ---- Colourings ----------------------------------------------------------------------------------

TEST_F(MakeOverPlay, TheFirstFillShowsNoDummyTheSecondShowsTheFirstColourUnderneath) {
    struct Case {
        const char* type;
        int category;
        // Category 4 of the second scene keeps its dummy hidden on the second fill, but the dummy
        // still receives each finished picture, as the width checks below show for every case.
        bool dummyOnSecond;
    } cases[] = {{"MakeOver", 1, true}, {"MakeOver", 4, true}, {"MakeOverTobra", 1, true}, {"MakeOverTobra", 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " category " << c.category);
        Engine fresh;
        Load(MakeOverSceneData({.type = c.type}));
        const int first = c.category * ColoursPerCategory(c.type);
        const std::string part = Part(c.category), dummy = "Model/Dummy" + std::to_string(c.category);
        Choose(c.category);

        Colour(0, c.category);
        // Few enough frames to stop partway through the fill, so that the amount is strictly
        // between 0 and 1.
        Frames(6);
        EXPECT_FALSE(Active(dummy));
        EXPECT_TRUE(Game().DummyParts[static_cast<std::size_t>(c.category)]);
        const float midway = Get<Image>(part).fillAmount;
        EXPECT_GT(midway, 0.0f);
        EXPECT_LT(midway, 1.0f);
        Wait(kAnimTime + 0.1);
        EXPECT_EQ(Get<Image>(part).fillAmount, 1.0f);
        EXPECT_FALSE(Active(dummy));
        // When a fill ends, its picture is copied to the hidden dummy. That is what puts the old
        // look underneath the next fill.
        EXPECT_EQ(Width(dummy), PictureWidth(first));

        Colour(1, c.category);
        // During the second fill of ordinary category 1 the dummy holds picture 306 while the part
        // fills with 307 above it; the dummy moves on to 307 when the fill ends.
        EXPECT_EQ(Active(dummy), c.dummyOnSecond);
        EXPECT_EQ(Width(dummy), PictureWidth(first));
        EXPECT_EQ(Width(part), PictureWidth(first + 1));
        EXPECT_LT(Get<Image>(part).fillAmount, 1.0f);
        Wait(kAnimTime + 0.1);
        EXPECT_FALSE(Active(dummy));
        EXPECT_EQ(Width(dummy), PictureWidth(first + 1));
    }
}

TEST_F(MakeOverPlay, ACrossFadeFadesTheOldLookOutAndCompletesAgainAfterItsTime) {
    Load(MakeOverSceneData({}));
    Choose(3);
    // Slot 4 of category 3 is colour 3 * 6 + 4 = 22, the picture expected on the fade layer at the
    // end.
    Colour(4, 3);
    EXPECT_TRUE(DebugLog::Contains("Comeee"));
    EXPECT_TRUE(Active("Model/Fade3"));
    EXPECT_TRUE(Active(Part(3)));
    Frames(15);
    const float layer = Get<Image>("Model/Fade3").renderedAlpha, part = Get<Image>(Part(3)).renderedAlpha;
    EXPECT_GT(layer, 0.0f);
    EXPECT_LT(layer, 1.0f);
    // The two opacities add up to one at any moment of the fade, so the layer and the part must be
    // driven by the same progress.
    EXPECT_NEAR(layer + part, 1.0f, 1e-4f);
    Wait(kAnimTime);
    EXPECT_FALSE(Game().DragEnable);
    EXPECT_EQ(Width("Model/Fade3"), PictureWidth(22));
    EXPECT_EQ(Get<Image>(Part(3)).renderedAlpha, 1.0f);
}

TEST_F(MakeOverPlay, CategorySevenShowsTheChosenSwatchInItsAnimation) {
    for (const char* type : {"MakeOver", "MakeOverTobra"}) {
        SCOPED_TRACE(type);
        Engine fresh;
        Load(MakeOverSceneData({.type = type}));
        Choose(7);
        Click("Canvas/Palette/Bottom");
        // The third swatch of the second page: 42 + 5 + 2 = 49 in the ordinary scene and 140 + 5 +
        // 2 = 147 in the second, with swatch widths of 149 and 247.
        const int colour = 7 * ColoursPerCategory(type) + 5 + 2;
        Colour(2, 7);
        EXPECT_TRUE(Active("Anims/Anim7"));
        EXPECT_EQ(Width("Anims/Anim7"), SwatchWidth(colour));
        EXPECT_FLOAT_EQ(Get<RectTransform>("Anims/Anim7").sizeDelta.x, SwatchWidth(colour));
        Wait(kAnimTime + 0.1);
        EXPECT_FALSE(Active("Anims/Anim7"));
    }
}

TEST_F(MakeOverPlay, AnImmediateLastPartFinishesOnlyAtTheNextEndCheck) {
    struct Case {
        const char* type;
        bool effects;  // the ordinary scene's finishing effect and sound
    } cases[] = {{"MakeOver", true}, {"MakeOverTobra", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Engine fresh;
        // The first case leaves an Over line behind, and the second must begin by finding none.
        DebugLog::Clear();
        // Category 0 fills, category 1 is coloured at once.
        Load(MakeOverSceneData({.type = c.type, .categories = {{false, true, false, false}, {}}}));
        Choose(0);
        Colour(0, 0);
        Wait(kAnimTime + 0.1);
        EXPECT_FALSE(DebugLog::Contains("Over"));
        Choose(1);
        Colour(0, 1);
        EXPECT_TRUE(DebugLog::Contains("Elsee"));
        EXPECT_FALSE(Game().DragEnable);
        // Both categories are now coloured and still no Over follows: an immediate colouring
        // raises its count but does not run the end check itself.
        EXPECT_EQ(Game().DragCount, (std::vector<int>{1, 1}));
        EXPECT_FALSE(DebugLog::Contains("Over"));
        EXPECT_TRUE(Active("Canvas/Palette"));

        // Colouring category 0 again adds no new part. Its fill has an ending, though, and that
        // ending runs the check which now finds both counts above zero.
        Choose(0);
        Colour(1, 0);
        Wait(kAnimTime + 0.1);
        EXPECT_EQ(DebugLog::Count("Over"), 1u);
        // OnComplete is bound to LevelFinished, which puts the panels away.
        EXPECT_FALSE(Active("Canvas/Palette"));
        EXPECT_FALSE(Active("Canvas/Panel2"));
        // The Final object is built for the ordinary scene alone, so looking it up in the other
        // case would find nothing.
        if (c.effects) {
            EXPECT_TRUE(Active("Final"));
        }
        EXPECT_EQ(Plays("levelFinishSrc"), c.effects ? 1 : 0);
    }
}

TEST_F(MakeOverPlay, AFillWithACrossFadeCompletesTwiceSoAFinishedLevelFinishesTwice) {
    // With a single category the first colouring is also the last one, so each completion finds
    // the level finished. The fill and the cross-fade both complete, which gives two Over lines
    // and two finishing sounds.
    Load(MakeOverSceneData({.categories = {{false, true, false, true}}}));
    Choose(0);
    Colour(0, 0);
    Wait(kAnimTime + 0.1);
    EXPECT_EQ(DebugLog::Count("Over"), 2u);
    EXPECT_EQ(Plays("levelFinishSrc"), 2);
}

// ---- Reward-lock scheduling ------------------------------------------------------------------

TEST_F(MakeOverPlay, PaletteRefreshesScheduleTheLockCheckUnlessEverythingIsUnlocked) {
    // The third case also asks for rewards, but the scene builder writes isRewardAvailable for the
    // ordinary type only, so the second scene has no such setting to act on.
    struct Case {
        const char* type;
        int unlockAll;
        bool scheduled;
    } cases[] = {{"MakeOver", 0, true}, {"MakeOver", 1, false}, {"MakeOverTobra", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " UnlockAll " << c.unlockAll);
        Engine fresh;
        InstallPreferences(MakeMemoryPreferences());
        PrefKeys::UnlockAll.Set(c.unlockAll);
        Load(MakeOverSceneData({.type = c.type, .rewards = true}));
        // The three ways a palette is refreshed: a category, the next page, the previous page. The
        // order matters, because the Top arrow stands only after Bottom has left the first page.
        for (const char* button : {"Canvas/Panel2/Cat1", "Canvas/Palette/Bottom", "Canvas/Palette/Top"}) {
            Click(button);
            EXPECT_EQ(Game().IsInvoking("CheckRewardLocks"), c.scheduled) << button;
            // Gives a scheduled check time to run, so that the next button has to schedule its own
            // instead of being credited with this one.
            Wait(0.06);
        }
    }
}

// ---- Bad scene data ----------------------------------------------------------------------------

TEST_F(MakeOverPlay, TheLoaderRefusesDataThePalettesWouldRunPast) {
    // A category needs its first colour plus twenty. Category 7 starts at 42 in the ordinary scene
    // and needs 62 swatches, so 60 fall short; in the second scene it starts at 140 and needs 160,
    // so 150 do.
    struct Case {
        const char* name;
        MakeOverData data;
        const char* problem;
    } cases[] = {
        {"colours of the last category's fourth page", MakeOverData{.colours = 60},
         "category 7 shows colours 42 to 61, but PanelPartsSprs has 60 entries"},
        {"colours of the second scene", MakeOverData{.type = "MakeOverTobra", .colours = 150},
         "category 7 shows colours 140 to 159, but PanelPartsSprs has 150 entries"},
        {"a colour number per slot", MakeOverData{.curPanelIDS = {0, 0, 0}},
         "curPanelIDS has 3 entries for 5 swatch slots"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAProblemSaying(MakeOverSceneData(c.data), c.problem);
    }
}

TEST_F(MakeOverPlay, ASwatchWithoutItsNumberIsNotDraggedAndLogsOnce) {
    Load(MakeOverSceneData({}));
    Choose(1);
    const std::string swatch = Swatch(0);
    // The colour is read from the number in the slot's name, and this name has none. The path
    // changes with the name, which is why the lines below spell it out instead of using the stored
    // one.
    Object(swatch).SetName("Blush");
    const Vec3 home = Object("Canvas/Palette/Blush").Position();
    Drag("Canvas/Palette/Blush", Object(Part(1)).Position());
    EXPECT_EQ(LogLinesWith("BeginDragItem skipped"), 1u);
    // One line for the whole gesture: the drag and end events that follow the refused begin must
    // stay silent.
    EXPECT_EQ(LogLinesWith("skipped"), 1u);
    EXPECT_EQ(Object("Canvas/Palette/Blush").Position(), home);
    EXPECT_EQ(Width(Part(1)), kBare);
    EXPECT_FALSE(Game().DragEnable);
    Colour(1, 1);
    EXPECT_EQ(Width(Part(1)), PictureWidth(7));
}

TEST_F(MakeOverPlay, ACategoryPastTheListsIsOneLogLineAndChangesNothing) {
    Load(MakeOverSceneData({}));
    Choose(1);
    // There are eight categories, 0 to 7, so 12 lies past the end of every list. The argument is
    // changed after loading, so the call itself has to refuse it.
    Get<Button>("Canvas/Panel2/Cat2").onClick.bindings[0].arg = 12;
    Click("Canvas/Panel2/Cat2");
    EXPECT_EQ(LogLinesWith("Panel2Enable skipped"), 1u);
    EXPECT_EQ(Game().CurPanelID, 1);
    // The palette still shows the first page of category 1, so the refusal came before any slot
    // was renamed.
    EXPECT_EQ(SwatchNames(), DragNames(6, 5));
}

}  // namespace
}  // namespace fs::game::testing
