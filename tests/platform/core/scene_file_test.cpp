/*
 * Checks how JSON scene files, templates, clip files and pictures become live objects, and which
 * errors come of faulty ones. A fixture gives each of its tests a temporary assets folder, points
 * the shared asset root and the engine's loader at it, and puts the root back at the end. Tests
 * either write files and load a scene by name, or hand text straight to the loader's Build and
 * compare the error strings, which carry a file and a place in it. Two tables hold faulty input,
 * one matched by fragment and one by the exact and only error. Small behaviours declared between
 * the tests must be registered before a scene names them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine_fixture.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/assets.h"
#include "platform/scene/components.h"
#include "platform/scene/reflect.h"
#include "platform/scene/run_context.h"

namespace fs::testing {
namespace {

using ::testing::HasSubstr;

/// A throw-away assets folder with scene files and templates.
class SceneFileTest : public EngineTest {
protected:
    // The process id and the test's name keep runs at the same time out of each other's folder.
    // The name of a table case contains a slash, as in
    // "AreRefusedWithTheFilePointerAndReason/syntax", so root_ may lie one level deeper than
    // usual; create_directories makes the levels between.
    SceneFileTest() {
        root_ =
            std::filesystem::temp_directory_path() / ("fs-scenes-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a folder of this name may be left from an earlier run;
        // its files would otherwise be listed among this test's scenes.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "resources" / "shop");
        // Must be read before SetRoot replaces it, since the destructor puts this value back for
        // the tests that follow.
        savedRoot_ = Assets::Root();
        Assets::SetRoot(root_);
        engine.Loader().SetScenesFolder(root_ / "scenes");
    }
    ~SceneFileTest() override {
        // The root is put back before the folder is deleted, so the shared asset root at no time
        // names a folder that is gone.
        Assets::SetRoot(savedRoot_);
        std::filesystem::remove_all(root_);
    }
    // Writes a file at a path relative to root_. The folder must exist already, because ofstream
    // creates none and a failed open goes unnoticed here. The stream is a temporary that closes at
    // the end of its statement, so the text is on disk before the folder is read again.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
        engine.Loader().SetScenesFolder(root_ / "scenes");  // re-reads the build list
    }
    // Builds the text under a made-up path without writing a file and keeps the errors alone. The
    // built scene is dropped and does not reach the engine, so a test can call this repeatedly
    // with no effect on the active scene.
    std::vector<std::string> ErrorsOf(const std::string& text) {
        return engine.Loader().Build(text, "scenes/Bad.json", "Bad").errors;
    }

    std::filesystem::path root_, savedRoot_;
};

// The canvas scale of 0.01 and the bag's offset of 300 are chosen together, and the first test
// relies on their product. The five objects, in document order Main Camera, Canvas, Bag, Price and
// Shop, also matter to the test of the count limit.
constexpr const char* kShop = R"({
  "name": "Shop",
  "objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Canvas", "scale": 0.01, "children": [
      {"name": "Bag", "position": [300, -100], "components": [
        {"type": "RectTransform", "sizeDelta": [200, 200]},
        {"type": "Image", "sprite": {"emoji": "👜", "size": [200, 180]}, "color": "#ff8000"}]},
      {"name": "Price", "components": [{"type": "Text", "text": "$0"}]}
    ]},
    {"name": "Shop", "components": [
      {"type": "Recorder", "label": "shop", "link": "Canvas/Bag"},
      {"type": "Button", "onClick": [{"target": "Shop", "operation": "TakeInt", "arg": 4}]}
    ]}
  ]
})";

TEST_F(SceneFileTest, ASceneFileBuildsObjectsComponentsAndReferences) {
    Write("scenes/Shop.json", kShop);
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Shop"));
    EXPECT_EQ(engine.ActiveScene().Name(), "Shop");
    auto* bag = engine.Find("Canvas/Bag");
    ASSERT_NE(bag, nullptr);
    // World position: the local 300 times the canvas scale of 0.01 gives 3. The tolerance allows
    // for 0.01 having no exact float form.
    EXPECT_NEAR(bag->Position().x, 3.0f, 1e-6);
    auto* img = bag->GetComponent<Image>();
    ASSERT_TRUE(img && img->sprite);
    EXPECT_EQ(img->sprite->source, "👜");
    EXPECT_FLOAT_EQ(img->sprite->height, 180);
    // The middle pair of "#ff8000" is hex 80, which is 128, so green is 128 / 255, about 0.502 and
    // not exactly a half.
    EXPECT_FLOAT_EQ(img->color.g, 128.0f / 255);
    auto* rec = engine.Find("Shop")->GetComponent<Recorder>();
    EXPECT_EQ(rec->label, "shop");
    EXPECT_EQ(rec->link.Get(), bag);
    // Goes the whole way from data to call: the button's onClick entry names the object Shop and
    // TakeInt with argument 4, and the Recorder on that same object keeps the number.
    engine.Find("Shop")->GetComponent<Button>()->Press();
    EXPECT_EQ(rec->lastInt, 4);
    // No build.json was written, and Shop is the only scene in the folder, so its index is 0.
    EXPECT_EQ(engine.Loader().BuildIndexOf("Shop"), 0);
}

/// A table case's name in test names: what it is, with `_` for every character but a letter or digit.
constexpr auto kCaseName = [](const auto& param) {
    // GoogleTest accepts only letters, digits and underscores in such names and wants them unique
    // within a suite. Two cases whose names differ in punctuation alone would therefore clash:
    // "a-b" and "a b" both become "a_b".
    std::string n = param.param.what;
    // The cast matters because isalnum is undefined for a negative value, which a plain char can
    // hold when a name has a character outside ASCII.
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
};

// One faulty scene text and a fragment of the error it must give. The first field serves both as
// the message on failure and, through kCaseName, as part of the test's name, so it must differ
// between cases.
struct BadFile {
    const char* what;
    std::string text;
    std::string error;  // a line of the errors contains this
};

class BadSceneFiles : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

// The fragment may sit in any one of the errors, since a fault may bring others with it; the test
// for exactly one error is OneCauseOneLine further down. What holds for each error without
// exception is that it names the file.
TEST_P(BadSceneFiles, AreRefusedWithTheFilePointerAndReason) {
    const auto errors = ErrorsOf(GetParam().text);
    ASSERT_FALSE(errors.empty()) << GetParam().what;
    std::string all;
    // The newline keeps a fragment from matching across the end of one error and the start of the
    // next.
    for (auto& e : errors) all += e + "\n";
    EXPECT_THAT(all, HasSubstr(GetParam().error)) << GetParam().what;
    for (auto& e : errors) EXPECT_THAT(e, HasSubstr("Bad.json")) << "every error names its file";
}

// Places are counted in two ways. Syntax errors give line and column from 1: in the first case the
// third line is four spaces and then {"name": "A",} so the closing brace after the stray comma is
// column 18. Other errors give a JSON pointer, which counts from 0, so the third root object is
// /objects/2.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneFiles,
    ::testing::Values(
        BadFile{"syntax", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "line 3, column 18: syntax error"},
        BadFile{"not an object", "[1, 2]", "/: expected a scene object"},
        BadFile{"number past every type", R"({"objects": [{"name": "A", "position": [1e39999, 0]}]})",
                "/objects/0/position/0: number overflow"},
        BadFile{"a key given twice", R"({"objects": [{"name": "A", "components": [], "name": "B"}]})",
                "/objects/0/name: key 'name' is given twice"},
        BadFile{"the objects given twice", R"({"objects": [{"name": "A"}], "objects": []})",
                "/objects: key 'objects' is given twice"},
        BadFile{"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Rocket"}]}]})",
                "/objects/0/components/0/type: unknown type 'Rocket'"},
        BadFile{"unknown field",
                R"({"objects": [{"name": "A", "components": [{"type": "Image", "colour": [1,1,1]}]}]})",
                "/objects/0/components/0/colour: unknown field 'colour' of Image"},
        BadFile{"wrong kind", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lastInt": "7"}]}]})",
                "/objects/0/components/0/lastInt: expected an integer, found a string"},
        BadFile{"int out of range",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lastInt": 9999999999}]}]})",
                "lastInt: integer out of range"},
        BadFile{"reference", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "link": "B/C"}]}]})",
                "/objects/0/components/0/link: reference 'B/C' does not resolve"},
        BadFile{"component reference without the component",
                R"({"objects": [{"name": "A", "components": [{"type": "Slider"}]},
                    {"name": "B", "components": [{"type": "Button", "onClick": [{"target": "A", "operation": "Ping"}]}]}]})",
                "no behaviour on 'A' has an operation 'Ping'"},
        BadFile{"asset path outside assets",
                R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "png:../../etc/passwd"}]}]})",
                "asset path '../../etc/passwd' is outside assets/"},
        BadFile{"absolute asset path",
                R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "png:/etc/hosts"}]}]})",
                "outside assets/"},
        BadFile{"template outside", R"({"objects": [{"template": "../../x", "name": "T"}]})", "outside assets/"},
        BadFile{"missing name", R"({"objects": [{"components": []}]})", "/objects/0: object has no name"},
        BadFile{"a later root that is no object", R"({"objects": [{"name": "A"}, {"name": "B"}, 7]})",
                "/objects/2: expected an object, found an integer"},
        BadFile{"the objects not a list", R"({"objects": {"name": "A"}})", "/objects: expected a list of objects"},
        BadFile{"bad colour", R"({"objects": [{"name": "A", "components": [{"type": "Image", "color": "red"}]}]})",
                "expected a colour"},
        BadFile{"deep nesting",
                std::string(R"({"objects": [)") +
                    [] {
                        // The 66 openings are matched by 66 closings, so this text is valid JSON
                        // and depth is its only fault. The two cases after it open 5000 lists and
                        // leave them open; for them the error must still carry a pointer into the
                        // nesting.
                        std::string s;
                        for (int i = 0; i < 66; ++i) s += R"({"name": "n", "children": [)";
                        s += R"({"name": "leaf"})";
                        for (int i = 0; i < 66; ++i) s += "]}";
                        return s;
                    }() +
                    "]}",
                "nested deeper than"},
        BadFile{"far too deep", std::string(5000, '['), "/0/0/0/0/0/0/0/0"},
        BadFile{"too deep inside an object",
                std::string(R"({"objects": [{"name": "A", "x": )") + std::string(5000, '['),
                "Bad.json: /objects/0/x/0/0/0/0"},
        BadFile{"unknown enum",
                R"({"objects": [{"name": "A", "components": [{"type": "Image", "fillMethod": "Spiral"}]}]})",
                "unknown value 'Spiral' (expected one of Horizontal, Vertical, Radial360)"}),
    kCaseName);

// A path made with dots is taken from the object whose component holds it, not from the roots.
// From Shop/Left, "../Right" goes up to Shop and down to Right; from Shop/Right, ".." is Shop; "."
// is the object itself.
TEST_F(SceneFileTest, RelativePathsStartAtTheObjectThatHoldsTheField) {
    Write("scenes/Rel.json", R"({"objects": [{"name": "Shop", "children": [
        {"name": "Left", "components": [{"type": "Recorder", "label": "sibling", "link": "../Right"}]},
        {"name": "Right", "components": [{"type": "Recorder", "label": "parent", "link": ".."}],
         "children": [{"name": "Tag"}]},
        {"name": "Self", "components": [{"type": "Recorder", "label": "self", "link": "."}]}]}]})");
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Rel")) << ::testing::PrintToString(DebugLog::Lines());
    // Dereferences what it finds without a check, so it may be used only after the load has been
    // asserted and only with paths that exist and carry a Recorder.
    auto link = [&](const char* path) { return engine.Find(path)->GetComponent<Recorder>()->link.Get(); };
    EXPECT_EQ(link("Shop/Left"), engine.Find("Shop/Right"));
    EXPECT_EQ(link("Shop/Right"), engine.Find("Shop"));
    EXPECT_EQ(link("Shop/Self"), engine.Find("Shop/Self"));
}

TEST_F(SceneFileTest, ACountOverTheLimitAtAParentIsToldAtTheFirstObjectOverIt) {
    // The children are read before their parent: what is refused and where is still counted
    // in the order of the document, the parent first.
    engine.Loader().limits.maxObjects = 2;
    // Counted in document order, A is 1, P is 2 and C is 3, so C at /objects/1/children/0 is the
    // first over the limit. ElementsAre asks for exactly this one error: D, which is over as well,
    // adds no second line.
    EXPECT_THAT(ErrorsOf(R"({"objects": [{"name": "A"}, {"name": "P", "children": [
        {"name": "C", "components": [{"type": "Recorder", "link": "."}]}, {"name": "D"}]}]})"),
                ::testing::ElementsAre("scenes/Bad.json: /objects/1/children/0: more than 2 objects"));
}

TEST_F(SceneFileTest, SizeAndCountLimitsAreErrorsToo) {
    engine.Loader().limits.maxFileBytes = 64;
    // at() throws on an empty list, so a build that wrongly reports nothing fails the test instead
    // of reading past the end.
    EXPECT_THAT(ErrorsOf(kShop).at(0), HasSubstr("over the limit of 64"));
    // The defaults come back first; with the 64 byte limit still in force the text would be
    // refused for its size and the object count would not be tested.
    engine.Loader().limits = LoadLimits{};
    // Of the five objects in kShop, Price and Shop are the fourth and fifth, so two are over a
    // limit of 3. Only one message may come of them.
    engine.Loader().limits.maxObjects = 3;
    const auto errors = ErrorsOf(kShop);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("more than 3 objects") != std::string::npos; }),
              1)
        << "the limit is reported once";
}

TEST_F(SceneFileTest, EveryProblemIsReportedNotOnlyTheFirst) {
    // Holds three faults that do not depend on each other: an unknown type, a string where a
    // number belongs and a path to nowhere. The second sits in the same component list as the
    // first, so reading must go on after a component that could not be made.
    const auto errors = ErrorsOf(R"({"objects": [
        {"name": "A", "components": [{"type": "Rocket"}, {"type": "Image", "fillAmount": "full"}]},
        {"name": "B", "components": [{"type": "Recorder", "link": "Nowhere"}]}]})");
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], HasSubstr("/objects/0/components/0/type"));
    EXPECT_THAT(errors[1], HasSubstr("/objects/0/components/1/fillAmount"));
    EXPECT_THAT(errors[2], HasSubstr("/objects/1/components/0/link"));
}

TEST_F(SceneFileTest, ProblemsOfChildrenComeInTheOrderOfTheirParentsKeys) {
    // Children are built while the file is read, before the keys of the object that holds
    // them; what is wrong is still told in the order of each object's keys.
    const auto errors = ErrorsOf(R"({"objects": [
        {"name": "P", "tag": 5, "children": [
            {"name": "C", "children": [{"name": "D", "components": [{"type": "Rocket"}]}], "active": "no"},
            {"name": "E", "components": [{"type": "Recorder", "link": "Nowhere"}]}], "active": "yes"}]})");
    // The keys count in the order of their names, not as written. P has tag, children, active in
    // the text, yet the errors come as active, children, tag; in the same way C's active comes
    // before its children although it is written after them.
    ASSERT_EQ(errors.size(), 5u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr("/objects/0/active: expected true or false"));
    EXPECT_THAT(errors[1], HasSubstr("/objects/0/children/0/active: expected true or false"));
    EXPECT_THAT(errors[2], HasSubstr("/objects/0/children/0/children/0/components/0/type: unknown type 'Rocket'"));
    EXPECT_THAT(errors[3], HasSubstr("/objects/0/tag: expected a string"));
    // The unresolved link comes last, even after P's tag and although it lies under children.
    // Errors about references follow those about keys and types, as a path can be looked up only
    // once the objects it may name exist.
    EXPECT_THAT(errors[4], HasSubstr("/objects/0/children/1/components/0/link: reference 'Nowhere' does not resolve"));
}

TEST_F(SceneFileTest, ASyntaxErrorAfterObjectsAlreadyReadIsTheOnlyError) {
    // The objects before the fault are read before it is found; what is wrong in them is not
    // reported as well, and no scene comes of it.
    auto built = engine.Loader().Build(R"({"objects": [
        {"name": "A", "components": [{"type": "Rocket"}]},
        {"name": "B", "components": [{"type": "Recorder", "link": "Nowhere"}]},
        {"name": "C"},]})",
                                       "scenes/Bad.json", "Bad");
    // The result converts to bool, and false means there is no scene to add; the reasons are in
    // its errors.
    EXPECT_FALSE(built);
    ASSERT_EQ(built.errors.size(), 1u) << ::testing::PrintToString(built.errors);
    // The fourth line is eight spaces, then {"name": "C"}, in columns 9 to 22 with its comma, so
    // the list's closing bracket at column 23 is what the parser did not expect.
    EXPECT_THAT(built.errors[0], HasSubstr("scenes/Bad.json: line 4, column 23: syntax error"));
}

// Two roots are called Shop and only the second has a Bag. "Shop/Bag" must therefore go on to the
// second root when the first leads nowhere, while "/Shop" is already satisfied by the first root.
TEST_F(SceneFileTest, APathFromTheRootsTriesEachRootOfThatName) {
    Write("scenes/Twins.json", R"({"objects": [
        {"name": "Shop"},
        {"name": "Shop", "children": [{"name": "Bag"}]},
        {"name": "Till", "components": [{"type": "Recorder", "label": "bag", "link": "Shop/Bag"}]},
        {"name": "Door", "components": [{"type": "Recorder", "label": "shop", "link": "/Shop"}]}]})");
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Twins")) << ::testing::PrintToString(DebugLog::Lines());
    const Scene& scene = engine.ActiveScene();
    // Asserted first because the root indices used below are valid only if all four roots were
    // built.
    ASSERT_EQ(scene.RootCount(), 4u);
    EXPECT_EQ(engine.Find("Till")->GetComponent<Recorder>()->link.Get(), &scene.Root(1).Child(0));
    EXPECT_EQ(engine.Find("Door")->GetComponent<Recorder>()->link.Get(), &scene.Root(0));
}

TEST_F(SceneFileTest, ABadFileLeavesTheCurrentSceneAndRunsNothingOfItsOwn) {
    Write("scenes/Shop.json", kShop);
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Shop"));
    // Takes out what the good scene's start recorded, so that an "Awake" found later can only come
    // from the refused file. The log is cleared for the same reason, as its lines are counted
    // below.
    Take();
    DebugLog::Clear();
    Write("scenes/Broken.json",
          R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "link": "Missing"}]}]})");
    EXPECT_FALSE(engine.Loader().LoadScene("Broken"));
    // A load by name takes effect at the end of a frame. Running one shows that the refused load
    // left nothing waiting that would still replace the scene.
    Frames(1);
    EXPECT_EQ(engine.ActiveScene().Name(), "Shop");
    EXPECT_NE(engine.Find("Canvas/Bag"), nullptr);
    for (auto& j : Take()) EXPECT_THAT(j, ::testing::Not(HasSubstr("Awake")));
    const auto lines = DebugLog::Lines();
    // A refused scene logs one heading with the number of errors and then a line for each error,
    // so one error makes two lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Scene 'Broken' not loaded: 1 error");
    EXPECT_EQ(lines[1], "scenes/Broken.json: /objects/0/components/0/link: reference 'Missing' does not resolve");
    EXPECT_FALSE(engine.Loader().LoadScene("NoSuchScene"));
    // The path leads to a scene file that does exist, so what is refused here is a name that is a
    // path, not a missing file.
    EXPECT_FALSE(engine.Loader().LoadScene("../scenes/Shop"));
}

TEST_F(SceneFileTest, LoadsByNameAtTheEndOfTheFrameAndAsynchronously) {
    Write("scenes/Shop.json", kShop);
    Write("scenes/Next.json", R"({"objects": [{"name": "Floor"}]})");
    // The order in this list sets the build indices from 0: Next is 0 and Shop is 1, which is what
    // BuildIndex is checked against below.
    Write("scenes/build.json", R"(["Next", "Shop"])");
    ASSERT_TRUE(engine.Loader().LoadScene("Shop"));
    EXPECT_EQ(engine.Find("Shop"), nullptr) << "not before the end of the frame";
    Frames(1);
    EXPECT_EQ(engine.ActiveScene().Name(), "Shop");
    EXPECT_EQ(engine.ActiveScene().BuildIndex(), 1);

    // With this set, a single frame is enough to finish the load, so the checks after Frames(1) do
    // not depend on how fast the file is parsed.
    engine.Loader().waitForParsing = true;
    auto handle = engine.Loader().LoadSceneAsync("Next", LoadMode::Additive);
    // Checked before any frame has run: even with waitForParsing set, the handle stays undone
    // until the frame that brings the scene in.
    EXPECT_FALSE(handle->IsDone());
    EXPECT_LT(handle->Progress(), 1.0f);
    Frames(1);
    ASSERT_TRUE(handle->IsDone()) << ::testing::PrintToString(DebugLog::Lines());
    EXPECT_FALSE(handle->Failed());
    EXPECT_FLOAT_EQ(handle->Progress(), 1.0f);
    EXPECT_EQ(engine.Scenes().size(), 2u) << "additive keeps the scene that was there";
    EXPECT_NE(engine.Find("Floor"), nullptr);
    EXPECT_NE(engine.Find("Canvas/Bag"), nullptr);
}

TEST_F(SceneFileTest, TemplatesWithOverridesAndAdditions) {
    // The link in Bag is written against the template's own root, without naming it: "Shelf/1" and
    // not "Layout/Shelf/1". That lets it hold when an instance gives the root another name, as the
    // scene below does with "Store".
    Write("resources/shop/Layout.json", R"({"name": "Layout", "children": [
        {"name": "Shelf", "children": [
          {"name": "0", "components": [{"type": "Image", "sprite": "shape:rect"}]},
          {"name": "1", "components": [{"type": "Image", "sprite": "shape:rect"}]}]},
        {"name": "Bag", "components": [{"type": "Recorder", "label": "bag", "link": "Shelf/1"}]}]})");
    // Keys under overrides and add are paths from the template's root, with "." for the root
    // itself. An override changes a component or object that the template already has, found by
    // type name or path, while add brings in new components and children.
    Write("scenes/Beach.json", R"({"objects": [
        {"template": "shop/Layout", "name": "Store", "position": [1, 0],
         "overrides": {"Shelf/0": {"components": {"Image": {"sprite": "emoji:👙"}}},
                       "Shelf/1": {"active": false}},
         "add": {".": {"components": [{"type": "Recorder", "label": "store", "link": "Shelf/0"}]},
                 "Shelf": {"children": [{"name": "2"}]}}}]})");
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Beach")) << ::testing::PrintToString(DebugLog::Lines());
    auto* store = engine.Find("Store");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->LocalPosition().x, 1.0f);
    auto* shelf0 = engine.Find("Store/Shelf/0");
    EXPECT_EQ(shelf0->GetComponent<Image>()->sprite->source, "👙");
    EXPECT_FALSE(store->FindPath("Shelf/1")->ActiveSelf());
    EXPECT_NE(engine.Find("Store/Shelf/2"), nullptr);
    EXPECT_EQ(store->GetComponent<Recorder>()->link.Get(), shelf0) << "paths start at the template root";
    // The link made inside the template follows into the instance, and it still resolves although
    // an override has made its target inactive.
    EXPECT_EQ(store->FindPath("Bag")->GetComponent<Recorder>()->link.Get(), store->FindPath("Shelf/1"));
    EXPECT_EQ(store->FindPath("Bag")->GetComponent<Recorder>()->link.Get(), store->FindPath("Shelf/1"));

    // A bad override names the scene file; a problem inside the template names the template.
    const auto errors = ErrorsOf(R"({"objects": [{"template": "shop/Layout", "name": "S",
        "overrides": {"Shelf/9": {"active": false}, "Bag": {"components": {"Image": {}}}}}]})");
    // In a JSON pointer a slash within a key is written ~1, so the key "Shelf/9" appears as
    // "Shelf~19", which is ~1 followed by 9. The two errors may come in either order.
    EXPECT_THAT(errors, ::testing::UnorderedElementsAre(
                            "scenes/Bad.json: /objects/0/overrides/Shelf~19: no object 'Shelf/9' in the template",
                            "scenes/Bad.json: /objects/0/overrides/Bag/components/Image: object 'Bag' has no Image"));
    Write("resources/shop/Broken.json", R"({"name": "B", "components": [{"type": "Nope"}]})");
    const auto inner = ErrorsOf(R"({"objects": [{"template": "shop/Broken"}]})");
    ASSERT_EQ(inner.size(), 1u);
    // The pointer counts from the root of the template file, hence /components/0 with no /objects
    // before it. The part in brackets says which scene object brought the template in.
    EXPECT_EQ(inner[0],
              "resources/shop/Broken.json: /components/0/type: unknown type 'Nope' (template used at scenes/Bad.json: "
              "/objects/0)");
    // A template that names itself would be expanded without end, so the loader must notice the
    // repeat and report it at the key that closes the circle.
    Write("resources/shop/Loop.json", R"({"template": "shop/Loop"})");
    EXPECT_THAT(ErrorsOf(R"({"objects": [{"template": "shop/Loop"}]})"),
                ::testing::ElementsAre(
                    "resources/shop/Loop.json: /template: template 'resources/shop/Loop.json' includes itself "
                    "(template used at scenes/Bad.json: /objects/0)"));
}

/// A behaviour with a reference its scene data must set and a component reference.
class Hanger : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    Required<SceneObject> hook;
    // May stay unset without an error, unlike the Required field above it. If the data does give a
    // path, the object there must carry an Image.
    Ref<Image> picture;
    // Boost.Describe knows only the members listed here, in the order public, protected, private.
    // A field missing from the list could not be found by its name through the description.
    BOOST_DESCRIBE_CLASS(Hanger, (Behaviour), (hook, picture), (), ())
};

// One scene, the templates it uses and the whole text of the single error expected. In contrast to
// BadFile, the line is compared in full, so the wording, the place and the absence of other errors
// are all part of the check.
struct OneCause {
    const char* what;
    std::vector<std::pair<std::string, std::string>> templates;  // path under resources/, text
    std::string scene;
    std::string line;  // the one error
};

class OneCauseOneLine : public SceneFileTest, public ::testing::WithParamInterface<OneCause> {};

TEST_P(OneCauseOneLine, ReportsTheCauseAtItsPlaceAndNothingThatFollowsFromIt) {
    // Comes before the build, or "Hanger" would itself be reported as an unknown type and hide the
    // error under test.
    RegisterType<Hanger>("Hanger");
    // Paths here leave out the extension, as the scenes do when they name a template. They must
    // start with shop/, a folder the fixture has already made.
    for (const auto& [path, text] : GetParam().templates) Write("resources/" + path + ".json", text);
    EXPECT_THAT(ErrorsOf(GetParam().scene), ::testing::ElementsAre(GetParam().line)) << GetParam().what;
}

// Several cases hold faults that follow from the first. With "Imag" unknown, A has neither the
// operation Launch nor an Image, yet only the type is reported. A faulty template used twice is
// told once, at its first use. Children refused under an instance do not report their own bad
// hook. In the cycle, Ping uses Pong and Pong uses Ping again, so the error stands in Pong and the
// brackets list the way there: the scene first, then Ping.
INSTANTIATE_TEST_SUITE_P(
    Table, OneCauseOneLine,
    ::testing::Values(
        OneCause{"a check of its own",
                 {},
                 R"({"objects": [{"name": "B", "components": [{"type": "Hanger"}]}]})",
                 "scenes/Bad.json: /objects/0/components/0: hook is not set"},
        OneCause{"an unknown type and what uses it",
                 {},
                 R"({"objects": [{"name": "A", "components": [{"type": "Imag"}]},
                    {"name": "B", "components": [{"type": "Button", "onClick": [{"target": "A", "operation": "Launch"}]},
                                                 {"type": "Hanger", "hook": "A", "picture": "A"}]}]})",
                 "scenes/Bad.json: /objects/0/components/0/type: unknown type 'Imag'"},
        OneCause{
            "an unknown type in a template used twice, overridden",
            {{"shop/Typo", R"({"name": "T", "components": [{"type": "Imag"}],
                                    "children": [{"name": "K", "components": [{"type": "Hanger", "hook": "..", "picture": ".."}]}]})"}},
            R"({"objects": [{"template": "shop/Typo", "overrides": {".": {"components": {"Image": {"color": "#ffffff"}}}}},
                                 {"template": "shop/Typo", "name": "U"}]})",
            "resources/shop/Typo.json: /components/0/type: unknown type 'Imag' (template used at scenes/Bad.json: "
            "/objects/0)"},
        OneCause{"a reference that does not resolve",
                 {},
                 R"({"objects": [{"name": "B", "components": [{"type": "Hanger", "hook": "Nowhere"}]}]})",
                 "scenes/Bad.json: /objects/0/components/0/hook: reference 'Nowhere' does not resolve"},
        OneCause{"a component reference to an object without it",
                 {},
                 R"({"objects": [{"name": "B", "components": [{"type": "Hanger", "hook": ".", "picture": "."}]}]})",
                 "scenes/Bad.json: /objects/0/components/0/picture: object 'B' has no Image"},
        OneCause{"a bad reference inside a template",
                 {{"shop/Lost", R"({"name": "L", "components": [{"type": "Hanger", "hook": "Gone"}]})"}},
                 R"({"objects": [{"name": "X", "children": [{"template": "shop/Lost"}]}]})",
                 "resources/shop/Lost.json: /components/0/hook: reference 'Gone' does not resolve "
                 "(template used at scenes/Bad.json: /objects/0/children/0)"},
        OneCause{"a template cycle through another",
                 {{"shop/Ping", R"({"template": "shop/Pong"})"},
                  {"shop/Pong", R"({"name": "P", "children": [{"template": "shop/Ping"}]})"}},
                 R"({"objects": [{"name": "X", "children": [{"template": "shop/Ping"}]}]})",
                 "resources/shop/Pong.json: /children/0/template: template 'resources/shop/Ping.json' includes itself "
                 "(template used at scenes/Bad.json: /objects/0/children/0 → resources/shop/Ping.json: /)"},
        OneCause{"children under a template instance, built before it was known to be one",
                 {{"shop/Plain", R"({"name": "P"})"}},
                 R"({"objects": [{"children": [{"name": "C", "components": [{"type": "Hanger", "hook": "Nowhere"}]}],
                                  "template": "shop/Plain"}]})",
                 "scenes/Bad.json: /objects/0/children: unknown key 'children' of a template instance (template, name, "
                 "active, tag, position, scale, rotation, overrides, add)"},
        OneCause{"a key given twice in a template",
                 {{"shop/Twice", R"({"name": "T", "name": "U"})"}},
                 R"({"objects": [{"template": "shop/Twice"}]})",
                 "resources/shop/Twice.json: /name: key 'name' is given twice (template used at scenes/Bad.json: "
                 "/objects/0)"}),
    kCaseName);

TEST_F(SceneFileTest, ResourcesLoadOnceAndCopyIntoTheScene) {
    Write("resources/shop/Coin.json", R"({"name": "Coin", "components": [{"type": "Recorder", "label": "coin"}]})");
    const SceneObject* templ = engine.Loader().LoadResource("shop/Coin");
    // Asserted because the template is dereferenced for the copy further down.
    ASSERT_NE(templ, nullptr);
    // The same address shows that the second call returned the object made by the first and did
    // not read the file again.
    EXPECT_EQ(engine.Loader().LoadResource("shop/Coin"), templ);
    EXPECT_EQ(engine.Loader().LoadResource("shop/None"), nullptr);
    EXPECT_TRUE(Take().empty()) << "a template never runs";
    auto& copy = engine.Instantiate(*templ);
    EXPECT_EQ(copy.GetComponent<Recorder>()->label, "coin");
    // Instantiating is what starts a behaviour: Awake first, then OnEnable, and nothing else
    // before a frame has run.
    EXPECT_THAT(Take(), ::testing::ElementsAre("coin:Awake", "coin:OnEnable"));
}

TEST_F(SceneFileTest, ALinkMayPointWithinAssetsButNeverOut) {
    // Lies beside root_ and not in it, and its name begins with the whole of root_. Comparing the
    // two paths as plain text would take it for a part of the folder. The fixture does not delete
    // it, so the test does.
    const auto outside = root_.string() + "-outside";
    std::filesystem::create_directories(outside);
    std::ofstream(outside + "/Coin.json") << R"({"name": "Coin"})";
    Write("resources/shop/Coin.json", R"({"name": "Coin"})");
    std::filesystem::create_symlink(root_ / "resources/shop/Coin.json", root_ / "resources/shop/Alias.json");
    std::filesystem::create_symlink(outside + "/Coin.json", root_ / "resources/shop/Escape.json");
    // Here the folder is the link, and Coin.json within it is an ordinary file. Looking at the
    // last part of the path alone would miss it; each folder on the way has to be followed too.
    std::filesystem::create_symlink(outside, root_ / "resources/away");

    EXPECT_NE(engine.Loader().LoadResource("shop/Alias"), nullptr);
    EXPECT_EQ(engine.Loader().LoadResource("shop/Escape"), nullptr) << "a file that links out";
    EXPECT_EQ(engine.Loader().LoadResource("away/Coin"), nullptr) << "a folder that links out";
    std::filesystem::remove_all(outside);
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

/// Operations that take components, as a settings popup's do.
class Volume : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    std::vector<std::string> heard;
    // Uses the pointer without a check and so relies on the call being skipped when no Slider was
    // given. It takes a plain pointer and Flip takes a Ref, so both ways of declaring a component
    // parameter are covered.
    void AdjustMusicVolume(Slider* s) {
        // to_string writes 0.4 as "0.400000", and its first three characters give "0.4".
        heard.push_back(s->Owner().Name() + " " + std::to_string(s->Value()).substr(0, 3));
    }
    void Flip(Ref<Toggle> t) { heard.push_back(t->Owner().Name() + (t->IsOn() ? " on" : " off")); }
    // The operations are listed because they are looked up by name from scene data and from
    // SendMessage. The list of heard calls is left out and so is no part of the description.
    BOOST_DESCRIBE_CLASS(Volume, (Behaviour), (AdjustMusicVolume, Flip), (), ())
};

TEST_F(SceneFileTest, AnOperationBoundInSceneDataIsPassedItsComponent) {
    RegisterType<Volume>("Volume");
    // The argument names an object, not a component. Which component is passed follows from the
    // operation's parameter: the Slider of Music for AdjustMusicVolume, the Toggle of Sound for
    // Flip.
    Write("scenes/Settings.json", R"({"objects": [
      {"name": "Settings", "components": [{"type": "Volume"}]},
      {"name": "Music", "components": [{"type": "Slider",
        "onValueChanged": [{"target": "Settings", "operation": "AdjustMusicVolume", "arg": {"object": "Music"}}]}]},
      {"name": "Sound", "components": [{"type": "Toggle",
        "onValueChanged": [{"target": "Settings", "operation": "Flip", "arg": {"object": "Sound"}}]}]}
    ]})");
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Settings")) << ::testing::PrintToString(DebugLog::Lines());
    auto& volume = *engine.Find("Settings")->GetComponent<Volume>();
    auto& slider = *engine.Find("Music")->GetComponent<Slider>();
    // Setting the value raises onValueChanged, which calls the operation bound in the scene file;
    // the test does not touch Volume itself.
    slider.SetValue(0.4f);
    engine.Find("Sound")->GetComponent<Toggle>()->SetIsOn(false);
    EXPECT_EQ(volume.heard, (std::vector<std::string>{"Music 0.4", "Sound off"}));

    // By name, given the component or an object that carries one.
    volume.heard.clear();
    // The slider is handed over as a reference to the base type Component, so the call has to find
    // out that it is a Slider. The next line gives an object instead, whose Toggle must be looked
    // up.
    SendMessage(*engine.Find("Settings"), "AdjustMusicVolume", Ref<Component>(&slider));
    SendMessage(*engine.Find("Settings"), "Flip", Ref<SceneObject>(engine.Find("Sound")));
    EXPECT_EQ(volume.heard, (std::vector<std::string>{"Music 0.4", "Sound off"}));
    // Must stand before the calls below, which log on purpose; the comparison at the end of the
    // test also counts on the log being empty at this point.
    EXPECT_TRUE(DebugLog::Lines().empty()) << ::testing::PrintToString(DebugLog::Lines());

    // What does not carry the component is one line, and the call is skipped.
    volume.heard.clear();
    // Three ways to miss: Sound is an object with a Toggle but no Slider, the slider is a
    // component of the wrong type, and 3 is no component at all. Each has its own wording in the
    // log.
    SendMessage(*engine.Find("Settings"), "AdjustMusicVolume", Ref<SceneObject>(engine.Find("Sound")));
    SendMessage(*engine.Find("Settings"), "Flip", Ref<Component>(&slider));
    SendMessage(*engine.Find("Settings"), "Flip", 3);
    EXPECT_TRUE(volume.heard.empty());
    EXPECT_EQ(DebugLog::Lines(),
              (std::vector<std::string>{
                  "Volume on Settings: AdjustMusicVolume skipped: takes a Slider, was given an object without one",
                  "Volume on Settings: Flip skipped: takes a Toggle, was given another component",
                  "Volume on Settings: Flip skipped: takes a Toggle, was given an int"}));
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

/// A behaviour with a reference its scene data must set.
class Needy : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    Required<SceneObject> target;
    // Left unset it is no error; it stands beside the required field so that a test can set this
    // one alone.
    Ref<SceneObject> optional;
    BOOST_DESCRIBE_CLASS(Needy, (Behaviour), (target, optional), (), ())
};

TEST_F(SceneFileTest, ARequiredReferenceLeftUnsetRefusesTheFileAndIsRemappedInCopies) {
    RegisterType<Needy>("Needy");
    // Only the optional field is set, to show that it does not make up for the required one. The
    // pointer ends at the component, since a field that is absent has no place of its own in the
    // text.
    EXPECT_EQ(ErrorsOf(R"({"objects": [{"name": "A", "components": [{"type": "Needy", "optional": "A"}]}]})"),
              std::vector<std::string>{"scenes/Bad.json: /objects/0/components/0: target is not set"});
    Write("scenes/Good.json", R"({"objects": [{"name": "A", "children": [{"name": "B"}],
                                                "components": [{"type": "Needy", "target": "A/B"}]}]})");
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Good")) << ::testing::PrintToString(DebugLog::Lines());
    SceneObject& a = *engine.Find("A");
    EXPECT_EQ(a.GetComponent<Needy>()->target.Get(), engine.Find("A/B"));
    // A and its child B are copied together, so the reference to B must move to the copy's B. If
    // it were copied as it stands, the copy would act on the original's child.
    SceneObject& copy = engine.Instantiate(a);
    EXPECT_EQ(copy.GetComponent<Needy>()->target.Get(), &copy.Child(0)) << "points at the copy's own child";
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

TEST_F(SceneFileTest, ARunWithAnotherAssetsFolderGetsThatFoldersClipsAndPictures) {
    // The fixture makes only scenes and resources, and a stream creates no folders, so this one is
    // made before the clip is written.
    std::filesystem::create_directories(root_ / "sounds");
    std::ofstream(root_ / "sounds" / "Beep.json") << R"({"frequency": 300})";
    const char* scene = R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Beep"},
                           {"type": "Image", "sprite": {"emoji": "👜"}}]}]})";
    Write("scenes/Sound.json", scene);
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Sound")) << ::testing::PrintToString(DebugLog::Lines());
    // Kept over both changes of folder, so the clip stays alive and its address cannot be given to
    // another one. That makes the comparison at the end of the test meaningful.
    const ClipRef first = engine.Find("Speaker")->GetComponent<AudioSource>()->clip;
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->frequency, 300);
    const SpriteRef picture = engine.Find("Speaker")->GetComponent<Image>()->sprite;

    // The same names under another folder.
    const auto other = root_.string() + "-other";
    std::filesystem::remove_all(other);
    std::filesystem::create_directories(std::filesystem::path(other) / "sounds");
    std::filesystem::create_directories(std::filesystem::path(other) / "scenes");
    std::ofstream(std::filesystem::path(other) / "sounds" / "Beep.json") << R"({"frequency": 500})";
    std::ofstream(std::filesystem::path(other) / "scenes" / "Sound.json") << scene;
    // Both have to change: the asset root decides where clips and pictures are found, the scenes
    // folder where "Sound" is read from.
    Assets::SetRoot(other);
    engine.Loader().SetScenesFolder(std::filesystem::path(other) / "scenes");
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Sound")) << ::testing::PrintToString(DebugLog::Lines());
    // The clip is called Beep in both folders. A cache that went by name alone would still answer
    // with the first one and its 300.
    EXPECT_FLOAT_EQ(engine.Find("Speaker")->GetComponent<AudioSource>()->clip->frequency, 500);
    EXPECT_NE(engine.Find("Speaker")->GetComponent<Image>()->sprite, picture) << "its own cache";

    Assets::SetRoot(root_);  // back: the first folder's clip again, read once
    engine.Loader().SetScenesFolder(root_ / "scenes");
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Sound"));
    // Equality is by reference, so the first folder's cache was kept while the other folder was in
    // use and was not filled anew.
    EXPECT_EQ(engine.Find("Speaker")->GetComponent<AudioSource>()->clip, first);
    // This folder lies beside root_, so the fixture's destructor would leave it behind.
    std::filesystem::remove_all(other);
}

TEST_F(SceneFileTest, ARunHasItsOwnFolderAndCachesAndEndsWithThem) {
    std::filesystem::create_directories(root_ / "sounds");
    std::ofstream(root_ / "sounds" / "Beep.json") << R"({"frequency": 300})";
    Write("scenes/Sound.json", R"({"objects": [{"name": "Speaker", "components": [
                                      {"type": "AudioSource", "clip": "Beep"}]}]})");
    const std::filesystem::path outside = Assets::Root();
    TypeRegistry& types = TypeRegistry::Global();
    // Weak on purpose: a strong reference would keep the clip alive by itself, and the check after
    // the block could not tell whether the run had let go of it.
    std::weak_ptr<const AudioClip> heard;
    {
        RunContext run;
        EXPECT_EQ(Assets::Root(), outside) << "a run starts where it was made";
        EXPECT_EQ(&TypeRegistry::Global(), &types) << "one table of the program's types";
        ASSERT_TRUE(engine.Loader().LoadSceneNow("Sound")) << ::testing::PrintToString(DebugLog::Lines());
        heard = engine.Find("Speaker")->GetComponent<AudioSource>()->clip;
        ASSERT_FALSE(heard.expired());
        EXPECT_TRUE(RunContext::Current().FindClip("Beep"));
        // The engine belongs to the fixture and outlives the run. Without this step the Speaker's
        // AudioSource would still hold the clip, and it would not expire with the run.
        engine.DestroyImmediate(*engine.Find("Speaker"));
    }
    EXPECT_EQ(Assets::Root(), outside);
    EXPECT_TRUE(heard.expired()) << "the run's clips went with it";
    // Beep.json is still on disk at this point, so finding nothing also shows that FindClip looks
    // in the cache and does not load.
    EXPECT_FALSE(RunContext::Current().FindClip("Beep")) << "same folder, but not this run's cache";
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

TEST_F(SceneFileTest, AClipOfAFileNamesItsLoopAndStaysInsideTheAssets) {
    std::filesystem::create_directories(root_ / "sounds");
    // The numbers agree with each other: a loop of 1411200 samples at 22050 per second lasts 64
    // seconds, the value given as length. The loop starts later than sample 0, so a start that was
    // not read would show.
    std::ofstream(root_ / "sounds" / "Tune.json")
        << R"({"file": "music/Tune.mp3", "rate": 22050, "loopStart": 4096, "loopLength": 1411200, "length": 64})";
    Write("scenes/Sound.json",
          R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Tune"}]}]})");
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Sound")) << ::testing::PrintToString(DebugLog::Lines());
    const ClipRef tune = engine.Find("Speaker")->GetComponent<AudioSource>()->clip;
    ASSERT_TRUE(tune);
    EXPECT_TRUE(tune->FromFile());
    EXPECT_EQ(tune->file, "music/Tune.mp3");
    EXPECT_EQ(tune->fileRate, 22050);
    EXPECT_EQ(tune->loopStart, 4096);
    EXPECT_EQ(tune->loopLength, 1411200);

    struct Case {
        const char* clip;
        const char* error;
    };
    // Each clip has one fault and must give exactly one error: two paths that leave the assets, a
    // rate of 100 under the lower bound of 8000, a negative loop length and a string where a
    // number belongs.
    for (const Case c :
         {Case{R"({"file": "../music/Tune.mp3"})", "asset path '../music/Tune.mp3' is outside assets/"},
          Case{R"({"file": "/etc/passwd"})", "asset path '/etc/passwd' is outside assets/"},
          Case{R"({"file": "music/a.mp3", "rate": 100})", "clip rate must be between 8000 and 192000 Hz"},
          Case{R"({"file": "music/a.mp3", "loopLength": -1})", "a clip's loop must start at a sample"},
          Case{R"({"file": "music/a.mp3", "loopStart": "x"})", "expected"}}) {
        // The clip is written in place as an object instead of being named, so no file under
        // sounds is needed for each case.
        const auto errors =
            ErrorsOf(std::string(R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": )") +
                     c.clip + "}]}]}");
        ASSERT_EQ(errors.size(), 1u) << c.clip << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

// Where a picture comes with its SVG alone (as the web is sent it), it has the size of the PNG
// that the SVG renders to, so every back end lays the scene out alike.
TEST_F(SceneFileTest, APictureSentAsItsSvgAloneHasThePngsSize) {
    std::filesystem::create_directories(root_ / "sprites");
    // Width and height are three times the viewBox, 120 by 270 against 40 by 90, so taking the
    // size from the viewBox would be noticed. No disc.png is written, though the scene asks for
    // one.
    std::ofstream(root_ / "sprites" / "disc.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="270" viewBox="0 0 40 90"></svg>)";
    auto built = engine.Loader().Build(
        R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "png:sprites/disc.png"}]}]})",
        "scenes/Svg.json", "Svg");
    ASSERT_TRUE(built) << ::testing::PrintToString(built.errors);
    // Build only returns the scene. It has to be moved into the engine before Find can see its
    // objects, and the result no longer owns it afterwards.
    engine.AddScene(std::move(built.scene), false);
    const SpriteRef s = engine.Find("A")->GetComponent<Image>()->sprite;
    ASSERT_TRUE(s);
    // The sprite keeps the kind and the name of the PNG the scene asked for; the SVG has supplied
    // nothing but the size.
    EXPECT_EQ(s->kind, Sprite::Kind::Png);
    EXPECT_EQ(s->source, "sprites/disc.png");
    EXPECT_FLOAT_EQ(s->width, 120);
    EXPECT_FLOAT_EQ(s->height, 270);
    // No size, or one that is no whole number of pixels, is no picture.
    for (const char* bad :
         {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 90"></svg>)",
          R"(<svg width="100%" height="100%"></svg>)", R"(<svg width="12.5" height="3"></svg>)", "not a picture"}) {
        // Opening the stream empties the file, so each text replaces the one before. The name is
        // the one read successfully above, and an answer remembered from then would hide the
        // fault.
        std::ofstream(root_ / "sprites" / "disc.svg") << bad;
        EXPECT_THAT(ErrorsOf(R"({"objects": [{"name": "A", "components": [
                                  {"type": "Image", "sprite": "png:sprites/disc.png"}]}]})"),
                    ::testing::Contains(HasSubstr("not a readable PNG")))
            << bad;
    }
}

// Needs no engine and no temporary folder: it walks the assets of the source tree itself, whose
// place is compiled in as FS_SOURCE_DIR. Adding an SVG there whose size differs from its PNG makes
// this test fail.
TEST(PictureSizes, EverySvgInTheAssetsHasTheSizeOfThePngBesideIt) {
    const auto assets = std::filesystem::path(FS_SOURCE_DIR) / "assets";
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".svg") continue;
        auto png = entry.path();
        png.replace_extension(".png");
        EXPECT_EQ(SvgSize(entry.path()), PngSize(png)) << entry.path();
        // The way back must hold too: asked for the PNG, VectorSource has to give the very path of
        // the SVG the walk came upon.
        EXPECT_EQ(VectorSource(png), entry.path());
        ++pictures;
    }
    // Without a lower bound the test would also pass if the walk came upon no SVG at all, since
    // the loop would then check nothing. At least 41 are needed.
    EXPECT_GT(pictures, 40) << "the model's pictures";
}

}  // namespace
}  // namespace fs::testing
