// The game's scenes played as the web page plays them: after each frame, while nothing is due
// soon, the frames stop and the clocks catch up with the time left out at the next wake. What a
// scene does after a while of stillness must come as it does when every frame runs.

#include <gtest/gtest.h>

#include <string>

#include "calm_wait.h"
#include "scene_fixture.h"

namespace fs::game::testing {
namespace {

class CalmPlayTest : public SceneTest {
protected:
    int CalmWait(double seconds) { return testing::CalmWait(engine, seconds, kDt); }
    bool Shown(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
};

TEST_F(CalmPlayTest, TheIdleHandComesAfterItsDelayWhileTheFramesSleep) {
    LoadStore("Beach");
    CalmWait(2.1);  // the customer walks in
    ASSERT_FALSE(Shown("Shop/IdleHint/Hand"));
    const int frames = CalmWait(3.0);
    EXPECT_TRUE(Shown("Shop/IdleHint/Hand")) << "5 s without a touch, in " << frames << " frames";
    EXPECT_LT(frames, 60) << "the still store slept meanwhile";
}

}  // namespace
}  // namespace fs::game::testing
