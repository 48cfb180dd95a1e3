#include "platform/scene/mover.h"

#include "engine_fixture.h"
#include "platform/engine/scene_file_loader.h"

namespace fs::testing {
namespace {

TEST_F(EngineTest, AMoverFromSceneDataSweepsBetweenItsLimits) {
    auto built = engine.Loader().Build(R"({"objects": [{"name": "Walker", "position": [0.5, 3, 0],
        "components": [{"type": "Mover", "speed": 0.25, "min": -1, "max": 1}]}]})",
                                       "scenes/M.json", "M");
    ASSERT_TRUE(built.errors.empty()) << ::testing::PrintToString(built.errors);
    engine.AddScene(std::move(built.scene), false);
    auto& walker = *engine.Find("Walker");
    std::vector<float> xs;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        xs.push_back(walker.LocalPosition().x);
    }
    // Past 1 it turns (and steps back from there), past -1 it turns again.
    EXPECT_EQ(xs, (std::vector<float>{0.75f, 1, 1.25f, 1, 0.75f, 0.5f, 0.25f, 0, -0.25f, -0.5f, -0.75f, -1}));
    // From -1 it goes on to -1.25, turns and comes back to -1.
    Frames(2);
    EXPECT_FLOAT_EQ(walker.LocalPosition().x, -1);
    EXPECT_FLOAT_EQ(walker.LocalPosition().y, 3) << "only x moves";
}

// What is read between frames caches world positions; a mover's step must still reach them,
// its object's and those below it, whether the parent is plain, scaled or turned.
TEST_F(EngineTest, WorldPositionsReadEveryFrameFollowAMovingParent) {
    struct Case {
        const char* name;
        Vec3 scale;
        Quat rotation;
    };
    const Case cases[] = {
        {"plain", {1, 1, 1}, {}},
        {"scaled", {2, 2, 2}, {}},
        {"turned", {1, 1, 1}, Quat::Euler(0, 0, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& walker = engine.CreateObject("Walker");
        walker.SetLocalScale(c.scale);
        walker.SetLocalRotation(c.rotation);
        auto& rider = engine.CreateObject("Rider");
        rider.SetParent(&walker, false);
        rider.SetLocalPosition({1, 0, 0});
        auto& mover = walker.AddComponent<Mover>();
        mover.speed = 0.5f;
        for (int i = 1; i <= 6; ++i) {
            Frames(1);
            const Vec3 want = walker.TransformPoint(Vec3{1, 0, 0});
            EXPECT_FLOAT_EQ(walker.Position().x, 0.5f * i) << "frame " << i;
            EXPECT_FLOAT_EQ(rider.Position().x, want.x) << "frame " << i;
            EXPECT_FLOAT_EQ(rider.Position().y, want.y) << "frame " << i;
        }
        engine.DestroyImmediate(walker);
    }
}

}  // namespace
}  // namespace fs::testing
