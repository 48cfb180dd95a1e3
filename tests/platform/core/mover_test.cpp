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
    Frames(2);
    EXPECT_FLOAT_EQ(walker.LocalPosition().x, -1);
    EXPECT_FLOAT_EQ(walker.LocalPosition().y, 3) << "only x moves";
}

}  // namespace
}  // namespace fs::testing
