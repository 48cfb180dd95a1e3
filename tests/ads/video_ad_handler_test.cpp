// The rewarded-video gateway over the mediation handler's rewarded ad: the reward before or
// after the close counts once, a video closed early gives nothing, no video ready asks for one,
// a refused show leaves one attachment of each handler, the failure and start callbacks; and
// the QA panel's texts.

#include "ads/ads_fixture.h"
#include "platform/scene/components.h"

namespace fs::game::testing {
namespace {

// Every test here plays a rewarded video of two seconds, so the watch times have a fixed meaning:
// 2.5 seconds is past the end and earns the reward, while 0.5 or 1 second is an early close that
// must earn nothing.
class VideoAdHandlerTest : public AdsFixture {
protected:
    void SetUp() override {
        Sdk().Unit("rewarded").videoSeconds = 2;
        Start();
    }
    /// Shows a video with a counting reward, watches `seconds` of it and closes it.
    void WatchAndClose(double seconds) {
        // The callback captures the fixture and not a local, so a reward that arrives after this
        // helper has returned still has a live counter to add to.
        Gateway().ShowRewardVideo([this] { ++rewards; });
        // A failed ASSERT leaves this helper only; the calling test goes on with its own checks.
        ASSERT_NE(Sdk().FullScreen(), nullptr);
        Seconds(seconds);
        ASSERT_TRUE(Sdk().CloseFullScreen());
        // The second after the close lets a reward ordered after it arrive, and lets the next
        // video load, before the caller looks at either.
        Seconds(1);
    }
    int rewards = 0;
};

// The four cases run on one gateway without a restart, so what one case leaves behind enters the
// next. The third case leaves its reward handler attached, and the fourth must still count one
// attachment, not two.
TEST_F(VideoAdHandlerTest, TheRewardCountsOnceInEitherOrder) {
    struct Case {
        const char* what;
        adsdk::RewardOrder order;
        double watched;
        int rewards;
    };
    const std::vector<Case> cases = {
        {"reward, then close", adsdk::RewardOrder::BeforeClose, 2.5, 1},
        {"close, then reward", adsdk::RewardOrder::AfterClose, 2.5, 1},
        {"closed early", adsdk::RewardOrder::BeforeClose, 1, 0},
        {"closed early, reward after close", adsdk::RewardOrder::AfterClose, 1, 0},
    };
    for (const Case& c : cases) {
        rewards = 0;
        // Emptied for each case, so that the single completion line expected below belongs to this
        // case alone.
        DebugLog::Clear();
        Sdk().SetRewardOrder(c.order);
        ASSERT_TRUE(Gateway().IsRewardedVideoAvailable()) << c.what;
        WatchAndClose(c.watched);
        EXPECT_EQ(rewards, c.rewards) << c.what;
        // Expected once in each case, also in the two closed early, so this log line is no sign
        // that a reward was given.
        EXPECT_EQ(Logged("VideAdhandler: -OnVideoCompleted"), 1u) << c.what;
        EXPECT_EQ(VideoAdHandler::ClosedAttachments(engine), 0) << c.what;
        // The reward handler goes when a reward arrives: 0 attachments after a paid case, 1 after
        // an early close.
        EXPECT_EQ(VideoAdHandler::EarnedAttachments(engine), c.rewards ? 0 : 1)
            << c.what << ": waits for a late reward";
        EXPECT_TRUE(Gateway().IsRewardedVideoAvailable()) << c.what << ": the close asked for the next video";
    }
}

// The first show ends with its callback still waiting. The second show has to replace it, or the
// second video's reward would run both and `first` would be 1.
TEST_F(VideoAdHandlerTest, AnEarlyClosedShowsCallbackNeverRunsForTheNextShow) {
    int first = 0, second = 0;
    Gateway().ShowRewardVideo([&] { ++first; });
    Seconds(0.5);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Seconds(1);
    Gateway().ShowRewardVideo([&] { ++second; });
    Seconds(2.5);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Seconds(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// The waiting callback must not be paid by a reward from a video the gateway did not show.
TEST_F(VideoAdHandlerTest, ARewardOfAShowNotTheGatewaysRunsNothing) {
    Gateway().ShowRewardVideo([&] { ++rewards; });
    Seconds(0.5);
    ASSERT_TRUE(Sdk().CloseFullScreen());  // early: the callback waits
    Seconds(1);
    // Called on the mediation handler directly, so the gateway is given no callback for this show.
    Handler().ShowRewardBasedVideo();  // the overlay's own show
    Seconds(2.5);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Seconds(1);
    EXPECT_EQ(rewards, 0);
    // After the early close alone this would be 1. The foreign reward uses up the waiting
    // attachment although it runs nothing.
    EXPECT_EQ(VideoAdHandler::EarnedAttachments(engine), 0);
}

TEST_F(VideoAdHandlerTest, NoVideoReadyAsksForOneAndNeverCallsBack) {
    Handler().rewardBasedVideo->LoadAd({});  // loading: not ready
    ASSERT_FALSE(Gateway().IsRewardedVideoAvailable());
    Gateway().ShowRewardVideo([&] { ++rewards; });
    // All three callbacks add to the same counter, so the zero at the end covers reward, failure
    // and start alike.
    Gateway().ShowRewardVideo([&] { ++rewards; }, [&] { ++rewards; }, [&] { ++rewards; });
    EXPECT_EQ(Sdk().FullScreen(), nullptr);
    EXPECT_EQ(VideoAdHandler::EarnedAttachments(engine), 0);
    EXPECT_EQ(VideoAdHandler::ClosedAttachments(engine), 0);
    EXPECT_FALSE(VideoAdHandler::callBack);
    // Time for the load to finish. The video becomes ready, but the two requests made before that
    // are not taken up again.
    Seconds(1);
    EXPECT_TRUE(Gateway().IsRewardedVideoAvailable());
    EXPECT_EQ(rewards, 0);
}

TEST_F(VideoAdHandlerTest, ARefusedShowLeavesOneAttachmentOfEach) {
    // Loaded for the gateway, refused by the SDK (another full-screen ad is up).
    Handler().interstitial->Show();
    ASSERT_NE(Sdk().FullScreen(), nullptr);
    // Two refused requests in a row: the second must replace the handlers of the first, which
    // gives 1 and 1 rather than 2 and 2.
    Gateway().ShowRewardVideo([&] { ++rewards; });
    Gateway().ShowRewardVideo([&] { ++rewards; });
    EXPECT_EQ(VideoAdHandler::EarnedAttachments(engine), 1);
    EXPECT_EQ(VideoAdHandler::ClosedAttachments(engine), 1);
    // Counted on the ad's own events as well, so that a handler left there cannot hide behind the
    // gateway's figures.
    EXPECT_EQ(Handler().rewardBasedVideo->OnUserEarnedReward.Count(), 1u);
    EXPECT_EQ(Handler().rewardBasedVideo->OnAdClosed.Count(), 1u);
    // What is closed here is the interstitial; only then can the third request put its video on
    // screen.
    Seconds(3);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Frames(2);
    WatchAndClose(2.5);
    EXPECT_EQ(rewards, 1) << "one attachment: the reward runs its callback once";
}

// The failure is reported by hand while the SDK is really showing the video. The first report
// takes the stored callbacks away, so the second finds nothing and `failed` stays 1.
TEST_F(VideoAdHandlerTest, OnVideoFailedRunsTheFailureOnceAndClearsAll) {
    int failed = 0, started = 0;
    Gateway().ShowRewardVideo([&] { ++rewards; }, [&] { ++failed; }, [&] { ++started; });
    Gateway().OnVideoFailed("x");
    Gateway().OnVideoFailed("x");
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(VideoAdHandler::callBack);
    EXPECT_FALSE(VideoAdHandler::startCallback);
    // The video still plays past its two seconds, so a reward comes in, but there is no callback
    // left for it.
    Seconds(2.5);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Seconds(1);
    EXPECT_EQ(rewards, 0) << "cleared by the failure";
    Gateway().OnStartCallback("x");
    EXPECT_EQ(started, 0);
}

TEST_F(VideoAdHandlerTest, AShowWithoutOnStartKeepsTheEarlierOne) {
    int started = 0;
    Gateway().ShowRewardVideo(nullptr, nullptr, [&] { ++started; });
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Seconds(1);
    // Passing a reward callback alone leaves the stored start callback as it was.
    Gateway().ShowRewardVideo([&] { ++rewards; });
    EXPECT_TRUE(VideoAdHandler::startCallback);
    // The first call runs and clears the start callback; the second finds none, so the count is 1.
    Gateway().OnStartCallback("x");
    Gateway().OnStartCallback("x");
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(VideoAdHandler::callBack) << "only the start callback is cleared";
}

TEST_F(AdsFixture, TheTestPanelsTexts) {
    Add(Json::parse(R"({"name": "QA", "objects": [
        {"name": "Status", "components": [{"type": "Text"}]},
        {"name": "Panel", "components": [{"type": "TestCode_RequestVideoReward", "RewardVideoText": "Status"}]}]})"));
    Frames(1);
    Text& status = *engine.Find("Status")->GetComponent<Text>();
    EXPECT_EQ(status.text, "Reward video status: ");
    TestCode_RequestVideoReward& panel = *TestCode_RequestVideoReward::Instance.Get();
    // Called directly, with no ad involved. Each result replaces the one before it after the fixed
    // prefix, so the second text shows no trace of the first.
    panel.GiveReward();
    EXPECT_EQ(status.text, "Reward video status: ONCOMPLETE Reward has been given!");
    panel.GiveNoReward();
    EXPECT_EQ(status.text, "Reward video status: ONFAILED Reward has not been given!");
}

TEST_F(AdsFixture, TheQaSceneShowsTheRewardOfAVideoWatchedToItsEnd) {
    RegisterEngineTypes();
    ASSERT_TRUE(engine.Loader().LoadSceneNow("AdsTest"));
    Seconds(1);
    Text& status = *engine.Find("Canvas/RewardVideoText")->GetComponent<Text>();
    TestCode_RequestVideoReward& panel = *TestCode_RequestVideoReward::Instance.Get();
    // Read from the unit, so the test follows whatever length is set: half of it is an early
    // close, and 0.1 more than it is past the end.
    const double video = Sdk().Unit(Handler().Android_RewardVideo_id).videoSeconds;

    panel.RequestVideoReward();
    Seconds(video / 2);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Seconds(1);
    // The early close writes neither result; the text stays at the bare prefix.
    EXPECT_EQ(status.text, "Reward video status: ") << "closed early";

    panel.RequestVideoReward();
    Seconds(video + 0.1);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Seconds(1);
    EXPECT_EQ(status.text, "Reward video status: ONCOMPLETE Reward has been given!");
}

// The callbacks are reached through static names, yet what they hold must end with the engine. The
// inner scope destroys the first engine before the second is made.
TEST(VideoAdHandlerEnginesTest, AShowsCallbacksStayWithTheEngineThatMadeThem) {
    int ran = 0;
    {
        Engine first;
        VideoAdHandler::callBack = [&] { ++ran; };
        VideoAdHandler::failedCallback = [&] { ++ran; };
        VideoAdHandler::startCallback = [&] { ++ran; };
        EXPECT_TRUE(VideoAdHandler::callBack);
    }
    Engine second;
    EXPECT_FALSE(VideoAdHandler::callBack);
    EXPECT_FALSE(VideoAdHandler::failedCallback);
    EXPECT_FALSE(VideoAdHandler::startCallback);
    // The new engine's gateway hears of a failure and a start: nothing of the first engine runs.
    auto& gateway = second.CreateObject("Gateway").AddComponent<VideoAdHandler>();
    // With nothing stored, both calls must do nothing. Any callback surviving from the first
    // engine would raise `ran` above 0.
    gateway.OnVideoFailed("");
    gateway.OnStartCallback("");
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace fs::game::testing
