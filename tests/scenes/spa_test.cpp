// The spa played through the pointer: rubbing tools and the progress bar, the pimples, the
// tool rubbed through RunObj, the cucumber slices and the countdown, tapping the slices away
// and the finish.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "scene_play.h"

namespace fs::game::testing {
namespace {

// Start state for the spa scene under test. The value of unlocked also picks the half of the shelf
// that shows: 0 to 4 show tools 0 to 4, and 5 to 7 show tools 5 to 7.
struct SpaData {
    int unlocked = 0;      // the tool that starts unlocked (the scene may start at any step)
    std::string toolName;  // a name for tool 0 other than "0"
};

// Path of tool i while it lies on the shelf under its number. A held or renamed tool is not found
// this way; ToolObj goes through the game's own reference instead.
std::string Tool(int i) { return "Canvas/Shelf/" + std::to_string(i); }

// Both pointer flags move together, because a tool or slice counts as unlocked here only when its
// group has both.
Json CanvasGroupOf(bool on, float alpha = 1) {
    return {{"type", "CanvasGroup"}, {"alpha", alpha}, {"interactable", on}, {"blocksRaycasts", on}};
}

// Builds the whole scene as JSON, so every test also passes the loader's checks. Children of the
// canvas are placed in canvas units, 100 to one world unit; the three radii in the Spa data are in
// world units.
Json SpaSceneData(const SpaData& d) {
    auto hidden = [](Json o) {
        o["active"] = false;
        return o;
    };
    // The tools, with the children each works with.
    Json tools = Json::array();
    // Tools get only the helper children they work with. Tests fetch these by name, so a rename
    // here must be followed in the ToolChild calls. Tool 4's tip at 60 canvas units ends up 0.6
    // world units above the tool.
    for (int i = 0; i < 8; ++i) {
        Json children = Json::array();
        switch (i) {
            case 0: children = {Node("Sparks", {}, {{{"type", "ParticleSystem"}}})}; break;
            case 1: children = {hidden(Node("Foam", {}, {Picture("🫧", false)}))}; break;
            case 3: children = {Node("Handle"), Node("Head"), hidden(Node("Steam", {}, {Picture("💨", false)}))}; break;
            case 4: children = {Node("Tip", {0, 60}), Node("Pop", {}, {{{"type", "ParticleSystem"}}})}; break;
            case 7: children = {hidden(Node("Glow", {}, {Picture("✨", false)}))}; break;
            default: break;
        }
        // Only the starting tool's group takes the pointer; the other tools must be unlocked by
        // play.
        Json components = {Rect(80, 80), Picture("🧴"), CanvasGroupOf(i == d.unlocked),
                           DragEvents("/Game", "OnBeginDrag", "OnDrag", "OnEndDrag")};
        // The animator starts disabled, so a test that finds it enabled knows that the rubbing did
        // it.
        if (i == 3) components.push_back({{"type", "Animator"}, {"enabled", false}});
        const std::string name = i == 0 && !d.toolName.empty() ? d.toolName : std::to_string(i);
        Json tool = Node(name, {0, 350.0f - 100.0f * i}, components, children);
        // Hides the half of the shelf that the starting tool is not in. With unlocked = 6, tools 0
        // to 4 start inactive and 5 to 7 active.
        if ((i >= 5) != (d.unlocked >= 5)) tool["active"] = false;
        tools.push_back(tool);
    }

    // The face: a fading-in layer for every rubbing tool, a fading-out one for tools 0, 1 and 5.
    Json face = Json::array(), spaArr = Json::array(), invisible = Json::array();
    // Both arrays keep one entry per tool, with null where a tool has no layer, so that index i
    // means tool i. Tools 4 and 6 get no layer at all: they work on pimples and slices.
    for (int i = 0; i < 8; ++i) {
        const bool in = i != 4 && i != 6, out = i == 0 || i == 1 || i == 5;
        if (in) face.push_back(Node("In" + std::to_string(i), {}, {Picture("🌸", false), CanvasGroupOf(false, 0)}));
        if (out) face.push_back(Node("Out" + std::to_string(i), {}, {Picture("🟤", false), CanvasGroupOf(false, 1)}));
        spaArr.push_back(in ? Json("Canvas/Face/In" + std::to_string(i)) : Json(nullptr));
        invisible.push_back(out ? Json("Canvas/Face/Out" + std::to_string(i)) : Json(nullptr));
    }
    // In world units the pimples sit at (-0.5, 0.5), (-0.4, 0.45), (0.6, -0.3) and (0.6, 0.4). The
    // first two are close enough to fall under one tip position; the pimple test's drag points
    // depend on these numbers.
    face.push_back(Node("Pimples", {}, Json::array(),
                        {Node("P0", {-50, 50}), Node("P1", {-40, 45}), Node("P2", {60, -30}), Node("P3", {60, 40})}));
    for (const char* side : {"SliceL", "SliceR"}) {
        // The slices lie at world (-0.8, 0.6) and (0.8, 0.6). A release at (0, 0.6) is 0.8 from
        // each, inside SliceRadius 1, so it reaches both. The button passes its own slice as the
        // argument, and the closed group keeps taps out until the game opens it.
        Json slice = Node(side, {std::string(side) == "SliceL" ? -80.0f : 80.0f, 60},
                          {Rect(60, 60),
                           Picture("🥒"),
                           CanvasGroupOf(false),
                           {{"type", "Button"},
                            {"onClick",
                             {{{"target", "/Game"},
                               {"operation", "CucumberClickFun"},
                               {"arg", {{"object", std::string("Canvas/Face/") + side}}}}}}}});
        slice["active"] = false;
        face.push_back(slice);
    }

    // Apart from the tools and the slices, the pictures here are not raycast targets, so the face,
    // its layers and the hint hand cannot take a press meant for a tool or a slice.
    Json canvas =
        Node("Canvas", {}, Json::array(),
             {Node("Face", {}, {Rect(300, 300), Picture("🙂", false)}, face),
              Node("Shelf", {-700, 0}, Json::array(), tools), Node("Drag"),
              hidden(Node("Loader", {0, -420}, {Rect(400, 40), Picture("⬜", false)},
                          {Node("Bar", {}, {Rect(400, 40), Picture("🟩", false)})})),
              hidden(Node("Sponge", {}, {Picture("🧽", false)})), hidden(Node("Slice", {}, {Picture("🥒", false)})),
              hidden(Node("Timer", {0, 420}, {{{"type", "Text"}, {"text", ""}}})),
              hidden(Node("Next", {800, -420}, {Picture("▶️", false)})),
              hidden(Node("Arrow", {0, 200}, {Picture("⬇️", false)})),
              hidden(Node("Final", {}, {Picture("🎉", false)})), Node("Hand", {}, {Picture("👆", false)})});
    // With this scale the shelf at x = -700 is at world x = -7 and tool i at world y = 3.5 - i,
    // within the camera's half-height of 5.
    canvas["scale"] = 0.01;
    // Empties the progress bar by its x scale. The indices rely on the order above: Loader is the
    // canvas's fourth child and Bar its first child.
    canvas["children"][3]["children"][0]["scale"] = {0, 1, 1};

    Json toolRefs = Json::array();
    // The reference must follow a renamed tool 0; otherwise the path would point at nothing and
    // the loader would meet a different problem from the wrong name.
    for (int i = 0; i < 8; ++i)
        toolRefs.push_back("Canvas/Shelf/" + (i == 0 && !d.toolName.empty() ? d.toolName : std::to_string(i)));
    Json game = {{"type", "Spa"},
                 {"HandAnim", "Canvas/Hand"},
                 {"ParentObj", "Canvas/Drag"},
                 {"FaceHit", "/FaceHit"},
                 {"Loader", "Canvas/Loader"},
                 {"LoaderBar", "Canvas/Loader/Bar"},
                 {"PimbleObj", "Canvas/Face/Pimples"},
                 {"RunObj", "Canvas/Sponge"},
                 {"CucumberObj", "Canvas/Slice"},
                 {"TimerObj", "Canvas/Timer"},
                 {"NextBtn", "Canvas/Next"},
                 {"ArrowAnim", "Canvas/Arrow"},
                 {"FinalPart", "Canvas/Final"},
                 {"PropsArr", toolRefs},
                 {"SpaArr", spaArr},
                 {"InvisibleArr", invisible},
                 {"CucumberArr", {"Canvas/Face/SliceL", "Canvas/Face/SliceR"}},
                 {"TimerText", "Canvas/Timer"},
                 {"FaceRadius", 1.0},
                 {"PimpleRadius", 0.3},
                 {"SliceRadius", 1.0}};
    // FaceHit is a marker at world (0, 0) outside the canvas, so that distances to it are exact.
    return SceneOf({Node("Game", {}, {game}), Node("FaceHit"), canvas});
}

class SpaPlay : public ScenePlay {
protected:
    // Looked up at each call, so it follows the current engine when a test makes a fresh one.
    Spa& Game() { return Get<Spa>("Game"); }
    /// Tool i wherever it is (a held tool sits under the drag layer).
    SceneObject& ToolObj(int i) { return *Game().PropsArr[static_cast<std::size_t>(i)]; }
    SceneObject& ToolChild(int i, const char* name) { return *ToolObj(i).FindChild(name); }
    bool Unlocked(int i) {
        const auto& g = *ToolObj(i).GetComponent<CanvasGroup>();
        return g.interactable && g.blocksRaycasts;
    }
    // The bar's fill is its x scale, from 0 for empty.
    float Bar() { return Object("Canvas/Loader/Bar").LocalScale().x; }
    float Alpha(const std::string& layer) { return Get<CanvasGroup>("Canvas/Face/" + layer).alpha; }

    /// Grabs tool i and holds it at `at` for `events` drag events (not released).
    void Hold(int i, int events, Vec3 at = {}) {
        // The press itself is no drag event; each move after it is one, even when the pointer
        // stays at the same point. Hold(0, 5) therefore gives five events.
        Press(ToolObj(i).Position());
        for (int e = 0; e < events; ++e) MoveTo(at);
    }
    /// One more drag event at `at` of the tool held.
    void Rub(Vec3 at = {}) { MoveTo(at); }
};

/// LoaderVal after n steps of 0.01, added in single precision as the game adds them.
float Steps(int n) {
    // Repeated float addition drifts from n * 0.01f, so the sum is built by the same additions
    // rather than by a product.
    float v = 0;
    for (int i = 0; i < n; ++i) v += 0.01f;
    return v;
}

// ---- Rubbing -----------------------------------------------------------------------------------

TEST_F(SpaPlay, ARubbingToolWorksOnlyStrictlyInsideOneUnitOfTheFaceInXAndY) {
    // Offsets around the edge of the radius: exactly 1 along an axis or along the diagonal (0.6,
    // 0.8) does not work, 0.99 does, and a z offset of 30 makes no difference.
    struct Case {
        Vec3 offset;  // tool minus face
        bool works;
    } cases[] = {{{1.0f, 0, 0}, false},
                 {{0.99f, 0, 0}, true},
                 {{0, -1.0f, 0}, false},
                 {{0.6f, 0.8f, 0}, false},
                 {{0, 0.99f, 30}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
        // A fresh engine per case keeps progress and sound counts from carrying over; the helpers
        // act on the current engine, which is now this one.
        Engine fresh;
        Load(SpaSceneData({}));
        // The tool lands at exactly (0, 0) under the pointer at the middle of the screen.
        Object("FaceHit").SetPosition(Vec3{} - c.offset);
        Hold(0, 5);
        EXPECT_FLOAT_EQ(Game().LoaderVal, c.works ? Steps(5) : 0.0f);
        // The bar trails LoaderVal by one step: an event shows the value reached so far and then
        // adds to it. After five events LoaderVal is five steps and the bar four.
        EXPECT_FLOAT_EQ(Bar(), c.works ? Steps(4) : 0.0f);
        EXPECT_FLOAT_EQ(Alpha("In0"), c.works ? Steps(5) : 0.0f);
        EXPECT_NEAR(Alpha("Out0"), c.works ? 0.95f : 1.0f, 1e-5f);
        // Three particles per working event: 5 events give 15.
        EXPECT_EQ(ToolChild(0, "Sparks").GetComponent<ParticleSystem>()->EmittedCount(), c.works ? 15 : 0);
        EXPECT_EQ(Plays("specialSrc1") > 0, c.works);
        // The loader shows for a held rubbing tool even when it is out of reach of the face.
        EXPECT_TRUE(Active("Canvas/Loader"));
        Release({});
    }
}

TEST_F(SpaPlay, AToolCompletesAtItsNinetyEighthDragEventOverTheFace) {
    Load(SpaSceneData({}));
    const Vec3 home = ToolObj(0).Position();
    // Taken before the grab, because a held tool moves under the drag layer and has to return to
    // the same slot among its siblings.
    const int index = ToolObj(0).SiblingIndex();
    // One event short of completion: 97 steps are in, and the next tool must still be locked.
    Hold(0, 97);
    EXPECT_TRUE(Unlocked(0));
    EXPECT_FLOAT_EQ(Game().LoaderVal, Steps(97));
    EXPECT_FALSE(Unlocked(1));
    Rub();
    EXPECT_FALSE(Unlocked(0));
    EXPECT_TRUE(Unlocked(1));
    // The value starts from zero again for the next tool.
    EXPECT_EQ(Game().LoaderVal, 0.0f);
    EXPECT_FALSE(Active("Canvas/Loader"));
    // Completion sets the layers to their end values; steps of 0.01 alone would leave them near
    // 0.97 and 0.03 after 97 events. The faded-out layer is then switched off.
    EXPECT_EQ(Alpha("In0"), 1.0f);
    EXPECT_EQ(Alpha("Out0"), 0.0f);
    EXPECT_FALSE(Active("Canvas/Face/Out0"));
    // Back on the shelf, in its place.
    EXPECT_EQ(ToolObj(0).Parent(), &Object("Canvas/Shelf"));
    EXPECT_EQ(ToolObj(0).SiblingIndex(), index);
    EXPECT_EQ(ToolObj(0).Position(), home);
    Release({});
    // The hint hand now runs from tool 1 to the face.
    EXPECT_TRUE(Active("Canvas/Hand"));
    // An active hand alone could be standing still; a running tween shows that the hint is moving.
    EXPECT_GT(Tweens::Count(engine, &Object("Canvas/Hand")), 0);
}

TEST_F(SpaPlay, ReleasingMidwayKeepsTheProgressForTheNextGrab) {
    Load(SpaSceneData({}));
    Hold(0, 40);
    Release({});
    EXPECT_FLOAT_EQ(Game().LoaderVal, Steps(40));
    EXPECT_TRUE(Active("Canvas/Loader"));
    // The grab puts the kept progress on the bar: the tool completes at the 98th event over
    // the face in all, as in one drag.
    Press(ToolObj(0).Position());
    // 40 events before the release and 57 now make 97, so the tool is still unlocked; the next Rub
    // is the 98th.
    for (int e = 1; e <= 57; ++e) Rub();
    EXPECT_TRUE(Unlocked(0));
    Rub();
    EXPECT_TRUE(Unlocked(1));
    EXPECT_FALSE(Unlocked(0));
}

TEST_F(SpaPlay, AFullToolStaysOnTheFaceUntilItCompletesAndCanBeBroughtBackAfterARelease) {
    Load(SpaSceneData({}));
    Hold(0, 97);
    // The bar is full: the tool no longer follows the finger, and completes where it is.
    Rub({3, 3, 0});
    // The point (3, 3) is far outside the radius of 1, so completing there shows that the tool
    // stayed on the face instead of following the pointer.
    EXPECT_TRUE(Unlocked(1));

    // Let go right after the filling step: the tool goes home with a full bar. A grab
    // brings it to the face again, where it completes.
    Engine fresh;
    // Second case in the same test: the same 97 events, but with a release before the completing
    // one.
    Load(SpaSceneData({}));
    Hold(0, 97);
    Release({});
    EXPECT_TRUE(Unlocked(0));
    Press(ToolObj(0).Position());
    // Both moves are within the radius, and the outcome is checked only after the second.
    Rub({0.5f, 0, 0});
    Rub({0.5f, 0, 0});
    EXPECT_FALSE(Unlocked(0));
    EXPECT_TRUE(Unlocked(1));
}

TEST_F(SpaPlay, EachRubbingToolShowsItsWorkAndPutsItAway) {
    struct Case {
        int tool;
        const char* child;  // shown while working
    } cases[] = {{1, "Foam"}, {3, "Steam"}, {7, "Glow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        Engine fresh;
        // Starting at the tool under test saves playing through the earlier ones; for tool 7 it
        // also brings up the second half of the shelf.
        Load(SpaSceneData({.unlocked = c.tool}));
        Hold(c.tool, 3);
        EXPECT_TRUE(ToolChild(c.tool, c.child).ActiveSelf());
        if (c.tool == 3) {
            EXPECT_TRUE(ToolObj(3).GetComponent<Animator>()->enabled);
        }
        Release({});
        // The release alone must hide the child, since three events are far from completing the
        // tool.
        EXPECT_FALSE(ToolChild(c.tool, c.child).ActiveSelf());
        if (c.tool == 3) {
            EXPECT_FALSE(ToolObj(3).GetComponent<Animator>()->enabled);
        }
    }
}

// ---- Pimples, RunObj, slices -------------------------------------------------------------------

TEST_F(SpaPlay, PimplesUnderTheTipGoTogetherAndTheToolCompletesAtTheNextEvent) {
    Load(SpaSceneData({.unlocked = 4}));
    // The tip sits 0.6 above the tool: P0 and P1 lie within 0.3 of it here, P2 and P3 not.
    Press(ToolObj(4).Position());
    // Puts the tip at (-0.45, 0.475), about 0.06 from both P0 and P1, so one event removes both,
    // with one click sound and one particle for each.
    MoveTo({-0.45f, -0.125f, 0});
    EXPECT_EQ(Plays("btnClickSrc"), 2);
    EXPECT_EQ(ToolChild(4, "Pop").GetComponent<ParticleSystem>()->EmittedCount(), 2);
    EXPECT_EQ(Object("Canvas/Face/Pimples").ChildCount(), 2u);
    EXPECT_FALSE(Active("Canvas/Loader"));
    // The tip goes to (0.6, -0.3), right on P2, and with the next move to (0.6, 0.4), right on P3.
    // Single moves jump straight there.
    MoveTo({0.6f, -0.9f, 0});
    MoveTo({0.6f, -0.2f, 0});
    EXPECT_EQ(Object("Canvas/Face/Pimples").ChildCount(), 0u);
    // Removing the last pimple does not complete the tool; the next drag event, finding none left,
    // does.
    EXPECT_TRUE(Unlocked(4));
    MoveTo({0.6f, -0.2f, 0});
    EXPECT_FALSE(Unlocked(4));
    EXPECT_TRUE(Unlocked(5));
    // Completing tool 4 swaps the halves of the shelf: tools 0 to 4 go and 5 to 7 appear.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ToolObj(i).ActiveSelf(), i >= 5) << "tool " << i;
    Release({});
}

TEST_F(SpaPlay, ToolFiveRubsThroughRunObjAndLeavesItsFadingLayerAsRubbed) {
    Load(SpaSceneData({.unlocked = 5}));
    const Vec3 home = ToolObj(5).Position();
    Hold(5, 97);
    EXPECT_TRUE(Active("Canvas/Sponge"));
    // Tool 5 itself never leaves the shelf; the sponge that RunObj refers to is what moves over
    // the face.
    EXPECT_EQ(ToolObj(5).Position(), home);
    Rub();
    EXPECT_FALSE(Unlocked(5));
    EXPECT_TRUE(Unlocked(6));
    EXPECT_FALSE(Active("Canvas/Sponge"));
    EXPECT_EQ(Alpha("In5"), 1.0f);
    // Unlike tool 0, this tool's fading-out layer is not set to 0 at completion: it keeps the
    // alpha left by 97 steps, about 0.03, and stays active.
    EXPECT_NEAR(Alpha("Out5"), 1.0f - Steps(97), 1e-5f);
    EXPECT_TRUE(Active("Canvas/Face/Out5"));
    Release({});
    // Letting go after completion must not bring the sponge back.
    EXPECT_FALSE(Active("Canvas/Sponge"));
}

TEST_F(SpaPlay, OneReleaseNearBothPlacesLaysBothSlicesAndStartsTheCountdown) {
    Load(SpaSceneData({.unlocked = 6}));
    Press(ToolObj(6).Position());
    MoveTo({0, 0.6f, 0});
    EXPECT_TRUE(Active("Canvas/Slice"));
    Release({0, 0.6f, 0});
    EXPECT_TRUE(Active("Canvas/Face/SliceL"));
    EXPECT_TRUE(Active("Canvas/Face/SliceR"));
    // One drop sound per slice laid, so a single release gives two.
    EXPECT_EQ(Plays("dropSrc"), 2);
    EXPECT_FALSE(Active("Canvas/Slice"));
    EXPECT_FALSE(Unlocked(6));
    EXPECT_TRUE(Active("Canvas/Timer"));
    EXPECT_EQ(Get<Text>("Canvas/Timer").text, "00:59");
    EXPECT_TRUE(Game().IsInvoking("TimerOn"));
}

TEST_F(SpaPlay, ASliceDroppedOnAPlaceThatHasOneIsPutAway) {
    Load(SpaSceneData({.unlocked = 6}));
    // The release point is 0.1 from the left place and about 1.6 from the right one, so only the
    // left slice is laid.
    Drag(Tool(6), {-0.8f, 0.5f, 0});
    EXPECT_TRUE(Active("Canvas/Face/SliceL"));
    EXPECT_FALSE(Active("Canvas/Face/SliceR"));
    Drag(Tool(6), {-0.8f, 0.5f, 0});
    // The count is still 1 from the first drop: the second slice made no drop sound and was not
    // laid anywhere.
    EXPECT_EQ(Plays("dropSrc"), 1);
    EXPECT_FALSE(Active("Canvas/Slice"));
    EXPECT_FALSE(Active("Canvas/Face/SliceR"));
    // The countdown waits for both places to be filled.
    EXPECT_FALSE(Active("Canvas/Timer"));
    Drag(Tool(6), {0.8f, 0.5f, 0});
    EXPECT_TRUE(Active("Canvas/Face/SliceR"));
    EXPECT_TRUE(Active("Canvas/Timer"));
}

TEST_F(SpaPlay, TheCountdownShowsFiftyNineTicksDownToZeroInAboutTwelveSeconds) {
    Load(SpaSceneData({.unlocked = 6}));
    Drag(Tool(6), {0, 0.6f, 0});
    const double start = Eng().GameClock();
    std::vector<std::string> shown{Get<Text>("Canvas/Timer").text};
    // The limit of 20 seconds makes a countdown that never ends fail the test instead of hanging
    // it.
    while (Active("Canvas/Timer") && Eng().GameClock() - start < 20) {
        Frames(1);
        if (Get<Text>("Canvas/Timer").text != shown.back()) shown.push_back(Get<Text>("Canvas/Timer").text);
    }
    std::vector<std::string> want;
    // Seconds below ten carry no leading zero: "00:10" is followed by "00:9". The list has 60
    // texts, the starting one and 59 ticks.
    for (int s = 59; s >= 0; --s) want.push_back("00:" + std::to_string(s));
    EXPECT_EQ(shown, want);
    // 0.5 s to the first tick, then 58 more 0.2 s apart.
    EXPECT_NEAR(Eng().GameClock() - start, 12.1, 0.02);
    EXPECT_FALSE(Game().IsInvoking("TimerOn"));
    EXPECT_TRUE(Active("Canvas/Arrow"));
    for (const char* slice : {"Canvas/Face/SliceL", "Canvas/Face/SliceR"}) {
        // The end of the countdown opens the slices' groups, which is what makes them tappable.
        EXPECT_TRUE(Get<CanvasGroup>(slice).interactable);
        EXPECT_TRUE(Get<CanvasGroup>(slice).blocksRaycasts);
    }
}

TEST_F(SpaPlay, TappingBothSlicesAwayUnlocksTheLastTool) {
    Load(SpaSceneData({.unlocked = 6}));
    Drag(Tool(6), {0, 0.6f, 0});
    Click("Canvas/Face/SliceL");  // still held by its canvas group: nothing
    EXPECT_TRUE(Active("Canvas/Face/SliceL"));
    // Just past the 12.1 seconds that the countdown takes.
    Wait(12.2);
    Click("Canvas/Face/SliceL");
    EXPECT_FALSE(Active("Canvas/Face/SliceL"));
    // The arrow goes at the first tap, while the last tool waits until both slices are gone.
    EXPECT_FALSE(Active("Canvas/Arrow"));
    EXPECT_FALSE(Unlocked(7));
    Click("Canvas/Face/SliceR");
    EXPECT_FALSE(Active("Canvas/Face/SliceR"));
    EXPECT_TRUE(Unlocked(7));
}

TEST_F(SpaPlay, TheLastToolFinishesOnceAndHidesEveryTool) {
    Load(SpaSceneData({.unlocked = 7}));
    Hold(7, 98);
    EXPECT_TRUE(Active("Canvas/Final"));
    EXPECT_TRUE(Active("Canvas/Next"));
    // The finishing tool is hidden too, although the finger still holds it.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(ToolObj(i).ActiveSelf()) << "tool " << i;
    // The finger still down over the face: the treatment is finished once, not every frame.
    for (int e = 0; e < 10; ++e) Rub();
    Release({});
    // The finish sound plays once per finish, so a count of 1 after ten more moves and a release
    // rules out a repeat.
    EXPECT_EQ(Plays("levelFinishSrc"), 1);
    EXPECT_TRUE(Active("Canvas/Next"));
}

// ---- Bad scene data ----------------------------------------------------------------------------

/// The Spa behaviour's entry in spa scene data.
Json& SpaOf(Json& scene) {
    // Depth-first search through objects and arrays that returns the first match. It is a
    // std::function so that the lambda can call itself by name. The result points into the
    // caller's scene, so edits through it change that scene.
    std::function<Json*(Json&)> find = [&](Json& j) -> Json* {
        if (j.is_object() && j.value("type", "") == "Spa") return &j;
        if (j.is_structured())
            for (auto& child : j)
                if (Json* found = find(child)) return found;
        return nullptr;
    };
    Json* spa = find(scene);
    if (!spa) throw std::logic_error("no Spa in the scene data");
    return *spa;
}

TEST_F(SpaPlay, SpaDataWithoutItsRadiiIsRefused) {
    for (const char* radius : {"FaceRadius", "PimpleRadius", "SliceRadius"}) {
        Json scene = SpaSceneData({});
        SpaOf(scene)[radius] = 0;
        const auto problems = Problems(scene);
        // Exactly one problem: a zero radius must not set off further complaints about the rest of
        // the scene.
        ASSERT_EQ(problems.size(), 1u) << radius << ": " << ::testing::PrintToString(problems);
        EXPECT_THAT(problems[0], ::testing::HasSubstr(std::string(radius) + " is not above 0"));
    }
}

TEST_F(SpaPlay, TheFaceRadiusIsTheScenesOwn) {
    Json scene = SpaSceneData({});
    SpaOf(scene)["FaceRadius"] = 0.5;
    Load(scene);
    Object("FaceHit").SetPosition(Vec3{-0.8f, 0, 0});  // the tool lands 0.8 from the face
    Hold(0, 5);
    EXPECT_FLOAT_EQ(Game().LoaderVal, 0.0f) << "one unit would work; this face takes half a unit";
}

TEST_F(SpaPlay, EveryReferenceLeftOutIsNamedOnceInFieldOrder) {
    Json scene = SpaSceneData({});
    // Erased in the reverse of the expected order, so the order of the messages must come from the
    // fields and not from the edits.
    SpaOf(scene).erase("TimerText");
    SpaOf(scene).erase("FaceHit");
    std::vector<std::string> unset;
    // Other problems that may follow from the missing references are left out; only the "is not
    // set" messages are counted and compared.
    for (const auto& p : Problems(scene))
        if (p.find(" is not set") != std::string::npos) unset.push_back(p);
    ASSERT_EQ(unset.size(), 2u) << ::testing::PrintToString(unset);
    EXPECT_THAT(unset[0], ::testing::HasSubstr("FaceHit is not set"));
    EXPECT_THAT(unset[1], ::testing::HasSubstr("TimerText is not set"));
}

TEST_F(SpaPlay, AToolNotNamedByItsNumberIsRefusedAtLoadAndSkippedAtRunTime) {
    ExpectAProblemSaying(SpaSceneData({.toolName = "Scrub"}), "PropsArr[0] is named 'Scrub', not '0'");

    Load(SpaSceneData({}));
    // Renamed after loading, because the loader refuses a scene with this name. That is the only
    // way to reach the run-time check.
    ToolObj(0).SetName("Scrub");
    Hold(0, 5);
    Release({});
    EXPECT_EQ(LogLinesWith("OnBeginDrag skipped"), 1u);
    // One skipped line in all: the drag and end-drag events that follow the refused grab add none
    // of their own.
    EXPECT_EQ(LogLinesWith("skipped"), 1u);
    EXPECT_EQ(Game().LoaderVal, 0.0f);
    EXPECT_EQ(ToolObj(0).Parent(), &Object("Canvas/Shelf"));
}

}  // namespace
}  // namespace fs::game::testing
