// Every control of every scene is big enough for a child's finger: at 1024 by 768 (a 10-inch
// tablet) its touch area is at least 1 cm each way, 52 pixels there.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layout_boxes.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/input/touch_areas.h"
#include "platform/scene/components.h"
#include "platform/storage/preferences.h"
#include "scenes/registration.h"
#include "support/photo_button.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

constexpr float kScreenW = 1024, kScreenH = 768;
constexpr float kFingerPixels = 52;

/// How a case opens its scene.
struct Opening {
    std::optional<Vec2> screen;  // pixels; the engine's own size when not given
    bool lookChosen = false;     // her look chosen before: no chooser over the scene
};

/// Each case opens one of the game's scenes as a child first sees it.
class ShownScene : public ::testing::Test {
protected:
    // Runs before each test, as gtest builds a new fixture every time. No engine exists yet, so
    // the reset in the first Open() has nothing to do.
    ShownScene() {
        DebugLog::SetEcho(false);
        RegisterSceneTypes();
    }
    /// A fresh memory store and a fresh engine, the scene `name` loaded and its first frame run.
    void Open(const std::string& name, const Opening& opening = {}) {
        engine.reset();  // the last case's engine goes before the store it may still write to
        InstallPreferences(MakeMemoryPreferences());
        // Set between the new store and the load: earlier it would go to the store being replaced,
        // later the scene would already have started without it.
        if (opening.lookChosen) PrefKeys::ModelSkinTone.Set(0);
        engine = std::make_unique<Engine>();
        if (opening.screen) engine->SetScreenSize(*opening.screen);
        // A failed ASSERT returns only from this helper, not from the test that called it, so
        // callers wrap Open() in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(engine->Loader().LoadSceneNow(name));
        engine->Step(1.0f / 60);
    }

    // Replaced by each Open(), which ends the life of every scene object found before. The tests
    // therefore look up their objects again for each scene and keep only copied values across
    // scenes.
    std::unique_ptr<Engine> engine;
};
// These add nothing to the fixture; they only give its tests two suite names, which TEST_F takes
// from the class.
class Overlaps : public ShownScene {};
class Icons : public ShownScene {};

TEST(TouchAreas, EveryControlOfEverySceneIsAFingerWideAt1024By768) {
    DebugLog::SetEcho(false);
    RegisterSceneTypes();
    std::vector<std::string> names;
    // The folder is read instead of a fixed list, so a scene added later is measured without a
    // change here.
    for (const auto& f : std::filesystem::directory_iterator(std::string(FS_SOURCE_DIR) + "/assets/scenes"))
        // Demo is the engine's own sample, whose behaviour the program registers.
        if (f.path().extension() == ".json" && f.path().stem() != "build" && f.path().stem() != "Demo")
            names.push_back(f.path().stem());
    // A directory is listed in no set order; sorting keeps the order of scenes the same from run
    // to run.
    std::sort(names.begin(), names.end());
    // Guards against a wrong or nearly empty folder, over which the loop below would pass without
    // measuring much.
    ASSERT_GT(names.size(), 15u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        InstallPreferences(MakeMemoryPreferences());
        // Declared inside the loop, so it is destroyed before the next pass installs another
        // store, the same order that Open() keeps.
        Engine engine;
        // Set before the scene is built and stepped, because the areas are measured in pixels of
        // this screen.
        engine.SetScreenSize({kScreenW, kScreenH});
        std::ifstream in(std::string(FS_SOURCE_DIR) + "/assets/scenes/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        // Built from the file's text by hand, and not through LoadSceneNow, to have the loader's
        // error messages for the report.
        BuiltScene built = engine.Loader().Build(text.str(), name + ".json", name);
        ASSERT_TRUE(built) << (built.errors.empty() ? "?" : built.errors.front());
        engine.AddScene(std::move(built.scene), false);
        engine.Step(1.0f / 60);
        const Camera* cam = MainCamera(engine);
        ASSERT_NE(cam, nullptr);
        const std::vector<TouchArea> areas = TouchAreas(engine, *cam, TouchAreaView::AsShown);
        // The shorter side decides: an area of 200 by 40 pixels fails, as 40 is under 52. EXPECT
        // lets the loop go on, so one run lists each control that is too small.
        for (const TouchArea& a : areas)
            EXPECT_GE(std::min(a.box.Width(), a.box.Height()), kFingerPixels)
                << a.path << " is " << a.box.Width() << " by " << a.box.Height() << " pixels";
        const auto controls = areas.size();
        // A scene in which no control was found would otherwise pass.
        EXPECT_GT(controls, 0u);
    }
}

TEST_F(Overlaps, InEveryStoreTheBubbleLeavesThePriceTagsAndTheCheerLeavesTheCashMachine) {
    for (const char* name :
         {"Beach", "Candy", "DivaFashion", "DiyFashion", "FabFashion", "Jwellery", "Sass", "ShoeShop", "XmasDress"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Open(name));
        SceneObject* shop = engine->ActiveScene().FindRoot("Shop");
        ASSERT_NE(shop, nullptr);
        // The parts looked up here are used unchecked, so a store scene must keep the names Wish,
        // Shelf and Billing/Machine under its Shop root.
        const ScreenBox bubble = WorldRect(*shop->FindPath("Wish"));
        SceneObject& shelf = *shop->FindPath("Shelf");
        // Makes sure there are items to compare, as an empty shelf would pass the loop.
        ASSERT_GT(shelf.ChildCount(), 3u);
        for (std::size_t i = 0; i < shelf.ChildCount(); ++i) {
            const SceneObject* tag = shelf.Child(i).FindPath("Tag");
            ASSERT_NE(tag, nullptr);
            EXPECT_FALSE(Overlap(bubble, WorldRect(*tag))) << "the thought bubble covers the tag of item " << i;
        }
        const ScreenBox machine = WorldRect(*shop->FindPath("Billing/Machine"));
        // The text and the tick are checked apart from the object that holds them, because a
        // child's rectangle may reach beyond its parent's.
        for (const char* part : {"Billing/Final", "Billing/Final/Text", "Billing/Final/Tick"})
            EXPECT_FALSE(Overlap(machine, WorldRect(*shop->FindPath(part)))) << part << " covers the cash machine";
    }
}

TEST_F(Overlaps, ADressUpsPhotoKeepsTheSidePanelsOut) {
    for (const char* name : {"DressUp", "XmasDressup"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Open(name));
        SceneObject* canvas = engine->ActiveScene().FindRoot("Canvas");
        ASSERT_NE(canvas, nullptr);
        const ScreenBox photo = WorldRect(*canvas->FindPath("Model/PhotoFrame"));
        // An empty frame would have nothing to overlap, and the checks below would prove nothing.
        ASSERT_FALSE(photo.Empty());
        // Panels are gathered as found, the null check being left to the loop below; each category
        // button counts as a panel of its own.
        std::vector<const SceneObject*> panels = {canvas->FindPath("Panel2/Board")};
        const SceneObject& categories = *canvas->FindPath("Categories");
        for (std::size_t i = 0; i < categories.ChildCount(); ++i) panels.push_back(&categories.Child(i));
        for (const SceneObject* panel : panels) {
            ASSERT_NE(panel, nullptr);
            EXPECT_FALSE(Overlap(photo, WorldRect(*panel))) << "the photo takes a slice of " << panel->Path();
        }
    }
}

TEST_F(Overlaps, TheLookChoosersCardIsOpaqueClearOfHerAndHoldsItsDoneButton) {
    const auto body = ModelBody();
    for (const char* name : {"DressUp", "XmasDressup"})
        for (const Vec2 screen : {Vec2{1024, 768}, Vec2{2520, 1080}}) {
            // The two screens differ in shape, not just size: 1024 by 768 is 4:3, while 2520 by
            // 1080 is about 2.33:1, so the card must keep clear of her on a narrow and on a wide
            // view.
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(static_cast<int>(screen.x)));
            ASSERT_NO_FATAL_FAILURE(Open(name, {.screen = screen}));  // no look chosen yet: the chooser opens
            SceneObject* board = engine->Find("Canvas/Chooser/Board");
            ASSERT_NE(board, nullptr);
            // The chooser must really be open, or the card measured below would not be the one a
            // child sees.
            ASSERT_TRUE(board->ActiveInHierarchy());
            const auto* plate = board->GetComponent<Image>();
            ASSERT_NE(plate, nullptr);
            EXPECT_EQ(plate->color.a, 1.0f) << "what lies under the card shows through it";
            const ScreenBox card = WorldRect(*board), done = WorldRect(*board->FindPath("Done"));
            // All four sides are compared strictly, so a button that just reaches the card's edge
            // fails too. The y axis points up: `b` is the lower side and `t` the upper.
            EXPECT_TRUE(card.l < done.l && done.r < card.r && card.b < done.b && done.t < card.t)
                << "the done button pokes out of the card";
            // Her pictures' rectangles hold much empty space: her reach is the model's own measure.
            const SceneObject* model = engine->Find("Canvas/Model");
            ASSERT_NE(model, nullptr);
            for (const char* part : {"arms", "right-hand", "head"})
                EXPECT_FALSE(Overlap(card, BodyPart(*model, body, part))) << "the card touches her " << part;
        }
}

TEST_F(Overlaps, ADressUpsPagingArrowsLeaveItsItems) {
    for (const char* name : {"DressUp", "XmasDressup"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Open(name));
        SceneObject* canvas = engine->ActiveScene().FindRoot("Canvas");
        ASSERT_NE(canvas, nullptr);
        for (const char* panel : {"Panel2", "Panel4"}) {
            SceneObject* p = canvas->FindPath(panel);
            ASSERT_NE(p, nullptr);
            const SceneObject& slots = *p->FindPath("Slots");
            // With few or no slots the loops below would have little to compare and could pass for
            // that reason.
            ASSERT_GT(slots.ChildCount(), 2u);
            for (const char* arrow : {"Up", "Down"}) {
                const ScreenBox a = WorldRect(*p->FindPath(arrow));
                // Each arrow is held against every slot, not only its neighbour, so a slot added
                // or moved anywhere in the panel is covered.
                for (std::size_t i = 0; i < slots.ChildCount(); ++i)
                    EXPECT_FALSE(Overlap(a, WorldRect(slots.Child(i))))
                        << panel << "'s " << arrow << " arrow touches slot " << i;
            }
        }
    }
}

TEST_F(Overlaps, TheOpenSettingsRowStaysInTheViewItsButtonsApart) {
    ASSERT_NO_FATAL_FAILURE(Open("DressUp", {.screen = Vec2{kScreenW, kScreenH}}));
    SceneObject* row = nullptr;
    engine->ForEachObject([&](SceneObject& o) {
        // Found by its own name and its parent's, wherever in the scene the popup hangs. Should
        // several match, the last one visited is used.
        if (o.Name() == "Row" && o.Parent() && o.Parent()->Name() == "Settings") row = &o;
    });
    ASSERT_NE(row, nullptr);
    // No frame is run after this, so the scene has no chance to scale the row back before it is
    // measured.
    row->SetLocalScale({1, 1, 1});  // as the popup stands once it has opened
    const Camera* cam = MainCamera(*engine);
    ASSERT_NE(cam, nullptr);
    // The orthographic size is half the view's height, so times the aspect it is half the width.
    // With the camera at x = 0 and a size of 6, the right edge lies at 6 * 1024 / 768 = 8.
    const float right = cam->Owner().Position().x + cam->orthographicSize * kScreenW / kScreenH;
    ASSERT_GT(row->ChildCount(), 4u);
    for (std::size_t i = 0; i < row->ChildCount(); ++i) {
        const SceneObject& a = row->Child(i);
        EXPECT_LT(WorldRect(a).r, right) << a.Name() << " reaches the screen's edge";
        // Starting at i + 1 takes each pair once and never sets a button against itself.
        for (std::size_t j = i + 1; j < row->ChildCount(); ++j)
            EXPECT_FALSE(Overlap(WorldRect(a), WorldRect(row->Child(j))))
                << a.Name() << " and " << row->Child(j).Name();
    }
}

TEST_F(Overlaps, AControlInsideAPhotosFrameIsHiddenWhileThePhotoIsTaken) {
    for (const char* name : {"DressUp", "XmasDressup", "MakeOver", "MakeOverTobra", "Spa"}) {
        SCOPED_TRACE(name);
        // The look is chosen beforehand, so that the chooser's own buttons do not stand over the
        // frame being checked.
        ASSERT_NO_FATAL_FAILURE(Open(name, {.lookChosen = true}));
        SceneObject* holder = engine->Find("Canvas/Photo");
        ASSERT_NE(holder, nullptr);
        const PhotoButton* photo = holder->GetComponent<PhotoButton>();
        ASSERT_NE(photo, nullptr);
        ASSERT_TRUE(photo->Frame);
        ScreenBox frame = WorldRect(*photo->Frame);
        // A panel that only meets the frame's edge is no part of the photo.
        constexpr float kEdge = 0.01f;
        // Each side moves inward: with the frame's right side at 3.00 and a panel starting at
        // 3.00, the side becomes 2.99 and the two no longer meet.
        frame.l += kEdge, frame.r -= kEdge, frame.b += kEdge, frame.t -= kEdge;
        // Her own pictures (the frame's parent and below) are what the photo is of.
        const SceneObject* model = photo->Frame->Parent();
        std::size_t controls = 0;
        engine->ForEachObject(
            [&](SceneObject& o) {
                // Only buttons matter here, and the camera button is left out by identity, as it
                // is the one that takes the photo.
                if (!o.GetComponent<Button>() || &o == photo->CameraBtn.Get()) return;
                // Climbs from the button itself to the root; meeting the model on the way means
                // the button belongs to her and may stay in the picture.
                for (const SceneObject* p = &o; p; p = p->Parent())
                    if (p == model) return;
                // Counted before the overlap is tested, so the final check shows that buttons were
                // looked at even in a scene where none stands in the frame.
                ++controls;
                if (!Overlap(frame, WorldRect(o))) return;
                // The button itself has to be in the list; having only its parent listed does not
                // satisfy this check.
                const bool hidden = std::any_of(photo->HiddenInPhoto.begin(), photo->HiddenInPhoto.end(),
                                                [&](const Ref<SceneObject>& h) { return h.Get() == &o; });
                EXPECT_TRUE(hidden) << o.Path() << " stands in the photo's frame";
            },
            false);
        EXPECT_GT(controls, 0u);
    }
}

TEST_F(Icons, EachWayOutHasOnePictureEverywhereAndTheGrownUpsDoorLooksLikeNoGame) {
    // The ways out, by the name their buttons carry in every scene and the settings popup.
    std::map<std::string, std::set<std::string>> seen;  // way, pictures
    // Kept only for the failure message, to tell where each picture was met.
    std::map<std::string, std::set<std::string>> where;
    for (const char* name : {"Home", "Menu", "Beach", "DressUp", "MakeOver", "Spa", "RewardMenu", "Gallery"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Open(name));
        // Hidden objects are visited too, so the buttons of a popup that is still closed are
        // counted.
        engine->ForEachObject(
            [&](SceneObject& o) {
                const std::string way = o.Name();
                if (way != "Home" && way != "Menu" && way != "MoreGames") return;
                if (!o.GetComponent<Button>()) return;
                const SceneObject* icon = o.FindPath("Icon");
                const Image* img = icon ? icon->GetComponent<Image>() : nullptr;
                // A button of that name without an Icon child, or with no picture on it, is passed
                // over and not held against the rule.
                if (!img || !img->sprite) return;
                // A set keeps one entry however many scenes use the picture, so a size of 1 below
                // means they all agree.
                seen[way].insert(img->sprite->name);
                where[way].insert(o.Path() + " in " + name);
            },
            true);
    }
    // The loops below visit only ways that were found, so a missing one would go unnoticed without
    // this.
    ASSERT_EQ(seen.size(), 3u) << "Home, Menu and the grown-ups' door are all found";
    for (const auto& [way, pictures] : seen)
        EXPECT_EQ(pictures.size(), 1u) << way << " is drawn as " << ::testing::PrintToString(pictures) << " at "
                                       << ::testing::PrintToString(where[way]);
    std::set<std::string> all;
    for (const auto& [way, pictures] : seen) all.insert(pictures.begin(), pictures.end());
    // Three ways with a picture each make a union of 3; if two of them shared a picture it would
    // be 2.
    EXPECT_EQ(all.size(), seen.size()) << "no picture means two ways";
    for (const char* game : {"emoji:🎮", "emoji:🕹️", "emoji:👾"})
        EXPECT_EQ(seen["MoreGames"].count(game), 0u) << "the grown-ups' door looks like a game";
}

}  // namespace
}  // namespace fs::game::testing
