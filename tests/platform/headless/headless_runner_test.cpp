/*
 * Checks that the headless runner advances the engine in fixed steps, stops at a frame limit or a
 * quit request, brings asynchronous loads in at a predictable frame, and records draw summaries on
 * request. It also checks what the recording services note down. The tests step through the
 * runner, not the engine, because the limit, the quit check and the draw records are the runner's.
 * Each Start() makes a new engine, so frame numbers count from zero again.
 */
#include <gtest/gtest.h>

#include "headless_fixture.h"

namespace fs::testing {
namespace {

TEST_F(HeadlessTest, RunnerStepsWithItsFixedFrameTime) {
    Start("Play", 0.05f);
    EXPECT_EQ(runner->RunFrames(20), 20);
    EXPECT_EQ(engine->FrameCount(), 20);
    // Twenty steps of 0.05 s make 1 s, but the sum may carry a rounding error, hence the
    // tolerance.
    EXPECT_NEAR(engine->GameClock(), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(engine->UnscaledDeltaTime(), 0.05f);
}

TEST_F(HeadlessTest, RunnerStopsAtTheFrameLimit) {
    Start();
    runner->SetFrameLimit(4);
    EXPECT_EQ(runner->RunFrames(10), 4);
    EXPECT_TRUE(runner->LimitReached());
    // A refused step must leave the engine untouched, so the frame count below stays at 4.
    EXPECT_FALSE(runner->Step());
    EXPECT_EQ(engine->FrameCount(), 4);
}

TEST_F(HeadlessTest, RunnerStopsOnceTheGameAsksToQuit) {
    Start("Quitter");
    // The frame that asks to quit is still completed and counted; the other 70 are not run.
    EXPECT_EQ(runner->RunFrames(100), 30);
    EXPECT_TRUE(runner->QuitRequested());
    EXPECT_FALSE(runner->CanStep());
    EXPECT_EQ(engine->FrameCount(), 30);
}

TEST_F(HeadlessTest, AsynchronousLoadsArriveInTheFrameThatAskedForThem) {
    // Repeated with a new engine each time, because a load that depended on thread timing could
    // pass a single run by luck.
    for (int i = 0; i < 20; ++i) {
        Start();
        runner->RunFrames(2);
        auto handle = engine->Loader().LoadSceneAsync("Second");
        ASSERT_FALSE(handle->IsDone());
        runner->Step();
        EXPECT_TRUE(handle->IsDone());
        EXPECT_EQ(engine->ActiveScene().Name(), "Second");
    }
}

TEST_F(HeadlessTest, DrawSummaryCountsWhatWouldBeVisible) {
    Start();
    // Eight images on active objects (Hidden has none), one text label.
    EXPECT_EQ(SummarizeDrawList(*engine), (DrawSummary{0, 8, 1, 0}));
    Object("Canvas/Over").GetComponent<Image>()->color.a = 0;
    Object("Canvas/Glass").GetComponent<CanvasGroup>()->alpha = 0;
    Object("Canvas/Press/Label").GetComponent<Text>()->text.clear();
    Object("Canvas/Box").AddComponent<ParticleSystem>().Emit(5);
    // Over is transparent and Glass sits in a group with alpha 0, so 8 images become 6. The
    // emptied label no longer counts, and the five particles do. No frame was stepped, so the
    // frame stays 0.
    EXPECT_EQ(SummarizeDrawList(*engine), (DrawSummary{0, 6, 0, 5}));
    Object("Canvas").SetActive(false);
    EXPECT_EQ(SummarizeDrawList(*engine), (DrawSummary{0, 0, 0, 0}));
}

TEST_F(HeadlessTest, DrawSummariesAreRecordedOnlyWhenAsked) {
    Start();
    runner->RunFrames(3);
    EXPECT_TRUE(runner->Draws().empty());
    // Frames 1 to 3 have passed unrecorded, so the first summary is that of frame 4.
    runner->RecordDraws(true);
    runner->RunFrames(2);
    Object("Canvas/Box").SetActive(false);
    runner->RunFrames(1);
    ASSERT_EQ(runner->Draws().size(), 3u);
    EXPECT_EQ(runner->Draws()[0], (DrawSummary{4, 8, 1, 0}));
    EXPECT_EQ(runner->Draws()[1].frame, 5);
    // Without Box, frame 6 has 7 images instead of 8.
    EXPECT_EQ(runner->Draws()[2], (DrawSummary{6, 7, 1, 0}));
}

TEST_F(HeadlessTest, ServicesRecordPlaysStopsAddressesAndQuit) {
    Start();
    auto& source = *Object("Game").GetComponent<AudioSource>();
    auto clip = Object("Game").GetComponent<Probe>()->clip;
    ASSERT_TRUE(clip);
    runner->RunFrames(2);
    source.clip = clip;
    // Called after two steps, so it is recorded under frame 2; the one-shot after the next step
    // falls under frame 3.
    source.Play();
    runner->Step();
    source.PlayOneShot(clip);
    source.Stop();
    source.Stop();  // not playing: no second stop
    engine->Services().OpenURL("https://example.org/a?b=c d");
    ASSERT_EQ(services->Plays().size(), 2u);
    EXPECT_EQ(services->Plays()[0].frame, 2);
    EXPECT_FALSE(services->Plays()[0].oneShot);
    EXPECT_EQ(services->Plays()[1].frame, 3);
    EXPECT_TRUE(services->Plays()[1].oneShot);
    EXPECT_EQ(services->Plays()[1].clip, "Beep");
    EXPECT_EQ(services->played, (std::vector<std::string>{"Beep", "Beep"}));
    EXPECT_EQ(services->Stops(), 1);
    EXPECT_EQ(services->openedUrls, std::vector<std::string>{"https://example.org/a?b=c d"});
    EXPECT_FALSE(services->QuitRequested());
    // The call goes through the engine's interface and is read back through the fixture's pointer;
    // both refer to the same recorder.
    engine->Services().Quit();
    EXPECT_TRUE(services->QuitRequested());
}

}  // namespace
}  // namespace fs::testing
