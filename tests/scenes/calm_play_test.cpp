// The game's scenes played as the web page plays them: after each frame, while nothing is due
// soon, the frames stop and the clocks catch up with the time left out at the next wake. What a
// scene does after a while of stillness must come as it does when every frame runs.

#include <gtest/gtest.h>

#include <string>

#include "calm_wait.h"
#include "scene_fixture.h"
#include "support/preference_keys.h"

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

TEST_F(CalmPlayTest, ThePlayTimerCountsTheStillStretchesAndSaysGoodbyeWhenTheTimeRunsOut) {
    PrefKeys::PlayTimerMinutes.Set(15);
    PrefKeys::PlayTimerUsedSeconds.Set(15 * 60 - 10);
    Load(Json::parse(R"({"name": "Home", "objects": [
        {"name": "Timer", "components": [{"type": "PlayTimer", "Goodbye": "Timer/Goodbye"}],
         "children": [{"name": "Goodbye"}]}]})"));
    CalmWait(9);
    EXPECT_FALSE(Shown("Timer/Goodbye")) << "a second is left";
    const int frames = CalmWait(2);
    EXPECT_TRUE(Shown("Timer/Goodbye")) << "the time is up, on a resting scene, in " << frames << " frames";
    EXPECT_LT(frames, 60) << "the still scene slept meanwhile";
    EXPECT_EQ(PrefKeys::PlayTimerUsedSeconds.Get(), 15 * 60);
}

}  // namespace
}  // namespace fs::game::testing
