/*
 * Checks the Tweener component through whole scenes: Load wraps its JSON in a one-object scene,
 * and Frames steps the engine in quarter seconds, so expected values are exact fractions of a
 * one-second tween. A test must see Load return no errors before it calls Hand, which dereferences
 * what Find gives back.
 */
#include "platform/tween/tweener.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"

namespace fs {
namespace {

class TweenerTest : public ::testing::Test {
protected:
    TweenerTest() {
        DebugLog::SetEcho(false);
        RegisterTweenTypes();
    }
    std::vector<std::string> Load(const std::string& components) {
        auto built = engine.Loader().Build(R"({"objects": [{"name": "Hand", "position": [1, 2, 0], "scale": 2,
            "components": [)" + components + "]}]}",
                                           "scenes/T.json", "T");
        if (built) engine.AddScene(std::move(built.scene), false);
        return built.errors;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.25f);
    }
    SceneObject& Hand() { return *engine.Find("Hand"); }
    Engine engine;
};

TEST_F(TweenerTest, ARelativeLoopStartsAgainFromWhereItBegan) {
    ASSERT_TRUE(
        Load(R"({"type": "Tweener", "to": [4, 0, 0], "relative": true, "duration": 1, "loop": "Loop"})").empty());
    // The starting frame moves nothing. Two more reach 0.5 s, x = 1 + 4 / 2 = 3; three more reach
    // 1.25 s, a quarter into the second pass, x = 1 + 4 / 4 = 2.
    Frames(1);  // Start: the tween begins
    EXPECT_EQ(Tweens::Count(engine, &Hand()), 1);
    Frames(2);
    EXPECT_NEAR(Hand().Position().x, 3, 1e-5) << "half way to x + 4";
    Frames(3);
    EXPECT_NEAR(Hand().Position().x, 2, 1e-5) << "a second pass, a quarter in";
    EXPECT_EQ(Tweens::Count(engine, &Hand()), 1) << "a loop never ends";
}

TEST_F(TweenerTest, ScaleToAnAbsoluteValuePingPongWithASpring) {
    ASSERT_TRUE(Load(R"({"type": "Tweener", "kind": "Scale", "to": [3, 3, 3], "duration": 1, "ease": "Spring",
                         "loop": "PingPong"})")
                    .empty());
    // One starting frame and four quarters complete the pass from 2 to 3; the next four complete
    // the way back.
    Frames(5);
    EXPECT_FLOAT_EQ(Hand().LocalScale().x, 3) << "at the far end after one pass";
    Frames(4);
    EXPECT_FLOAT_EQ(Hand().LocalScale().x, 2) << "and back";
}

TEST_F(TweenerTest, AnUnknownLoopModeIsRefusedWithTheNamesItKnows) {
    const auto errors = Load(R"({"type": "Tweener", "loop": "Forever"})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unknown value 'Forever' (expected one of None, Loop, PingPong)"), std::string::npos)
        << errors[0];
}

}  // namespace
}  // namespace fs
