// MediationHandler and BannerActivate played in a scene over the SDK stand-in: the sound
// defaults, banners, interstitials with their retries, rewarded videos, every event's log line,
// shows before the first frame, the fps readout and the test overlay pressed with the pointer.

#include "ads/ads_fixture.h"
#include "platform/input/gui.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

using ::testing::ElementsAre;

// Adds nothing to the fixture but a suite name of its own; every test gets a fresh engine, log and
// preferences.
class MediationHandlerTest : public AdsFixture {};

TEST_F(MediationHandlerTest, TheFirstRunWritesTheSoundDefaultsALaterRunKeepsTheVolumes) {
    struct Case {
        const char* what;
        bool stored;
        int setVolume;
        float bgm, sound;
    };
    // With nothing stored, the handler sets SetVolume to 1 and both volumes to 1.0. With SetVolume
    // already 1, the stored 0.25 and 0.5 must come through unchanged.
    for (const Case& c : {Case{"first run", false, 1, 1.0f, 1.0f}, Case{"later run", true, 1, 0.25f, 0.5f}}) {
        InstallPreferences(MakeMemoryPreferences());
        if (c.stored) {
            PrefKeys::SetVolume.Set(1);
            PrefKeys::BGMVolume.Set(0.25f);
            PrefKeys::SoundVolume.Set(0.5f);
        }
        // Each case has its own engine, because a handler outlives scene loads and the first one
        // would still be there for the second case.
        Engine e;
        BuiltScene built = e.Loader().Build(HandlerScene().dump(), "test.json", "First");
        ASSERT_TRUE(built);
        e.AddScene(std::move(built.scene), false);
        // No frame has run yet, so the defaults must be written while the scene is being added.
        EXPECT_EQ(PrefKeys::SetVolume.Get(), c.setVolume) << c.what;
        EXPECT_FLOAT_EQ(PrefKeys::BGMVolume.Get(), c.bgm) << c.what;
        EXPECT_FLOAT_EQ(PrefKeys::SoundVolume.Get(), c.sound) << c.what;
    }
}

TEST_F(MediationHandlerTest, StartsChildDirectedAndLoadsAVideoAndAnInterstitial) {
    Start();
    EXPECT_TRUE(Sdk().Configuration().IsChildDirected());
    EXPECT_TRUE(Handler().rewardBasedVideo->IsLoaded());
    EXPECT_TRUE(Handler().interstitial->IsLoaded());
    // Exactly one load of each kind: a second line would mean that the start asked twice.
    EXPECT_EQ(Logged("HandleRewardBasedVideoLoaded event received"), 1u);
    EXPECT_EQ(Logged("HandleInterstitialLoaded event received"), 1u);
    EXPECT_EQ(Handler().bannerView, nullptr);
}

TEST_F(MediationHandlerTest, SurvivesSceneLoads) {
    Start();
    // Add replaces the scene, so the same address afterwards shows that the handler was carried
    // over and not created anew.
    MediationHandler* handler = &Handler();
    Add(Json::parse(R"({"name": "Next", "objects": [{"name": "Thing"}]})"));
    Frames(2);
    EXPECT_EQ(MediationHandler::Instance.Get(), handler);
    EXPECT_NE(VideoAdHandler::Instance.Get(), nullptr);
    EXPECT_EQ(engine.ActiveScene().Name(), "Next");
}

TEST_F(MediationHandlerTest, BannerPositionTexts) {
    Start();
    // Only the exact text "BOTTOM" gives the bottom. Other casing, a trailing space or an empty
    // text falls to the top.
    const std::vector<std::pair<std::string, adsdk::AdPosition>> cases = {
        {"BOTTOM", adsdk::AdPosition::Bottom}, {"bottom", adsdk::AdPosition::Top}, {"Bottom", adsdk::AdPosition::Top},
        {"TOP", adsdk::AdPosition::Top},       {"", adsdk::AdPosition::Top},       {"BOTTOM ", adsdk::AdPosition::Top}};
    for (const auto& [text, position] : cases) {
        Handler().RequestBanner(text);
        EXPECT_EQ(Handler().bannerView->Position(), position) << "'" << text << "'";
    }
}

TEST_F(MediationHandlerTest, ASecondBannerRequestDestroysTheFirst) {
    Start();
    Handler().RequestBanner("BOTTOM");
    Seconds(1);
    // Keeps hold of the first banner, since bannerView refers to the new one after the next
    // request.
    const auto first = Handler().bannerView;
    ASSERT_TRUE(first->Visible());
    Handler().RequestBanner("TOP");
    // Checked before any frame: the old banner goes inside the request itself, not when the new
    // one has loaded.
    EXPECT_TRUE(first->Destroyed());
    Seconds(1);
    ASSERT_EQ(Sdk().VisibleBanners().size(), 1u);
    EXPECT_EQ(Sdk().VisibleBanners().front()->Position(), adsdk::AdPosition::Top);
    EXPECT_EQ(Logged("HandleAdLoaded event received"), 2u);
}

TEST_F(MediationHandlerTest, AnInterstitialStillLoadingIsNotShownAndTheBannerStays) {
    Start();
    Handler().RequestBanner("BOTTOM");
    Seconds(1);
    // This replaces the interstitial loaded at the start, so the show on the next line finds one
    // that is not ready.
    Handler().RequestInterstitial();  // loading again
    Handler().ShowInterstitial();
    EXPECT_EQ(Logged("Interstitial is not ready yet"), 1u);
    EXPECT_TRUE(Handler().bannerView->Visible());
    EXPECT_EQ(Sdk().FullScreen(), nullptr);

    Seconds(1);
    Handler().ShowInterstitial();
    // The count is still 1, so the second show added no refusal.
    EXPECT_EQ(Logged("Interstitial is not ready yet"), 1u);
    EXPECT_TRUE(Handler().bannerView->Destroyed()) << "the banner goes until it is asked for again";
    ASSERT_NE(Sdk().FullScreen(), nullptr);
    // Events reach the handler in a later frame, hence the frames before each look at the log.
    Frames(2);
    EXPECT_EQ(Logged("HandleInterstitialOpened event received"), 1u);
    Seconds(adsdk::MobileAds::kInterstitialCloseDelay);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Frames(2);
    EXPECT_EQ(Logged("HandleInterstitialClosed event received"), 1u);
    Seconds(1);
    EXPECT_TRUE(Handler().interstitial->IsLoaded()) << "a close loads the next";
}

TEST_F(MediationHandlerTest, ThreeInterstitialFailuresGiveTwoRetries) {
    // Set before Start, because the first request goes out in the first frames.
    Sdk().Unit("interstitial").fill = false;
    Sdk().Unit("interstitial").error = adsdk::ErrorCode::NetworkError;
    Start();
    Seconds(5);
    const std::string failed = "HandleInterstitialFailedToLoad event received with message: Network error";
    // The start's request fails and is retried, the second failure is retried too, and the third
    // brings the counter to 3 and ends it. The five extra seconds leave room for a fourth attempt
    // to show up.
    EXPECT_EQ(Logged(failed), 3u);
    EXPECT_EQ(Handler().InterstitialFailedToLoadChecker, 3);
    Handler().RequestInterstitial();  // an explicit request still loads
    Seconds(1);
    EXPECT_EQ(Logged(failed), 4u);
    // The explicit request does not reset the counter; its failure moves it from 3 to 4, and no
    // new round of retries begins.
    EXPECT_EQ(Handler().InterstitialFailedToLoadChecker, 4);
}

TEST_F(MediationHandlerTest, EveryEventHasItsLogLine) {
    Sdk().Unit("banner").fill = false;
    Sdk().Unit("rewarded").fill = false;
    Start();
    Handler().RequestBanner("BOTTOM");
    Seconds(1);
    EXPECT_EQ(Logged("HandleFailedToReceiveAd event received with message: No fill"), 1u);
    EXPECT_EQ(Logged("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1u);
    // Unlike the interstitial, a rewarded video that failed waits for an explicit request, so two
    // more seconds must leave the count at 1.
    Seconds(2);
    EXPECT_EQ(Logged("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1u) << "no retry";
    Sdk().Unit("rewarded").fill = true;
    Handler().RequestRewardBasedVideo();
    Seconds(1);
    Handler().ShowRewardBasedVideo();
    Frames(2);
    EXPECT_EQ(Logged("HandleRewardBasedVideoOpened event received"), 1u);
}

TEST_F(MediationHandlerTest, ShowsAndRequestsBeforeTheFirstFrameAreNotReady) {
    Add(HandlerScene());  // created, no frame yet
    // The handler exists as soon as the scene is added, but its ads are created only in the first
    // frame, so both pointers are still null here.
    MediationHandler& h = Handler();
    ASSERT_EQ(h.rewardBasedVideo, nullptr);
    ASSERT_EQ(h.interstitial, nullptr);
    h.ShowInterstitial();
    h.ShowRewardBasedVideo();
    h.RequestRewardBasedVideo();
    EXPECT_FALSE(Gateway().IsRewardedVideoAvailable());
    // The callback fails the test if it ever runs, also during the second played below.
    Gateway().ShowRewardVideo([] { FAIL() << "no video was shown"; });
    EXPECT_EQ(Logged("Interstitial is not ready yet"), 1u);
    // The request counts as not ready too: before the first frame there is no video object to load
    // into.
    EXPECT_EQ(Logged("Reward based video ad is not ready yet"), 3u);
    Seconds(1);
    EXPECT_TRUE(Gateway().IsRewardedVideoAvailable()) << "the first frame loads one";
}

TEST_F(MediationHandlerTest, TheFpsReadoutRoundsTheSmoothedFrameRate) {
    Start();
    const std::vector<std::pair<float, std::string>> cases = {
        {0.03f, "33 fps"}, {1.0f / 60, "60 fps"}, {0.025f, "40 fps"}};
    for (const auto& [dt, text] : cases) {
        // Set and read without a frame in between, as a frame would blend in its own time. 1 /
        // 0.03 is 33.3 and reads 33; 1 / 0.025 reads 40.
        Handler().deltaTime = dt;
        EXPECT_EQ(Handler().FpsText(), text) << dt;
    }
    // The last case left 0.025, or 40 fps, so 200 frames of 1/60 s have to pull the value up to
    // 60.
    Frames(200);
    EXPECT_EQ(Handler().FpsText(), "60 fps") << "smoothed towards the frame time";
}

TEST_F(MediationHandlerTest, BannerActivateAsksForTheScenesBanner) {
    struct Case {
        const char* what;
        const char* fields;
        bool banner;
        adsdk::AdPosition position;
    };
    Start();
    // Each `fields` text begins with its own comma, so an empty one still leaves valid JSON. In
    // the last case the position is only a filler, since no banner is there to compare.
    for (const Case& c : {Case{"default", "", true, adsdk::AdPosition::Bottom},
                          Case{"top", R"(, "position": "Top")", true, adsdk::AdPosition::Top},
                          Case{"no ad", R"(, "AdShow": false)", false, adsdk::AdPosition::Bottom}}) {
        // A bottom banner is up before each scene: the default case must replace it and not add a
        // second, "Top" must move it, and "no ad" must take it away.
        Handler().RequestBanner("BOTTOM");  // an earlier scene's banner
        Seconds(1);
        Add(Json::parse(
            std::string(R"({"name": "S", "objects": [{"name": "Banner", "components": [{"type": "BannerActivate")") +
            c.fields + "}]}]}"));
        Seconds(1);
        const auto shown = Sdk().VisibleBanners();
        // An assertion, as front() below needs a banner to be there.
        ASSERT_EQ(shown.size(), c.banner ? 1u : 0u) << c.what;
        if (c.banner) {
            EXPECT_EQ(shown.front()->Position(), c.position) << c.what;
        }
    }
}

TEST_F(MediationHandlerTest, BannerActivateWithoutAHandlerDoesNothing) {
    Add(Json::parse(R"({"name": "S", "objects": [{"name": "Banner", "components": [{"type": "BannerActivate"}]}]})"));
    Seconds(1);
    EXPECT_EQ(MediationHandler::Instance.Get(), nullptr);
    // Without a handler, no ad object is created and no line is logged.
    EXPECT_TRUE(Sdk().Ads().empty());
    EXPECT_TRUE(DebugLog::Lines().empty());
}

/// Presses and releases the pointer in the middle of an overlay button (screen pixels, origin
/// top left, as the overlay lays them out).
void PressGui(Engine& engine, gui::Rect r) {
    const Vec2 screen = engine.ScreenSize();
    // The pointer counts y from the bottom while the overlay counts from the top. On a screen 1000
    // high, a button at y 50 with height 150 has its middle at 125 from the top, so the pointer
    // goes to 875.
    const Vec2 at{r.x + r.width / 2, screen.y - (r.y + r.height / 2)};
    engine.Input().PointerDown(at);
    // Press and release each get their own frame, so one call advances the engine by two.
    engine.Step(1.0f / 60);
    engine.Input().PointerUp(at);
    engine.Step(1.0f / 60);
}

TEST_F(MediationHandlerTest, TheTestOverlayAsTheTableGivesIt) {
    Start(true);
    Frames(1);
    const Vec2 s = engine.ScreenSize();
    const float W = s.x, H = s.y;
    std::vector<std::string> texts;
    std::vector<gui::Rect> boxes;
    gui::Command fps;
    for (const gui::Command& c : gui::Commands(engine)) {
        // Boxes carry the button rectangles and the other commands the texts: seven boxes, but
        // eight texts because of the fps readout.
        if (c.kind == gui::Command::Kind::Box)
            boxes.push_back(c.rect);
        else
            texts.push_back(c.text);
        if (c.kind == gui::Command::Kind::Text && c.text.ends_with(" fps")) fps = c;
    }
    EXPECT_THAT(texts, ElementsAre(::testing::EndsWith(" fps"), "Request\nBanner", "Destroy\nBanner",
                                   "Request\nInterstitial", "Show\nInterstitial", "Destroy\nInterstitial",
                                   "Request\nRewarded Video", "Show\nRewarded Video"));
    EXPECT_EQ(fps.rect, (gui::Rect{0, 0, W, H}));
    EXPECT_EQ(fps.alignment, gui::TextAnchor::LowerRight);
    // The cast cuts the fraction off: a height of 1080 gives 64.8 and so size 64.
    EXPECT_EQ(fps.fontSize, static_cast<int>(H * 0.06f));
    EXPECT_EQ(fps.color, (Color{0, 0, 0.5f, 1}));
    ASSERT_EQ(boxes.size(), 7u);
    // The first and the last button pin the grid: columns at 0.1 and 0.55 of the width, rows 0.175
    // of the height apart.
    EXPECT_EQ(boxes[0], (gui::Rect{W * 0.1f, H * 0.05f, W * 0.35f, H * 0.15f}));
    EXPECT_EQ(boxes[6], (gui::Rect{W * 0.55f, H * 0.575f, W * 0.35f, H * 0.15f}));

    MediationHandler::OutputMessage("hello");
    Frames(1);
    bool message = false;
    for (const gui::Command& c : gui::Commands(engine))
        if (c.text == "hello") message = c.rect == gui::Rect{W * 0.55f, H * 0.925f, W * 0.35f, H * 0.05f};
    EXPECT_TRUE(message);
    // The message is set without naming an engine, so it is cleared here and not left for later
    // tests.
    MediationHandler::OutputMessage("");
}

TEST_F(MediationHandlerTest, TheOverlaysButtonsWorkThroughThePointer) {
    Start(true);
    Frames(1);
    const Vec2 s = engine.ScreenSize();
    const float W = s.x, H = s.y;
    // Rectangle of a button from its top left corner in fractions of the screen; all buttons share
    // one size.
    const auto at = [&](float x, float y) { return gui::Rect{W * x, H * y, W * 0.35f, H * 0.15f}; };

    PressGui(engine, at(0.1f, 0.05f));  // Request Banner
    Seconds(1);
    ASSERT_EQ(Sdk().VisibleBanners().size(), 1u);
    EXPECT_EQ(Sdk().VisibleBanners().front()->Position(), adsdk::AdPosition::Bottom);
    PressGui(engine, at(0.1f, 0.225f));  // Destroy Banner
    EXPECT_TRUE(Sdk().VisibleBanners().empty());

    PressGui(engine, at(0.1f, 0.75f));  // Destroy Interstitial
    EXPECT_TRUE(Handler().interstitial->Destroyed());
    PressGui(engine, at(0.1f, 0.575f));  // Show Interstitial: none
    // The destroyed interstitial is refused like one that has not loaded.
    EXPECT_EQ(Logged("Interstitial is not ready yet"), 1u);
    PressGui(engine, at(0.1f, 0.4f));  // Request Interstitial
    Seconds(1);
    PressGui(engine, at(0.1f, 0.575f));  // Show Interstitial
    ASSERT_NE(Sdk().FullScreen(), nullptr);
    EXPECT_EQ(Sdk().FullScreen()->kind, adsdk::FullScreenAd::Kind::Interstitial);
    // Longer than an interstitial's close delay, without which the close below would be refused.
    Seconds(4);
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Frames(2);

    PressGui(engine, at(0.55f, 0.575f));  // Show Rewarded Video
    ASSERT_NE(Sdk().FullScreen(), nullptr);
    EXPECT_EQ(Sdk().FullScreen()->kind, adsdk::FullScreenAd::Kind::Rewarded);
    // A rewarded video can be closed at once, so no wait is needed here.
    ASSERT_TRUE(Sdk().CloseFullScreen());
    Frames(2);
    PressGui(engine, at(0.55f, 0.4f));  // Request Rewarded Video
    Seconds(1);
    EXPECT_TRUE(Handler().rewardBasedVideo->IsLoaded());
}

}  // namespace
}  // namespace fs::game::testing
