// What a children's store asks of the ads, played over the SDK stand-in: every request goes out
// child-directed, under-age and rated G; the game's own sound rests under a full-screen ad and
// goes on after it; the test video closes at once and gives nothing; the ads put on the
// screen are counted per day for the parents.

#include <set>

#include "ads/ads_fixture.h"
#include "support/daily_tally.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

class ChildrenStoreRules : public AdsFixture {
protected:
    /// The handler's scene with a looping tune and a cue source beside it.
    void StartWithMusic() {
        Json scene = HandlerScene();
        scene["objects"].push_back(Json::parse(R"({"name": "Music", "components": [
            {"type": "AudioSource", "loop": true, "playOnAwake": true, "clip": "MusicLoop"}]})"));
        scene["objects"].push_back(Json::parse(R"({"name": "Cue", "components": [{"type": "AudioSource"}]})"));
        Add(scene);
        Seconds(1);
    }
    AudioSource& Source(const char* name) { return *engine.Find(name)->GetComponent<AudioSource>(); }
};

TEST_F(ChildrenStoreRules, EveryRequestIsChildDirectedUnderAgeAndRatedG) {
    Start();
    Handler().RequestBanner("BOTTOM");
    Seconds(1);
    Handler().ShowInterstitial();
    Seconds(3.1);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Gateway().ShowRewardVideo([] {});
    Seconds(0.2);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Seconds(1);
    const auto& log = Sdk().RequestLog();
    std::set<std::string> formats;
    for (const adsdk::LoggedRequest& r : log) {
        formats.insert(r.format);
        EXPECT_TRUE(r.initialized) << r.format;
        EXPECT_EQ(r.configuration.tagForChildDirectedTreatment, adsdk::TagForChildDirectedTreatment::True) << r.format;
        EXPECT_EQ(r.configuration.tagForUnderAgeOfConsent, adsdk::TagForUnderAgeOfConsent::True) << r.format;
        EXPECT_EQ(r.configuration.maxAdContentRating, adsdk::MaxAdContentRating::G) << r.format;
        EXPECT_TRUE(r.emptyRequest) << r.format;
    }
    // The start's two loads, the banner, and a reload after each close.
    EXPECT_GE(log.size(), 5u);
    EXPECT_EQ(formats, (std::set<std::string>{"banner", "interstitial", "rewarded"}));
}

struct QuietCase {
    const char* what;
    bool video;
    double closeAfter;
};

class GameSoundUnderAds : public ChildrenStoreRules, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(GameSoundUnderAds, RestsWhileTheAdIsUpAndGoesOnAfter) {
    const QuietCase& c = GetParam();
    StartWithMusic();
    ASSERT_TRUE(Source("Music").IsPlaying());
    if (c.video)
        Gateway().ShowRewardVideo([] {});
    else
        Handler().ShowInterstitial();
    Frames(2);
    ASSERT_NE(Sdk().FullScreen(), nullptr);
    EXPECT_FALSE(Source("Music").IsPlaying());
    // A cue the game plays meanwhile rests too.
    Source("Cue").clip = Source("Music").clip;
    Source("Cue").Play();
    Frames(1);
    EXPECT_FALSE(Source("Cue").IsPlaying());
    Seconds(c.closeAfter);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Frames(2);
    EXPECT_TRUE(Source("Music").IsPlaying());
    EXPECT_EQ(Logged("Game sound paused under a full-screen ad"), 1u);
    EXPECT_EQ(Logged("Game sound resumed after the full-screen ad"), 1u);
}

INSTANTIATE_TEST_SUITE_P(FullScreenAds, GameSoundUnderAds,
                         ::testing::Values(QuietCase{"interstitial", false, 3.1}, QuietCase{"video", true, 0.1}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST_F(ChildrenStoreRules, TheTestVideoClosesAtOnceAndGivesNoReward) {
    Start();
    int rewarded = 0;
    Gateway().ShowRewardVideo([&] { ++rewarded; });
    Frames(1);
    ASSERT_NE(Sdk().FullScreen(), nullptr);
    EXPECT_TRUE(Sdk().CanClose());
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Seconds(12);  // past the video's length
    EXPECT_EQ(rewarded, 0);
    // And an interstitial's close shows after three seconds, not before.
    Handler().ShowInterstitial();
    Seconds(2.9);
    EXPECT_FALSE(Sdk().CanClose());
    Seconds(0.2);
    EXPECT_TRUE(Sdk().CanClose());
}

TEST_F(ChildrenStoreRules, TheAdsOnTheScreenAreCountedPerDay) {
    const std::int32_t today = LocalDay();
    // Yesterday's counts stay in the week, a week ago's are gone.
    PrefKeys::AdsSeenBannersByDay.Set(std::to_string(today - 1) + "=4," + std::to_string(today - 7) + "=50");
    Start();
    Handler().RequestBanner("BOTTOM");
    Seconds(1);
    Handler().RequestBanner("TOP");
    Seconds(1);
    Handler().ShowInterstitial();
    Seconds(3.1);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Seconds(1);
    Handler().ShowRewardBasedVideo();
    Frames(2);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Frames(2);
    EXPECT_EQ(DailyTally(PrefKeys::AdsSeenBannersByDay).Today(today), 2);
    EXPECT_EQ(DailyTally(PrefKeys::AdsSeenBannersByDay).Week(today), 6);
    EXPECT_EQ(DailyTally(PrefKeys::AdsSeenInterstitialsByDay).Today(today), 1);
    EXPECT_EQ(DailyTally(PrefKeys::AdsSeenVideosByDay).Today(today), 1);
}

}  // namespace
}  // namespace fs::game::testing
