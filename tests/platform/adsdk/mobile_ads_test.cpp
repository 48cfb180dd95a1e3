// The ads SDK stand-in: child-directed requests, loads finished on the SDK's thread and
// raised on the main thread at the next frame in order, fill and failure, full-screen ads and
// their close, the reward before or after the close, and what it shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/ad_screen.h"
#include "platform/adsdk/mobile_ads.h"
#include "platform/engine/engine.h"
#include "platform/services/platform_clock.h"
#include "platform/services/platform_services.h"

namespace fs::adsdk {
namespace {

constexpr float kDt = 1.0f / 60;

class AdsTest : public ::testing::Test {
protected:
    // The SDK is a system of the engine, so `engine` has to be declared before the reference
    // `sdk`: members are initialised in the order of their declaration.
    AdsTest() : sdk(engine.System<MobileAds>()) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // The 0.5 rounds to the nearest frame. As a float, 1/60 is slightly too large, so 0.45 / kDt
    // comes out just under 27 and would be cut to 26 frames.
    void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }
    void Init() {
        sdk.Initialize(RequestConfiguration::ChildDirected(), [] {});
    }

    /// Subscribes to every event of `ad` and writes them into `journal` as "name:event".
    void Watch(Ad& ad, const std::string& name) {
        // The name is captured by value because the handler outlives this call. `this` is captured
        // as well, so a watched ad must not raise anything after the fixture has gone.
        ad.OnAdLoaded.Subscribe([this, name] { Note(name + ":loaded"); });
        ad.OnAdFailedToLoad.Subscribe([this, name](const LoadAdError& e) { Note(name + ":failed " + e.GetMessage()); });
        ad.OnAdOpening.Subscribe([this, name] { Note(name + ":opening"); });
        ad.OnAdClosed.Subscribe([this, name] { Note(name + ":closed"); });
        // Only a rewarded ad has the reward event, and the cast finds that out from the object
        // itself. The amount is written as a whole number, giving entries such as "r:reward stars
        // 3".
        if (auto* r = dynamic_cast<RewardedAd*>(&ad))
            r->OnUserEarnedReward.Subscribe([this, name](const Reward& w) {
                Note(name + ":reward " + w.Type + " " + std::to_string(static_cast<int>(w.Amount)));
            });
    }
    void Note(const std::string& what) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread) << what << " was raised off the main thread";
        journal.push_back(what);
    }

    Engine engine;
    MobileAds& sdk;
    std::vector<std::string> journal;
    // Taken while the fixture is being built, on the thread that later steps the engine.
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AdsTest, RequestsAreServedOnlyWhenChildDirected) {
    struct Case {
        const char* what;
        bool initialise;
        RequestConfiguration config;
        bool served;
    };
    // Each refused configuration starts from the accepted one and changes a single field, so the
    // refusal can come from that field alone.
    RequestConfiguration rated = RequestConfiguration::ChildDirected();
    rated.maxAdContentRating = MaxAdContentRating::PG;
    RequestConfiguration adult = RequestConfiguration::ChildDirected();
    adult.tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::False;
    const std::vector<Case> cases = {
        {"child-directed, under the age of consent, G", true, RequestConfiguration::ChildDirected(), true},
        {"no configuration", true, RequestConfiguration{}, false},
        {"rated PG", true, rated, false},
        {"over the age of consent", true, adult, false},
        {"not initialised", false, RequestConfiguration::ChildDirected(), false},
    };
    for (const Case& c : cases) {
        // Every case gets its own engine; otherwise the one that never calls Initialize would find
        // the SDK already configured by a case before it.
        Engine e;
        MobileAds& s = e.System<MobileAds>();
        if (c.initialise) s.Initialize(c.config, [] {});
        auto banner = s.CreateBannerView("banner", AdSize::SmartBanner(), AdPosition::Bottom);
        std::string outcome;
        banner->OnAdLoaded.Subscribe([&] { outcome = "loaded"; });
        banner->OnAdFailedToLoad.Subscribe([&](const LoadAdError& err) { outcome = err.GetMessage(); });
        banner->LoadAd(AdRequest::Builder().Build());
        // One second of frames for the load to end. If no event came, the outcome would stay empty
        // and match neither expected text.
        for (int i = 0; i < 60; ++i) e.Step(kDt);
        // All refusals give the same message, also the one where the SDK was not initialised at
        // all.
        EXPECT_EQ(outcome, c.served ? "loaded" : std::string(ErrorMessage(ErrorCode::NotChildDirected))) << c.what;
        // A banner needs no Show: it is on the screen as soon as it has loaded.
        EXPECT_EQ(banner->Visible(), c.served) << c.what;
    }
}

TEST_F(AdsTest, InitialisationCompletesOnTheMainThreadAtALaterFrame) {
    bool done = false;
    sdk.Initialize(RequestConfiguration::ChildDirected(), [&] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        done = true;
    });
    // The callback must not run inside Initialize, so that a caller can finish its own setup
    // first.
    EXPECT_FALSE(done) << "a callback inside the call";
    Frames(2);
    EXPECT_TRUE(done);
}

TEST_F(AdsTest, ALoadEndsAfterItsLatencyAtTheFrameAfter) {
    Init();
    sdk.SetDefaultLatency(0.5);
    auto ad = sdk.CreateInterstitialAd("inter");
    Watch(*ad, "i");
    ad->LoadAd(AdRequest::Builder().Build());
    // 27 frames, about 0.45 s, stop short of the latency of 0.5 s; the 6 frames further down bring
    // it to 0.55 s.
    Seconds(0.45);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(ad->IsLoaded());
    Seconds(0.1);
    EXPECT_EQ(journal, std::vector<std::string>{"i:loaded"});
    EXPECT_TRUE(ad->IsLoaded());
}

// Services whose outside world keeps a clock the test moves by hand.
class HandClockServices final : public PlatformServices {
public:
    // Keeps a reference to the clock, which must therefore outlive the engine that owns these
    // services. The test declares the clock first for that reason.
    explicit HandClockServices(SteppedClock& clock) : clock_(clock) {}
    void OpenURL(const std::string&) override {}
    void OnPlay(const AudioSource&, const AudioClip&, bool) override {}
    void OnStop(const AudioSource&) override {}
    void OnPause(const AudioSource&, bool) override {}
    PlatformClock* OutsideClock() override { return &clock_; }

private:
    SteppedClock& clock_;
};

TEST(AdsClockTest, ALoadsLatencyRunsOnThePlatformsClockNotOnFrames) {
    SteppedClock world;
    Engine engine(std::make_unique<HandClockServices>(world));
    MobileAds& sdk = engine.System<MobileAds>();
    sdk.Initialize(RequestConfiguration::ChildDirected(), [] {});
    sdk.SetDefaultLatency(0.5);
    auto ad = sdk.CreateBannerView("b", AdSize::SmartBanner(), AdPosition::Bottom);
    ad->LoadAd(AdRequest::Builder().Build());
    for (int i = 0; i < 120; ++i) engine.Step(kDt);  // two seconds of frames, no time outside
    EXPECT_FALSE(ad->IsLoaded());
    // 0.4 s is still short of the latency of 0.5 s; the next advance makes it 0.9 s.
    world.Advance(0.4);
    engine.Step(kDt);
    EXPECT_FALSE(ad->IsLoaded());
    world.Advance(0.5);  // returns once the SDK's thread has raised what fell due
    // The event has been raised by now, but only on the SDK's thread; this frame delivers it on
    // the main thread.
    engine.Step(kDt);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdsTest, FailuresCarryTheSdksMessages) {
    Init();
    const std::vector<std::pair<ErrorCode, std::string>> cases = {{ErrorCode::NoFill, "No fill"},
                                                                  {ErrorCode::NetworkError, "Network error"},
                                                                  {ErrorCode::InternalError, "Internal error"},
                                                                  {ErrorCode::InvalidRequest, "Invalid request"}};
    for (const auto& [code, message] : cases) {
        journal.clear();
        // Settings belong to the unit's name, not to the ad object, so each round overwrites those
        // of the round before and the new ad picks them up.
        sdk.Unit("u").fill = false;
        sdk.Unit("u").error = code;
        auto ad = sdk.CreateRewardedAd("u");
        Watch(*ad, "r");
        ad->LoadAd(AdRequest::Builder().Build());
        Seconds(1);
        EXPECT_EQ(journal, std::vector<std::string>{"r:failed " + message});
        EXPECT_FALSE(ad->IsLoaded());
        ErrorCode back{};
        // The message must also lead back to its code, which fails if two codes share a text or
        // the parser lacks one.
        EXPECT_TRUE(ParseErrorCode(message, back));
        EXPECT_EQ(back, code);
    }
}

TEST_F(AdsTest, EventsArriveInTheOrderRaised) {
    Init();
    sdk.Unit("slow").latency = 0.3;
    sdk.Unit("fast").latency = 0.1;
    sdk.Unit("none").fill = false;
    sdk.Unit("none").latency = 0.1;
    auto slow = sdk.CreateBannerView("slow", AdSize::SmartBanner(), AdPosition::Top);
    auto fast = sdk.CreateInterstitialAd("fast");
    auto none = sdk.CreateInterstitialAd("none");
    Watch(*slow, "slow");
    Watch(*fast, "fast");
    Watch(*none, "none");
    // The slowest load is started first and still has to report last. The other two share a
    // latency of 0.1 s, and between them the order of the LoadAd calls decides.
    slow->LoadAd({});
    fast->LoadAd({});
    none->LoadAd({});
    Seconds(0.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"fast:loaded", "none:failed No fill", "slow:loaded"}));
}

TEST_F(AdsTest, ADestroyedAdHearsNothingMoreAndLeavesTheScreen) {
    Init();
    auto banner = sdk.CreateBannerView("b", AdSize::SmartBanner(), AdPosition::Bottom);
    Watch(*banner, "b");
    banner->LoadAd({});
    Seconds(1);
    ASSERT_EQ(sdk.VisibleBanners().size(), 1u);
    // Takes the banner off the screen at once and raises no closed event: the journal ends with
    // "b:loaded" alone.
    banner->Destroy();
    EXPECT_TRUE(sdk.VisibleBanners().empty());
    banner->LoadAd({});  // does nothing now
    // A destroyed ad does not block its unit; the same name serves a new object.
    auto again = sdk.CreateBannerView("b", AdSize::SmartBanner(), AdPosition::Bottom);
    Watch(*again, "again");
    again->LoadAd({});
    // Letting go of the last handle is enough to cancel the load, without a call to Destroy. The
    // second of frames that follows would bring "again:loaded" otherwise.
    again.reset();  // dropped while loading
    Seconds(1);
    EXPECT_EQ(journal, std::vector<std::string>{"b:loaded"});
}

TEST_F(AdsTest, AnInterstitialClosesOnlyOnceItsButtonShows) {
    Init();
    auto ad = sdk.CreateInterstitialAd("i");
    Watch(*ad, "i");
    EXPECT_FALSE(ad->Show()) << "not loaded";
    ad->LoadAd({});
    Seconds(1);
    ASSERT_TRUE(ad->Show());
    EXPECT_FALSE(ad->IsLoaded()) << "a shown interstitial is used up";
    ASSERT_NE(sdk.FullScreen(), nullptr);
    // Show succeeds at once, but its opening event waits for a frame, as the closed event does
    // further down.
    Frames(2);
    EXPECT_EQ(journal.back(), "i:opening");
    EXPECT_FALSE(sdk.CloseFullScreen());
    // Seconds rounds to whole frames and may fall short by half a frame; the two frames already
    // run make up for it.
    Seconds(MobileAds::kInterstitialCloseDelay);
    EXPECT_TRUE(sdk.CloseFullScreen());
    EXPECT_EQ(sdk.FullScreen(), nullptr);
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"i:loaded", "i:opening", "i:closed"}));
}

// `watch` is measured against the video of 2 seconds the test sets: 2.5 sees it to the end, 1
// stops it halfway.
struct RewardCase {
    const char* what;
    RewardOrder order;
    double watch;  // seconds before the close
    std::vector<std::string> events;
};

// The fixture brings the SDK and the journal, the parameter interface brings GetParam.
class RewardOrderTest : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardOrderTest, TheRewardFollowsTheVideoToItsEndOnly) {
    const RewardCase& c = GetParam();
    Init();
    sdk.SetRewardOrder(c.order);
    // Set before the load, so that the ad has its length and reward from the start.
    sdk.Unit("r").videoSeconds = 2;
    sdk.Unit("r").reward = {"stars", 3};
    auto ad = sdk.CreateRewardedAd("r");
    Watch(*ad, "r");
    ad->LoadAd({});
    Seconds(1);
    ASSERT_TRUE(ad->Show());
    EXPECT_TRUE(sdk.CanClose()) << "a video can be closed at any time";
    Seconds(c.watch);
    ASSERT_TRUE(sdk.CloseFullScreen());
    // Delivers the events of the close, and runs long enough that a reward nobody earned would
    // show up too.
    Seconds(1);
    // Show succeeded, so the load came through and its entry is the first one. It is removed
    // because the cases list only what follows Show.
    journal.erase(journal.begin());  // loaded
    EXPECT_EQ(journal, c.events) << c.what;
}

// Each order is paired with a full and an early close. The order matters only when a reward was
// earned: after an early close both lists are the same.
INSTANTIATE_TEST_SUITE_P(
    Orders, RewardOrderTest,
    ::testing::Values(
        RewardCase{
            "watched, reward first", RewardOrder::BeforeClose, 2.5, {"r:opening", "r:reward stars 3", "r:closed"}},
        RewardCase{"watched, close first", RewardOrder::AfterClose, 2.5, {"r:opening", "r:closed", "r:reward stars 3"}},
        RewardCase{"closed early", RewardOrder::BeforeClose, 1, {"r:opening", "r:closed"}},
        RewardCase{"closed early, close first", RewardOrder::AfterClose, 1, {"r:opening", "r:closed"}}));

TEST_F(AdsTest, OneFullScreenAdAtATime) {
    Init();
    auto a = sdk.CreateInterstitialAd("i");
    auto b = sdk.CreateRewardedAd("r");
    a->LoadAd({});
    b->LoadAd({});
    Seconds(1);
    ASSERT_TRUE(a->Show());
    // This ad is loaded as well, so the one already on the screen is the only reason to refuse it.
    EXPECT_FALSE(b->Show());
    EXPECT_TRUE(b->IsLoaded()) << "a refused show keeps the ad";
}

TEST_F(AdsTest, HandlesOutliveTheirSdk) {
    // Declared outside the block so that this handle is still held when the engine and its SDK are
    // destroyed.
    std::shared_ptr<BannerView> kept;
    {
        Engine e;
        MobileAds& s = e.System<MobileAds>();
        s.Initialize(RequestConfiguration::ChildDirected(), [] {});
        kept = s.CreateBannerView("b", AdSize::SmartBanner(), AdPosition::Top);
        kept->LoadAd({});
        e.Step(kDt);
    }
    EXPECT_TRUE(kept->Destroyed());
    // The SDK no longer exists here. Both calls have to see that the ad is destroyed and return
    // without reaching for it.
    kept->LoadAd({});
    kept->Destroy();
}

TEST_F(AdsTest, AHandlerMayUnsubscribeAndSubscribeWhileRaised) {
    fs::Event<> event;
    std::vector<int> calls;
    // Declared before it is assigned, because the lambda passes this same variable to Unsubscribe.
    fs::Action<> first;
    first = [&] {
        calls.push_back(1);
        event.Unsubscribe(first);
        event.Subscribe([&] { calls.push_back(3); });
    };
    event.Subscribe(first);
    event.Subscribe([&] { calls.push_back(2); });
    event.Raise();
    event.Raise();
    // The first Raise calls 1 and 2; the handler added in the middle of it has to wait. The second
    // calls 2 and 3, since the first handler has removed itself.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(event.Count(), 2u);
}

// Events raised by the SDK's thread while frames run are delivered on the main thread, all of
// them, in the order raised. Built with the thread sanitizer this is the hand-over's race
// check.
class ThreadsAdsTest : public AdsTest {};

TEST_F(ThreadsAdsTest, EventsFromTheSdkThreadWhileFramesRun) {
    // An engine of its own, because the SDK is switched to wall time here: loads then end in real
    // time, whatever the frames add up to.
    Engine e;
    MobileAds& s = e.System<MobileAds>();
    s.SetTiming(Timing::Wall);
    s.Initialize(RequestConfiguration::ChildDirected(), [] {});
    s.SetDefaultLatency(0);
    auto flooded = s.CreateInterstitialAd("flood");
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    std::vector<int> order;
    std::uint32_t floods = 0;
    // The counter is a plain integer: its handler runs on the main thread, the same one that reads
    // it in the loop.
    flooded->OnAdLoaded.Subscribe([&] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ++floods;
    });
    for (int i = 0; i < 50; ++i) {
        ads.push_back(s.CreateInterstitialAd("u"));
        // `i` is captured by value, since the loop has moved on by the time the event arrives;
        // `order` outlives the loop and is captured by reference.
        ads.back()->OnAdLoaded.Subscribe([&order, i] { order.push_back(i); });
    }
    constexpr std::uint32_t kFlood = 20000;
    s.FloodFromSdkThread(*flooded, kFlood);
    // Runs until everything has arrived. The limit of 5000 frames turns a lost event into a failed
    // check instead of a test that never ends.
    for (int frame = 0; frame < 5000 && (floods < kFlood || order.size() < ads.size()); ++frame) {
        // One load a frame over the first 50 frames mixes these events with the flood instead of
        // sending them ahead of it.
        if (frame < 50) ads[static_cast<std::size_t>(frame)]->LoadAd({});
        e.Step(kDt);
        // Sleeps only while something is outstanding, to give the SDK's thread time to run between
        // frames.
        if (floods < kFlood || order.size() < ads.size()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(floods, kFlood);
    ASSERT_EQ(order.size(), ads.size());
    // The ads were loaded in the order of their index with no latency, so the order of arrival
    // must be 0, 1, 2 and so on. The size check above keeps the index in range.
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i));
}

// ---- What is shown ------------------------------------------------------------------------

TEST(AdLayoutTest, TheSmartBannerHeightFollowsTheScreen) {
    // The pairs sit on both sides of each step: 400 still gives 32 and 401 gives 50, 720 still
    // gives 50 and 721 gives 90.
    const std::vector<std::pair<float, float>> cases = {{320, 32}, {400, 32}, {401, 50},
                                                        {720, 50}, {721, 90}, {1080, 90}};
    for (const auto& [screen, height] : cases) EXPECT_EQ(AdSize::SmartBannerHeight(screen), height) << screen;
    // The layout counts y from the top: on a screen 720 high the banner is 50 high and starts at
    // 720 - 50 = 670. With `true` it sits at the top, at y = 0.
    EXPECT_EQ(AdLayout::Banner({1280, 720}, false), (gui::Rect{0, 670, 1280, 50}));
    EXPECT_EQ(AdLayout::Banner({1920, 1080}, true), (gui::Rect{0, 0, 1920, 90}));
}

TEST_F(AdsTest, TheScreenShowsTestAdsAndTheirCloseButton) {
    Init();
    const Vec2 screen{1280, 720};
    auto banner = sdk.CreateBannerView("b", AdSize::SmartBanner(), AdPosition::Bottom);
    auto video = sdk.CreateRewardedAd("r");
    sdk.Unit("r").videoSeconds = 2;
    banner->LoadAd({});
    video->LoadAd({});
    Seconds(1);
    std::vector<AdItem> items;
    // Reads `items` by reference, so each call gives the texts of the latest BuildAdScreen.
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const AdItem& item : items)
            if (auto* c = std::get_if<gui::Command>(&item); c && c->kind == gui::Command::Kind::Text)
                out.push_back(c->text);
        return out;
    };
    BuildAdScreen(sdk, screen, items);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Test Ad", "Fashion Street"}));
    // The banner covers y from 670 to 720, so 700 hits it. The press at 360 misses it and is left
    // to whatever lies below.
    EXPECT_TRUE(AdPress(sdk, screen, {640, 700})) << "the banner takes a press and leads nowhere";
    EXPECT_FALSE(AdPress(sdk, screen, {640, 360}));

    ASSERT_TRUE(video->Show());
    BuildAdScreen(sdk, screen, items);
    const auto shown = texts();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Test Ad"), 2);
    // No frame has run since Show, so the countdown still stands at the full 2 seconds.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "2"), shown.end()) << "the countdown";
    EXPECT_NE(std::find(shown.begin(), shown.end(), "✕"), shown.end()) << "the close button";
    EXPECT_TRUE(AdPress(sdk, screen, {640, 360})) << "a full-screen ad takes every press";
    // Taking a press is not the same as closing: in the middle of the screen the ad swallows it
    // and stays.
    EXPECT_NE(sdk.FullScreen(), nullptr);
    const gui::Rect close = AdLayout::CloseButton(screen);
    EXPECT_TRUE(AdPress(sdk, screen, {close.x + close.width / 2, close.y + close.height / 2}));
    EXPECT_EQ(sdk.FullScreen(), nullptr);
}

TEST_F(AdsTest, TheCloseButtonTakesAFingerWidePressOnAScreenOfSmallPixels) {
    Init();
    const Vec2 screen{844, 390};  // a phone on its side at one pixel to the CSS pixel
    auto video = sdk.CreateRewardedAd("r");
    sdk.Unit("r").videoSeconds = 2;
    const gui::Rect close = AdLayout::CloseButton(screen);
    ASSERT_LT(close.width, 60) << "the picture is smaller than the finger checked below";
    // Just outside the picture, left of it and below it: within 60 pixels about its centre.
    const float cx = close.x + close.width / 2, cy = close.y + close.height / 2;
    for (const Vec2 at : {Vec2{close.x - 3, cy}, Vec2{cx, close.y + close.height + 3}}) {
        // Showing used the ad up, so each round has to load it again.
        video->LoadAd({});
        Seconds(1);
        ASSERT_TRUE(video->Show());
        EXPECT_TRUE(AdPress(sdk, screen, at));
        // Without the last argument the button is only as large as its picture, and both points
        // lie 3 pixels outside it. The ad still takes the press.
        EXPECT_NE(sdk.FullScreen(), nullptr) << "as drawn, a press beside the button does not close";
        // The same point again, now with the button's area widened to 60 pixels.
        EXPECT_TRUE(AdPress(sdk, screen, at, 60));
        EXPECT_EQ(sdk.FullScreen(), nullptr) << "grown to a finger, it closes";
        // Lets the events of the close go out before the next round loads the same ad again.
        Seconds(1);
    }
}

TEST_F(AdsTest, AWatchedVideosStarIsDrawnAsAPictureNotAsAMissingGlyph) {
    Init();
    const Vec2 screen{1280, 720};
    auto video = sdk.CreateRewardedAd("r");
    sdk.Unit("r").videoSeconds = 2;
    video->LoadAd({});
    Seconds(1);
    ASSERT_TRUE(video->Show());
    // Three seconds run past the video of 2, so the countdown is over and the star has taken its
    // place.
    Seconds(3);
    std::vector<AdItem> items;
    BuildAdScreen(sdk, screen, items);
    bool star = false;
    for (const AdItem& item : items) {
        // In UTF-8 every byte of a character outside ASCII is 0x80 or above, so the loop over
        // bytes finds any such text. The bytes are read as unsigned because a plain char may be
        // negative and would then pass the test below 0x80.
        if (auto* c = std::get_if<gui::Command>(&item); c && c->kind == gui::Command::Kind::Text) {
            // The text font (DejaVu Sans) draws Latin letters, digits and the close cross.
            for (const unsigned char ch : c->text)
                EXPECT_TRUE(ch < 0x80 || c->text == "✕") << "'" << c->text << "' is no text the font has";
        }
        // The star has to come as a picture item; a star inside a text command would fail the
        // check above instead.
        if (auto* p = std::get_if<AdPicture>(&item); p && p->emoji == "⭐") star = true;
    }
    EXPECT_TRUE(star) << "the star that ends the countdown";
}

TEST_F(AdsTest, TheSdkIsThePointersTopLayer) {
    Init();
    // Gives the engine the same size the close button is computed for below, so that the press
    // lands on it.
    engine.SetScreenSize({1280, 720});
    auto video = sdk.CreateRewardedAd("r");
    video->LoadAd({});
    Seconds(1);
    ASSERT_TRUE(video->Show());
    const gui::Rect close = AdLayout::CloseButton({1280, 720});
    // The engine's pointer is in pixels from the bottom left.
    const Vec2 at{close.x + close.width / 2, 720 - (close.y + close.height / 2)};
    // Goes through the engine's input and not through AdPress, so it also checks that the engine
    // offers presses to the SDK.
    engine.Input().PointerDown(at);
    Frames(1);
    engine.Input().PointerUp(at);
    Frames(1);
    EXPECT_EQ(sdk.FullScreen(), nullptr) << "the press on its close button closed it";
}

}  // namespace
}  // namespace fs::adsdk
