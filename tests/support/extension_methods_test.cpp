/*
 * Runs the ExtensionMethods helpers on scene objects and checks what they leave in positions,
 * scales, components and messages. SupportTest supplies the engine and the objects, and Frames
 * moves time on, a hundredth of a second for each frame, so a tween of one second is over after
 * 100 frames. Tests of moving things stop partway to check the course, then at the end to check
 * that the final value is exact. Helpers that lack a component, a camera or room in a list are
 * expected to throw SceneDataError.
 */
#include "support/extension_methods.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "platform/scene/message.h"
#include "platform/tween/tween.h"
#include "support_fixture.h"

namespace fs::game::testing {
namespace {

using EM = ExtensionMethods;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Positions of the two objects, the limit on each axis and whether that counts as a hit.
struct HitCase {
    Vec3 a, b;
    float maxX, maxY;
    bool hit;
};

// A hit needs both distances to be below their limits, whichever side b is on. In the fourth case
// both are 0.9 against 1, so the 50 of depth makes no difference. The last two cases differ only
// in maxY: a distance of 3 is within 5 but not within 2.
TEST_F(SupportTest, CheckHitIsStrictOnEachAxisAndIgnoresDepth) {
    const HitCase cases[] = {
        {{0, 0, 0}, {0.5f, 0.5f, 0}, 1, 1, true},  {{0, 0, 0}, {1, 0, 0}, 1, 1, false},  // exactly maxX
        {{0, 0, 0}, {0, -1, 0}, 1, 1, false},                                            // exactly maxY, other side
        {{2, 3, 0}, {1.1f, 2.1f, 50}, 1, 1, true},                                       // depth is not compared
        {{0, 0, 0}, {0.2f, 3, 0}, 1, 5, true},     {{0, 0, 0}, {0.2f, 3, 0}, 1, 2, false},
    };
    SceneObject& a = Make("A");
    SceneObject& b = Make("B");
    for (const auto& c : cases) {
        a.SetPosition(c.a);
        b.SetPosition(c.b);
        EXPECT_EQ(EM::CheckHit(a, b, c.maxX, c.maxY), c.hit) << "b at " << c.b.x << ", " << c.b.y;
    }
}

// The value's share of the first range is applied to the second, which is 0 to 1 when not given.
// 12 lies 0.2 of the way from 10 to 20, hence 120 between 100 and 200. The target range may run
// downwards.
TEST_F(SupportTest, SetRangeMapsBetweenRanges) {
    SceneObject& o = Make("O");
    EXPECT_FLOAT_EQ(EM::SetRange(o, 5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(EM::SetRange(o, 15, 10, 20), 0.5f);
    EXPECT_FLOAT_EQ(EM::SetRange(o, 12, 10, 20, 100, 200), 120.0f);
    EXPECT_FLOAT_EQ(EM::SetRange(o, 0, 0, 1, 5, -5), 5.0f);
    EXPECT_FLOAT_EQ(EM::SetRange(o, 2, 0, 1, 0, 10), 20.0f) << "not clamped";
}

TEST_F(SupportTest, GenerateRandArrayPermutesTheFirstCells) {
    std::vector<int> whole(6, -1);
    EM::GenerateRandArray(engine, whole, 0);
    std::vector<int> sorted = whole;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_THAT(sorted, ElementsAre(0, 1, 2, 3, 4, 5)) << "0 means the whole array";

    std::vector<int> part{9, 9, 9, 7, 8};
    // The result is the caller's own vector, not a copy. Cells past the count must keep what they
    // held, here 7 and 8.
    EXPECT_EQ(&EM::GenerateRandArray(engine, part, 3), &part);
    EXPECT_THAT(std::vector<int>(part.begin(), part.begin() + 3), UnorderedElementsAre(0, 1, 2));
    EXPECT_EQ(part[3], 7);
    EXPECT_EQ(part[4], 8);

    std::vector<int> small(2);
    EXPECT_THROW(EM::GenerateRandArray(engine, small, 3), SceneDataError) << "no room for three";
}

TEST_F(SupportTest, ShuffleArrayKeepsItsValuesAndIsUniform) {
    std::vector<int> empty;
    EXPECT_TRUE(EM::ShuffleArray(engine, empty).empty());
    std::vector<int> one{42};
    EXPECT_THAT(EM::ShuffleArray(engine, one), ElementsAre(42));
    std::vector<int> dup{3, 3, 5, 5, 5};
    EM::ShuffleArray(engine, dup);
    EXPECT_EQ(std::count(dup.begin(), dup.end(), 3), 2) << "duplicates stay duplicates";
    EXPECT_EQ(std::count(dup.begin(), dup.end(), 5), 3);

    // Six orderings of three values, 6000 draws: each comes up about 1000 times.
    engine.Seed(7);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        // Each pass starts from the same order, so the counts measure a single shuffle and not a
        // chain of them.
        std::vector<int> a{1, 2, 3};
        ++seen[EM::ShuffleArray(engine, a)];
    }
    ASSERT_EQ(seen.size(), 6u);
    // The spread to expect is about 29, the root of 6000 * 1/6 * 5/6, so 150 leaves ample room for
    // chance.
    for (const auto& [order, n] : seen) EXPECT_NEAR(n, 1000, 150) << order[0] << order[1] << order[2];
}

// Follows one second of popUp from scale 0 to 1 through 58 + 22 + 20 frames, stopping at the
// overshoot, at the dip and at the end. The last check shows that the finished tween is gone.
TEST_F(SupportTest, PopUpSpringsPastFullSizeAndSettlesExactly) {
    SceneObject& panel = Make("Panel");
    EM::popUp(panel, 0, 1, 1);
    EXPECT_EQ(panel.LocalScale(), (Vec3{0, 0, 0})) << "the start scale is set at once";
    Frames(58);
    EXPECT_NEAR(panel.LocalScale().x, 1.084f, 0.002f) << "the overshoot near 0.58 s";
    Frames(22);
    EXPECT_NEAR(panel.LocalScale().y, 0.97f, 0.01f) << "the dip near 0.8 s";
    Frames(20);
    EXPECT_EQ(panel.LocalScale(), (Vec3{1, 1, 1})) << "exactly full size at the end";
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(Tweens::Count(engine, &panel), 0);
}

TEST_F(SupportTest, HintHandRestartsEveryPassUntilHidden) {
    SceneObject& from = Make("From", {0, 0, 0});
    SceneObject& to = Make("To", {3, 0, 0});
    // Placed away from both ends and then switched off, so that the call must both activate the
    // hand and bring it to the start.
    SceneObject& hand = Make("Hand", {9, 9, 0});
    hand.SetActive(false);
    EM::arrowhandAnim(hand, from, to, 1.5f);
    EXPECT_TRUE(hand.ActiveSelf());
    EXPECT_EQ(hand.Position(), (Vec3{0, 0, 0}));
    to.SetPosition({-3, 0, 0});  // the end was read at the call
    // Half of a 1.5 second pass, so half of the 3 units. The next 90 frames finish that pass and
    // go 15 frames into another: 15 / 150 * 3 = 0.3.
    Frames(75);
    EXPECT_NEAR(hand.Position().x, 1.5f, 1e-3f);
    Frames(75 + 15);
    EXPECT_NEAR(hand.Position().x, 0.3f, 1e-3f) << "a new pass began at the start object";
    Frames(300);
    EXPECT_EQ(Tweens::Count(engine, &hand), 1) << "it never ends by itself";

    EM::HideHand(hand);
    EXPECT_FALSE(hand.ActiveSelf());
    EXPECT_EQ(Tweens::Count(engine, &hand), 0);
    // The hand must stay where it was hidden, which it would not do if a pass were still running.
    const Vec3 at = hand.Position();
    Frames(50);
    EXPECT_EQ(hand.Position(), at);
}

// With the time scale at 0 the fade must still be half done after 50 frames. The 60 that follow
// run past its end, where the alpha has to stay at 0.
TEST_F(SupportTest, FadeToRunsOnRealTimeWhileTheGameIsPaused) {
    SceneObject& pic = Make("Pic");
    auto& image = pic.AddComponent<Image>();
    image.color = {0.2f, 0.4f, 0.6f, 1};
    pic.SetActive(false);
    engine.SetTimeScale(0);
    EM::FadeTo(pic, 1, 0, 1);
    EXPECT_TRUE(pic.ActiveSelf());
    EXPECT_FLOAT_EQ(image.renderedAlpha, 1);
    Frames(50);
    EXPECT_NEAR(image.renderedAlpha, 0.5f, 1e-3f);
    Frames(60);
    EXPECT_FLOAT_EQ(image.renderedAlpha, 0);
    EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 1})) << "the colour is not touched";
}

// getAlpha and GetScale add up the entries of a list, so two groups at 0.25 give 0.5 and an empty
// list gives zero. The scales (2, 2, 2) and (1, 3, 5) give (3, 5, 7). A null entry throws.
TEST_F(SupportTest, ListHelpersSumRatherThanAverage) {
    SceneObject& a = Make("A");
    SceneObject& b = Make("B");
    a.AddComponent<CanvasGroup>();
    b.AddComponent<CanvasGroup>();
    EM::ObjList both{&a, &b};
    EXPECT_FLOAT_EQ(EM::getAlpha(both), 2.0f);
    EM::VisibleObj(EM::ObjList{&b}, false);
    EXPECT_FLOAT_EQ(EM::getAlpha(both), 1.0f);
    EXPECT_FLOAT_EQ(EM::getAlpha(EM::ObjList{}), 0.0f);
    EM::setAlpha(both, 0.25f);
    EXPECT_FLOAT_EQ(EM::getAlpha(both), 0.5f);

    EM::SetScale(a, 2);
    EM::SetScale(b, 1, 3, 5);
    EXPECT_EQ(EM::GetScale(both), (Vec3{3, 5, 7}));
    EXPECT_EQ(EM::GetScale(EM::ObjList{}), (Vec3{0, 0, 0}));

    EM::Active(both, false);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_THROW(EM::getAlpha(EM::ObjList{&a, nullptr}), SceneDataError) << "a missing entry";
}

TEST_F(SupportTest, CanvasGroupHelpers) {
    SceneObject& plain = Make("Plain");
    EXPECT_THROW(EM::VisibleObj(plain, true), SceneDataError) << "VisibleObj needs a canvas group";
    EXPECT_THROW(EM::getAlpha(plain), SceneDataError);

    // Adds the group when there is none. The second call must find and reuse it, which the count
    // of one below confirms.
    EM::EnableDrag(plain, false);
    auto* group = plain.GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr) << "EnableDrag makes up for the missing group";
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    // Any value other than 0 or 1 would do: it shows that EnableDrag does not set the alpha, as
    // VisibleObj does.
    group->alpha = 0.3f;
    EM::EnableDrag(plain, true);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_FLOAT_EQ(group->alpha, 0.3f) << "the alpha is left alone";
    EXPECT_EQ(plain.GetComponents<CanvasGroup>().size(), 1u);

    EM::VisibleObj(plain, false);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    EM::VisibleObj(plain, true);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->blocksRaycasts);
}

// The walk covers 8 units in 2 seconds, so after 100 frames the walker is 4 units along, at x =
// -1. The script hears nothing until the end is reached, and nothing more afterwards.
TEST_F(SupportTest, MoveToSendsItsMessageOnceAfterArriving) {
    SceneObject& start = Make("Start", {-5, 1, 0});
    SceneObject& stop = Make("Stop", {3, 1, 0});
    SceneObject& walker = Make("Walker");
    walker.SetActive(false);
    SceneObject& script = Make("Script");
    auto& r = script.AddComponent<Receiver>();
    // Makes the receiver note where the walker is when a message comes, which is how the order of
    // arriving and sending is checked.
    r.watched = &walker;

    EM::moveTo(walker, start, stop, 2, script, "OnComplete");
    EXPECT_TRUE(walker.ActiveSelf());
    EXPECT_EQ(walker.Position(), (Vec3{-5, 1, 0}));
    Frames(100);
    EXPECT_NEAR(walker.Position().x, -1, 1e-4f) << "constant speed";
    EXPECT_TRUE(r.got.empty());
    Frames(100);
    ASSERT_THAT(r.got, ElementsAre("OnComplete"));
    EXPECT_EQ(r.positions[0], (Vec3{3, 1, 0})) << "sent once the walker is there";
    Frames(100);
    EXPECT_EQ(r.got.size(), 1u);

    // The extra last argument travels with the message and ends up in ints.
    EM::moveTo(walker, stop, start, 0.5f, script, "Arrived", 7);
    Frames(50);
    EXPECT_THAT(r.ints, ElementsAre(7));

    EM::moveTo(walker, start, Vec3{0, 4, 0}, 1);
    walker.SetActive(false);
    Frames(100);
    EXPECT_EQ(walker.Position(), (Vec3{0, 4, 0})) << "the move to a point runs on an inactive object";
    EXPECT_FALSE(walker.ActiveSelf()) << "and does not activate it";

    walker.SetPosition({0, 0, 0});
    EM::resetObjPos(walker, {1, 1, 0}, true);
    Frames(30);
    EXPECT_EQ(walker.Position(), (Vec3{1, 1, 0}));
}

TEST_F(SupportTest, ScaleAndValueTweens) {
    SceneObject& o = Make("O");
    SceneObject& script = Make("Script");
    auto& r = script.AddComponent<Receiver>();

    EM::scaleToLoop(o, 2, 2, 2, 0.5f);
    Frames(50);
    EXPECT_NEAR(o.LocalScale().x, 2, 1e-4f);
    Frames(50);
    EXPECT_NEAR(o.LocalScale().x, 1, 1e-4f) << "and back";
    // The loop has no end of its own and would go on writing the scale during the next part.
    Tweens::StopAll(o);

    EM::scaleTo(o, 3, 4, 5, 0.2f, script, "OnComplete");
    Frames(20);
    EXPECT_EQ(o.LocalScale(), (Vec3{3, 4, 5}));
    EXPECT_THAT(r.got, ElementsAre("OnComplete"));

    r.got.clear();
    // 0.04 seconds is four frames, so the value rises by 2.5 a frame. The start value 10 is not
    // sent, the end value 20 is, and "OnComplete" follows the last "Tick". The six frames left
    // over must add nothing.
    EM::ValueUpdate(o, 10, 20, 0.04f, script, "Tick", "OnComplete");
    Frames(10);
    EXPECT_THAT(r.values, ElementsAre(12.5f, 15.0f, 17.5f, 20.0f));
    EXPECT_THAT(r.got, ElementsAre("Tick", "Tick", "Tick", "Tick", "OnComplete"));
}

// The camera stands at z = -100 and the item has to land at z = 0, whatever depth it had before.
// The middle of the screen maps to the camera's own x and y.
TEST_F(SupportTest, PointerFollowingUsesTheMainCameraAt100Units) {
    EXPECT_THROW(EM::getMousePosition(Make("Early")), SceneDataError) << "no camera yet";
    MainCamera({1, 2, -100});
    PointAt({960, 540});
    SceneObject& item = Make("Item", {5, 5, 30});
    EM::getMousePosition(item);
    EXPECT_EQ(item.Position(), (Vec3{1, 2, 0}));
    // One unit right of the camera's x = 1 gives 2, and two units down from its y = 2 gives 0.
    PointAt({960 + 108, 540 - 216});  // 108 pixels to a world unit at 1080 pixels and half-height 5
    EM::getMousePosition(item);
    EXPECT_NEAR(item.Position().x, 2, 1e-4f);
    EXPECT_NEAR(item.Position().y, 0, 1e-4f);
    EXPECT_FLOAT_EQ(item.Position().z, 0);
    // Far shares the item's x and y, so the whole distance of 4 comes from z.
    EXPECT_FLOAT_EQ(EM::getDistance(item, Make("Far", {2, 0, 4})), 4) << "depth counts";
}

// The number after the sprite scales its size in hundredths: 200 by 50 stays so at 100 and becomes
// 100 by 25 at 50. The last argument sets whether the object is active. A null sprite or an object
// without an Image throws.
TEST_F(SupportTest, SetSpriteSizesByTheSpriteBounds) {
    SceneObject& o = Make("O");
    o.AddComponent<Image>();
    auto& rect = o.AddComponent<RectTransform>();
    auto spr = std::make_shared<Sprite>();
    spr->width = 200;
    spr->height = 50;
    EXPECT_EQ(&EM::SetSprite(o, spr, 100, false), &o);
    EXPECT_EQ(EM::GetSprite(o), spr);
    EXPECT_EQ(rect.sizeDelta, (Vec2{200, 50}));
    EXPECT_FALSE(o.ActiveSelf());
    EM::SetSprite(EM::ObjList{&o}, spr, 50, true);
    EXPECT_EQ(rect.sizeDelta, (Vec2{100, 25}));
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_THROW(EM::SetSprite(o, nullptr, 1, true), SceneDataError);
    EXPECT_EQ(EM::GetSprite(o), spr) << "nothing changed";
    EXPECT_THROW(EM::SetSprite(Make("Bare"), spr, 1, true), SceneDataError);

    EM::FillValue(o, 0.25f);
    EM::SetColor(o, {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(o.GetComponent<Image>()->fillAmount, 0.25f);
    EXPECT_EQ(o.GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
}

TEST_F(SupportTest, ChildrenIntoListsWithRoom) {
    SceneObject& group = Make("Group");
    SceneObject& c0 = engine.CreateObject("C0");
    SceneObject& c1 = engine.CreateObject("C1");
    c0.SetParent(&group);
    c1.SetParent(&group);
    SceneObject& keep = Make("Keep");
    // Longer than the group has children, so the third entry shows that only the first two are
    // written.
    EM::ObjList list{nullptr, nullptr, &keep};
    EM::getObjectsFromGroup(list, group);
    EXPECT_EQ(list[0].Get(), &c0);
    EXPECT_EQ(list[1].Get(), &c1);
    EXPECT_EQ(list[2].Get(), &keep) << "later entries are left as they are";
    EXPECT_EQ(EM::Length(group), 2);
    // Room for one of two children. The length has to be checked before the first write, or the
    // entry would hold C0 after the throw.
    EM::ObjList tooShort(1);
    EXPECT_THROW(EM::getObjectsFromGroup(group, tooShort), SceneDataError);
    EXPECT_EQ(tooShort[0].Get(), nullptr) << "nothing written";
}

TEST_F(SupportTest, LayoutAndAnimationHelpersNeedTheirComponents) {
    SceneObject& ad = Make("Ad");
    // The rectangle must be looked up before the object is hidden, so that a failed call leaves it
    // as it was.
    EXPECT_THROW(EM::HAdHideAndSetDefaultPos(ad), SceneDataError);
    EXPECT_TRUE(ad.ActiveSelf()) << "not hidden when the rectangle is missing";
    ad.AddComponent<RectTransform>();
    EM::HAdHideAndSetDefaultPos(ad);
    EXPECT_EQ(ad.GetComponent<RectTransform>()->AnchoredPosition(), (Vec2{-370, -180}));
    EXPECT_FALSE(ad.ActiveSelf());

    SceneObject& sticker = Make("Sticker");
    EXPECT_THROW(EM::Play(sticker, "Wobble", true), SceneDataError);
    auto& anim = sticker.AddComponent<Animator>();
    anim.states["Wobble"] = AnimationState{.length = 1, .loop = true, .keys = {}};
    // Animator and object are both switched off, so Play has to turn on each of them as well as
    // start the state.
    anim.enabled = false;
    sticker.SetActive(false);
    EM::Play(sticker, "Wobble", true);
    EXPECT_TRUE(sticker.ActiveSelf());
    EXPECT_TRUE(anim.enabled);
    EXPECT_EQ(anim.CurrentState(), "Wobble");
    EM::EnableAnimation(sticker, false);
    EXPECT_FALSE(anim.enabled);
}

}  // namespace
}  // namespace fs::game::testing
