/*
 * Exercises the way from a scene request to a loaded scene: the scene switch asks the handler, the
 * handler forwards to whichever screen is installed, and the screen uses the loader, ad and
 * analytics services it was initialised with. Tests about who calls whom install recording doubles
 * and compare journals; tests about timing run the real screen and count frames. The handler
 * fetched for the engine is the shared point, so a screen installed there also receives what the
 * switch components ask. Installing a screen calls its Init, which is why journals of installed
 * recorders begin with "Init".
 */
#include "loading/loading_screen.h"

#include <thread>

#include "framework/zintaro_game_manager.h"
#include "loading/loading_screen_handler.h"
#include "loading/scene_loader.h"
#include "loading/switch_scene.h"
#include "loading_fixture.h"
#include "support/preference_keys.h"

namespace Tormeli::LoadingScreen::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- The handler and the null screen ------------------------------------------------------

TEST_F(LoadingTest, RightAfterTheBootstrapARequestLoadsAtOnceLogsTheScreenAndShowsNothing) {
    // "Next" holds no loading screen object, so what the handler carries afterwards is the null
    // screen, and the real screen's Instance stays null.
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Next"));
    auto handler = ZintaroGameManager::LoadingScreenHandler(engine);
    ASSERT_NE(dynamic_cast<Api::NullLoadingScreen*>(handler->LoadingScreen()), nullptr);
    handler->LoadSceneAndShowLoadingScreen("Home", true);
    Frames(1);
    EXPECT_EQ(engine.ActiveScene().Name(), "Home");
    EXPECT_EQ(Impl::LoadingScreen::Instance(), nullptr);

    // The null screen's order, seen through services that record: the interstitial asked with
    // the shared pair, the screen logged once, the scene loaded single.
    Journal journal;
    // This handler is built by hand and not tied to the engine, so its requests reach the
    // recorders and no scene changes.
    Api::LoadingScreenHandler recorded(std::make_shared<RecordingSceneLoader>(journal),
                                       std::make_shared<RecordingAdHandler>(journal),
                                       std::make_shared<RecordingAnalytics>(journal));
    // Needed before any request: a handler built directly has no screen until one is set, and
    // setting it passes the three services on.
    recorded.SetLoadingScreenInstance(std::make_shared<Api::NullLoadingScreen>());
    recorded.LoadSceneAndShowLoadingScreen("Home", true);
    EXPECT_THAT(journal, ElementsAre("ShowInterstitialAd with callbacks", "LogScreen Home", "LoadScene Home Single"));
    recorded.ShowFakeLoadingScreen(2, true);
    recorded.ShowLoadingScreen();
    recorded.HideLoadingScreen();
    // Still the three lines from before: the null screen turns a fake loading, a show and a hide
    // into nothing, even with an ad asked for.
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(LoadingTest, EveryNullScreenSharesOneDoNothingPair) {
    Journal journal;
    auto ads = std::make_shared<RecordingAdHandler>(journal);
    Api::NullLoadingScreen a, b;
    // Both screens get the same ad recorder, so the callbacks passed by one can be compared with
    // those passed by the other.
    a.Init(std::make_shared<RecordingSceneLoader>(journal), ads, std::make_shared<RecordingAnalytics>(journal));
    b.Init(std::make_shared<RecordingSceneLoader>(journal), ads, std::make_shared<RecordingAnalytics>(journal));
    a.LoadSceneWithoutLoadingScreen("Next");
    // Copied before the second request, which overwrites both fields in the recorder.
    const auto closed = ads->lastClosed, failed = ads->lastFailed;
    b.LoadSceneWithoutLoadingScreen("Next");
    EXPECT_TRUE(ads->lastClosed == closed);
    EXPECT_TRUE(ads->lastFailed == failed);
    // Guards the two checks above: if any two callbacks compared equal, they would pass without
    // proving that the pair is shared.
    EXPECT_FALSE(closed == failed);
}

TEST_F(LoadingTest, EveryInstallationInitialisesTheScreenWithTheHandlersServices) {
    Journal journal;
    auto loader = std::make_shared<RecordingSceneLoader>(journal);
    auto ads = std::make_shared<RecordingAdHandler>(journal);
    auto analytics = std::make_shared<RecordingAnalytics>(journal);
    Api::LoadingScreenHandler handler(loader, ads, analytics);
    EXPECT_EQ(handler.LoadingScreen(), nullptr);
    auto screen = std::make_shared<RecordingScreen>(journal);
    handler.SetLoadingScreenInstance(screen);
    // The same screen a second time on purpose: the second "Init" shows that installing is not
    // skipped when the pointer has not changed.
    handler.SetLoadingScreenInstance(screen);
    EXPECT_THAT(journal, ElementsAre("Init", "Init"));
    EXPECT_EQ(handler.LoadingScreen(), screen.get());
    EXPECT_EQ(screen->sceneLoader, loader);
    EXPECT_EQ(screen->adHandler, ads);
    EXPECT_EQ(screen->analyticsHandler, analytics);
    // Forwarded with the same arguments; the handler's progress is not the screen's.
    handler.LoadSceneAndShowLoadingScreen("Next", true);
    handler.ShowFakeLoadingScreen(0.25f, false);
    handler.LoadSceneWithoutLoadingScreen("Home");
    EXPECT_THAT(journal, ElementsAre("Init", "Init", "Show Next ad", "Fake 0.250000 no ad", "Without Home"));
    EXPECT_EQ(handler.Progress(), 0.0f);
    EXPECT_EQ(screen->Progress(), 42.0f);
}

TEST_F(LoadingTest, TheVisibleScreenInstallsItselfBeforeItsFirstFrameAndSurvivesLoads) {
    Impl::LoadingScreen& screen = StartWithScreen();
    auto handler = ZintaroGameManager::LoadingScreenHandler(engine);
    EXPECT_EQ(handler->LoadingScreen(), &screen);
    // The screen's object lives in the engine's kept scene instead of the one it was loaded with,
    // so a load that replaces "Start" does not take it along.
    EXPECT_EQ(screen.Owner().OwnerScene(), &engine.KeptScene());
    engine.Loader().LoadScene("Next");
    Frames(2);
    EXPECT_EQ(Impl::LoadingScreen::Instance(), &screen);
    EXPECT_EQ(handler->LoadingScreen(), &screen);
}

TEST_F(LoadingTest, ASecondScreenRemovesItselfAndLeavesTheFirstInCharge) {
    Impl::LoadingScreen& first = StartWithScreen();
    // Loading "Start" again brings in a second LoadingScreen object while the first still lives in
    // the kept scene. The newcomer must go without touching Instance or the handler.
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Start"));
    Frames(2);
    EXPECT_EQ(Impl::LoadingScreen::Instance(), &first);
    EXPECT_EQ(engine.FindObjectsOfType<Impl::LoadingScreen>(true).size(), 1u);
    EXPECT_EQ(ZintaroGameManager::LoadingScreenHandler(engine)->LoadingScreen(), &first);
}

TEST_F(LoadingTest, TheScreenIsDroppedWithItsObject) {
    Impl::LoadingScreen& screen = StartWithScreen();
    // After the object's end both the handler and any later request must cope with having no
    // screen; a stale pointer here would be used by the next load.
    engine.Destroy(screen.Owner());
    Frames(1);
    auto handler = ZintaroGameManager::LoadingScreenHandler(engine);
    EXPECT_EQ(handler->LoadingScreen(), nullptr);
    handler->LoadSceneAndShowLoadingScreen("Next", true);  // nothing to forward to, nothing breaks
    Frames(2);
    EXPECT_EQ(engine.ActiveScene().Name(), "Start");
}

// ---- The timed sequences -------------------------------------------------------------------

TEST_F(LoadingTest, AShortFakeLoadingLastsItsMinimumThenItsPause) {
    // The 0.2 s asked for is below the minimum of one second, so the background stays for 60
    // frames rather than 12. After it the overlay alone remains for the closing pause.
    Impl::LoadingScreen& screen = StartWithScreen();
    screen.ShowFakeLoadingScreen(0.2f, false);
    EXPECT_TRUE(screen.IsLoading());
    EXPECT_TRUE(Active("LoadingScreen/Canvas/Background"));
    EXPECT_TRUE(Active("LoadingScreen/Canvas/BlackOverlay"));
    float last = screen.Progress();
    int fakeFrames = 0;
    // The cap turns a background that never goes into a wrong count instead of an endless loop.
    while (Active("LoadingScreen/Canvas/Background") && fakeFrames < 1000) {
        EXPECT_GE(screen.Progress(), last);
        last = screen.Progress();
        Frames(1);
        ++fakeFrames;
    }
    // 1.0 s of fake wait: the counter passes it on the sixtieth addition, the first made when
    // the sequence starts; the frame after, progress is 100 and the background goes.
    EXPECT_EQ(fakeFrames, 60);
    EXPECT_EQ(screen.Progress(), 100.0f);
    EXPECT_TRUE(Active("LoadingScreen/Canvas/BlackOverlay"));
    const int pause = FramesUntil([&] { return !screen.IsLoading(); });
    // Half a second at 60 frames a second. No ad was asked for, so there is one pause; with an ad
    // there are two.
    EXPECT_EQ(pause, 30);
    EXPECT_FALSE(Active("LoadingScreen/Canvas"));
    EXPECT_EQ(screen.Progress(), 100.0f);
    EXPECT_EQ(ZintaroGameManager::LoadingScreenHandler(engine)->Progress(), 0.0f);
}

TEST_F(LoadingTest, ARequestWhileBusyIsDroppedAndALoadWithoutTheScreenIsNot) {
    Impl::LoadingScreen& screen = StartWithScreen();
    screen.ShowFakeLoadingScreen(1.0f, false);
    Frames(5);
    // Both requests arrive while the fake loading runs and are dropped, not queued: the scene is
    // still "Start" once the screen is idle again.
    screen.LoadSceneAndShowLoadingScreen("Next", false);
    screen.ShowFakeLoadingScreen(5.0f, false);
    FramesUntil([&] { return !screen.IsLoading(); });
    EXPECT_EQ(engine.ActiveScene().Name(), "Start");
    // One frame to start, 60 of waiting and 30 of pause come to about 91. Had the five-second
    // request been queued, 300 more would follow.
    EXPECT_LT(engine.FrameCount(), 120);  // the five-second fake never ran

    screen.ShowFakeLoadingScreen(1.0f, false);
    // This path skips the busy check: the scene changes within three frames while the fake
    // loading, 90 frames long, carries on.
    screen.LoadSceneWithoutLoadingScreen("Next");
    Frames(3);
    EXPECT_EQ(engine.ActiveScene().Name(), "Next");
    EXPECT_TRUE(screen.IsLoading());
}

TEST_F(LoadingTest, ARealLoadRunsOffTheMainThreadWithFramesBetweenAndReportsFractionsThen100) {
    WriteBigScene();
    Impl::LoadingScreen& screen = StartWithScreen();
    // Switched off after "Start" is in, so the fixture's scene still loads within its frame and
    // just the big one is spread over several.
    engine.Loader().waitForParsing = false;
    screen.LoadSceneAndShowLoadingScreen("Big", false);
    Frames(60);  // the first second's wait
    std::vector<float> seen;
    int loadFrames = 0;
    // Progress has two scales: fractions from 0 to 1 while loading, then 100 when done. Anything
    // below 100 therefore means the load is still under way.
    while (screen.Progress() < 100 && loadFrames < 200000) {
        seen.push_back(screen.Progress());
        Frames(1);
        ++loadFrames;
        // Steps take hardly any real time, so the loop gives way to let the loading thread
        // advance; otherwise it could use up its frame limit first.
        std::this_thread::yield();
    }
    ASSERT_FALSE(seen.empty());
    for (float p : seen) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
    EXPECT_EQ(screen.Progress(), 100.0f);
    EXPECT_EQ(engine.ActiveScene().Name(), "Big");
    EXPECT_NE(engine.Find("O2999"), nullptr);
    FramesUntil([&] { return !screen.IsLoading(); });
    EXPECT_FALSE(Active("LoadingScreen/Canvas"));
}

TEST_F(LoadingTest, TheLayersGoOnAndOffInOrderAroundTheAd) {
    Impl::LoadingScreen& screen = StartWithScreen();
    screen.LoadSceneAndShowLoadingScreen("Next", true);
    EXPECT_TRUE(Active("LoadingScreen/Canvas/Background"));
    EXPECT_TRUE(Active("LoadingScreen/Canvas/BlackOverlay"));
    EXPECT_EQ(screen.Progress(), 0.0f);
    const int waited = FramesUntil([&] { return engine.ActiveScene().Name() == "Next"; });
    EXPECT_EQ(waited, 60);  // 1.0 s, the load asked and done in the sixtieth frame
    Frames(1);
    EXPECT_EQ(screen.Progress(), 100.0f);
    EXPECT_FALSE(Active("LoadingScreen/Canvas/Background"));
    EXPECT_TRUE(Active("LoadingScreen/Canvas/BlackOverlay"));
    // The interstitial is asked for once; the two pauses still run.
    const int rest = FramesUntil([&] { return !screen.IsLoading(); });
    // Two pauses of 30 frames: one after the ad request and one before the screen goes. Nothing
    // here waits for the ad to close.
    EXPECT_EQ(rest, 60);
    EXPECT_FALSE(Active("LoadingScreen/Canvas"));
}

TEST_F(LoadingTest, AnUnknownSceneIsOneLineAndTheScreenIsReadyForTheNext) {
    Impl::LoadingScreen& screen = StartWithScreen();
    // Drops what loading "Start" may have logged, so the exact match below sees just the failed
    // request.
    fs::DebugLog::Clear();
    screen.LoadSceneAndShowLoadingScreen("Nowhere", true);
    // Ten seconds of frames at most. A screen that stays busy after a failed load ends the loop
    // and is caught by the next check.
    FramesUntil([&] { return !screen.IsLoading(); }, 600);
    EXPECT_FALSE(screen.IsLoading());
    EXPECT_EQ(screen.Progress(), 100.0f);
    EXPECT_FALSE(Active("LoadingScreen/Canvas"));
    EXPECT_EQ(engine.ActiveScene().Name(), "Start");
    EXPECT_THAT(fs::DebugLog::Lines(), ElementsAre("Scene 'Nowhere' not loaded: no scene named 'Nowhere'"));
    // A second request on the same screen shows that the failure left no busy state behind, since
    // a busy screen would drop it.
    screen.LoadSceneAndShowLoadingScreen("Next", false);
    FramesUntil([&] { return !screen.IsLoading(); }, 600);
    EXPECT_EQ(engine.ActiveScene().Name(), "Next");
}

TEST_F(LoadingTest, WithAllThreeLayersAbsentTheSequencesStillRunToTheirEnd) {
    // The component sits on an object without children, so there is no background, overlay or
    // canvas to find.
    Write("Bare", R"([{"name": "Screen", "components": [{"type": "LoadingScreen"}]}])");
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Bare"));
    Frames(1);
    Impl::LoadingScreen& screen = *Impl::LoadingScreen::Instance();
    // The layer methods are called directly first, then through whole sequences, because both
    // routes meet the absent layers.
    screen.ShowLoadingScreen();
    screen.HideBackground();
    screen.ShowBlackOverlay();
    screen.ShowFakeLoadingScreen(0.5f, true);
    FramesUntil([&] { return !screen.IsLoading(); }, 600);
    EXPECT_FALSE(screen.IsLoading());
    screen.LoadSceneAndShowLoadingScreen("Next", true);
    FramesUntil([&] { return !screen.IsLoading(); }, 600);
    EXPECT_EQ(engine.ActiveScene().Name(), "Next");
    EXPECT_EQ(screen.Progress(), 100.0f);
}

TEST_F(LoadingTest, TheBarFillsSmoothlyAndNeverRunsBackWithinALoad) {
    Impl::LoadingScreen& screen = StartWithScreen();
    screen.ShowFakeLoadingScreen(1.0f, false);
    Frames(1);
    auto* fill = engine.Find("LoadingScreen/Canvas/Bar/Fill")->GetComponent<fs::Image>();
    float last = fill->fillAmount, biggestStep = 0;
    // The bar is watched while the background is up. It must be over nine tenths full when the
    // background goes, and no frame may add 0.15 or more, which rules out a jump at the end.
    while (Active("LoadingScreen/Canvas/Background")) {
        Frames(1);
        EXPECT_GE(fill->fillAmount, last);
        biggestStep = std::max(biggestStep, fill->fillAmount - last);
        last = fill->fillAmount;
    }
    EXPECT_GT(last, 0.9f);
    EXPECT_LT(biggestStep, 0.15f);
}

TEST_F(LoadingTest, DuringARealLoadTheBarFollowsTheLoadsProgressAndIsFullBeforeTheReveal) {
    WriteBigScene();
    Impl::LoadingScreen& screen = StartWithScreen();
    engine.Loader().waitForParsing = false;
    screen.LoadSceneAndShowLoadingScreen("Big", false);
    // The pointer stays usable while "Big" replaces "Start", because the screen and its children
    // are in the kept scene.
    auto* fill = engine.Find("LoadingScreen/Canvas/Bar/Fill")->GetComponent<fs::Image>();
    // The first second's wait, before anything loads: the bar moves from the start, a child
    // sees something happen at once, smoothly, never back.
    float last = 0, biggestStep = 0, duringLoad = 0;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        EXPECT_GE(fill->fillAmount, last);
        biggestStep = std::max(biggestStep, fill->fillAmount - last);
        last = fill->fillAmount;
        // Index 15 is the sixteenth frame, about 0.27 s after the request.
        if (f == 15) {
            EXPECT_GT(fill->fillAmount, 0.02f) << "moving within a quarter of a second";
        }
    }
    EXPECT_GT(last, 0.15f);
    EXPECT_LT(last, 0.5f) << "the load itself still has most of the bar";
    // While the scene is read and built off the main thread, the bar moves with its progress,
    // never past it, never back, at most a twentieth of the bar a frame.
    int loadFrames = 0;
    while (screen.Progress() < 100 && loadFrames < 200000) {
        Frames(1);
        ++loadFrames;
        EXPECT_TRUE(Active("LoadingScreen/Canvas/Bar"));
        EXPECT_GE(fill->fillAmount, last);
        // The wait may have moved the bar ahead of the load. With the bar at 0.3 and the load at
        // 0.1 the bound is 0.3, and together with the check above the bar must stand still until
        // the load catches up.
        EXPECT_LE(fill->fillAmount, std::max(screen.ProgressFraction(), last) + 1e-6f);
        biggestStep = std::max(biggestStep, fill->fillAmount - last);
        last = fill->fillAmount;
        // Taken just while progress is below 100, so the frame in which the load finishes does not
        // count as growth during it.
        if (screen.Progress() < 100) duringLoad = last;
        std::this_thread::yield();
    }
    EXPECT_GT(duringLoad, 0.0f) << "the bar grew while the scene was still loading";
    // The scene is in: the background goes, the bar fills on over the black overlay and is
    // full before the screen is revealed.
    Frames(1);
    EXPECT_FALSE(Active("LoadingScreen/Canvas/Background"));
    EXPECT_TRUE(Active("LoadingScreen/Canvas/Bar"));
    float before = fill->fillAmount;
    // The checks sit inside the condition, which runs before each step and once after the last, so
    // no frame's growth goes unseen.
    FramesUntil([&] {
        EXPECT_GE(fill->fillAmount, before);
        biggestStep = std::max(biggestStep, fill->fillAmount - before);
        before = fill->fillAmount;
        return fill->fillAmount == 1.0f || !screen.IsLoading();
    });
    EXPECT_EQ(fill->fillAmount, 1.0f);
    // The loop above also stops when the screen finishes; still loading here means that the full
    // bar was what ended it.
    EXPECT_TRUE(screen.IsLoading()) << "full before the reveal";
    // Slightly above the twentieth of the bar allowed per frame, which leaves room for rounding.
    EXPECT_LE(biggestStep, 0.06f);
    FramesUntil([&] { return !screen.IsLoading(); });
    EXPECT_FALSE(Active("LoadingScreen/Canvas"));
}

// ---- Scene switches ----------------------------------------------------------------------

struct NoAdsCase {
    // Empty means that nothing is stored at all, which must behave like 0: the ad is asked for.
    std::optional<int> stored;
    const char* asked;
};

TEST_F(LoadingTest, TheInterstitialIsAskedForUnlessNoAdsIsExactlyOne) {
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Next"));
    auto& sw = engine.CreateObject("Switch").AddComponent<HouseAds::Api::SwitchScene>();
    Journal journal;
    ZintaroGameManager::LoadingScreenHandler(engine)->SetLoadingScreenInstance(
        std::make_shared<RecordingScreen>(journal));
    for (const NoAdsCase c : {NoAdsCase{std::nullopt, "Show Home ad"}, NoAdsCase{0, "Show Home ad"},
                              NoAdsCase{1, "Show Home no ad"}, NoAdsCase{2, "Show Home ad"}}) {
        // New preferences for each case, so a value stored by the one before cannot leak into the
        // next.
        fs::InstallPreferences(fs::MakeMemoryPreferences());
        if (c.stored) fs::game::PrefKeys::NoAds.Set(*c.stored);
        // Also removes the "Init" line left by the installation, so the match sees the one request
        // of this case.
        journal.clear();
        sw.LoadLevelWithLoadingScreenAndAd("Home");
        EXPECT_THAT(journal, ElementsAre(c.asked)) << (c.stored ? *c.stored : -1);
    }
    journal.clear();
    // The stored value is 2 from the last case, which would allow an ad, so "no ad" comes from the
    // method called and not from the preference.
    sw.LoadLevelWithLoadingScreen("Home");
    sw.LoadLevel("Home");
    EXPECT_THAT(journal, ElementsAre("Show Home no ad", "Without Home"));
}

TEST_F(LoadingTest, TheSwitchLooksTheHandlerUpOnce) {
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Next"));
    auto& sw = engine.CreateObject("Switch").AddComponent<HouseAds::Api::SwitchScene>();
    Journal first, second;
    auto handler = ZintaroGameManager::LoadingScreenHandler(engine);
    handler->SetLoadingScreenInstance(std::make_shared<RecordingScreen>(first));
    sw.LoadLevel("Home");
    // Another screen in the same handler is used; the switch keeps the handler, not the screen.
    handler->SetLoadingScreenInstance(std::make_shared<RecordingScreen>(second));
    // Reaches the second recorder although the switch was used before the swap: it goes through
    // the handler each time, and the handler knows its current screen.
    sw.LoadLevel("Home");
    EXPECT_THAT(first, ElementsAre("Init", "Without Home"));
    EXPECT_THAT(second, ElementsAre("Init", "Without Home"));
}

TEST_F(LoadingTest, TheAutomaticSwitchAtItsDefaultsLoadsHomeAfterOneSecondThroughLoadLevel) {
    Write("Splash",
          R"([{"name": "Switch", "components": [{"type": "SwitchScene"}, {"type": "AutomaticSceneSwitch"}]}])");
    Journal journal;
    ZintaroGameManager::LoadingScreenHandler(engine)->SetLoadingScreenInstance(
        std::make_shared<RecordingScreen>(journal));
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Splash"));
    // "Init" is already in the journal, so a size above 1 means the switch has made its request.
    const int frames = FramesUntil([&] { return journal.size() > 1; }, 600);
    EXPECT_THAT(journal, ElementsAre("Init", "Without Home"));
    EXPECT_EQ(frames, 61);  // started on the first frame, a second of game time later
}

TEST_F(LoadingTest, TheAutomaticSwitchCountsGameTimeAndWithoutASwitchDoesNothing) {
    Write("Splash",
          R"([{"name": "Switch", "components": [{"type": "SwitchScene"}, {"type": "AutomaticSceneSwitch"}]}])");
    Write("Lone", R"([{"name": "Timer", "components": [{"type": "AutomaticSceneSwitch", "_waitTime": 0.5}]}])");
    Journal journal;
    ZintaroGameManager::LoadingScreenHandler(engine)->SetLoadingScreenInstance(
        std::make_shared<RecordingScreen>(journal));
    engine.SetTimeScale(0.5f);
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Splash"));
    // At half speed a second of game time takes 120 frames; with the starting frame that makes
    // 121, against 61 at full speed.
    EXPECT_EQ(FramesUntil([&] { return journal.size() > 1; }, 600), 121);
    journal.clear();
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Lone"));
    // The wait of 0.5 s at half speed is over after about 60 frames, so 200 go well past it. With
    // no SwitchScene on the object, nothing is asked.
    Frames(200);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(LoadingTest, TheFullSwitchCoversTheChangeWithTheLoadingScreen) {
    StartWithScreen();
    // The real screen is in place here, so this runs the whole chain: switch, handler, screen and
    // engine. The preferences are empty, so the ad is asked for and its pause counts.
    auto& sw = *engine.Find("Switch")->GetComponent<HouseAds::Api::SwitchScene>();
    fs::DebugLog::Clear();
    sw.LoadLevelWithLoadingScreenAndAd("Next");
    EXPECT_TRUE(Active("LoadingScreen/Canvas/Background"));
    const int frames = FramesUntil([&] { return !Impl::LoadingScreen::Instance()->IsLoading(); }, 600);
    EXPECT_EQ(engine.ActiveScene().Name(), "Next");
    // 1.0 s (the load is asked and done in its last frame), a frame to see it done, 0.5 s after
    // the ad request, 0.5 s: the waits and not a frame more.
    EXPECT_EQ(frames, 60 + 1 + 30 + 30);
}

// ---- The scene loaders ---------------------------------------------------------------------

TEST_F(LoadingTest, TheSceneLoaderWrapsTheEnginesScenes) {
    Api::SceneLoader loader;
    // The wrapper is given its engine here, before it is first asked anything.
    loader.Serve(engine);
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Next"));
    EXPECT_EQ(loader.LoadedLevelName(), "Next");
    EXPECT_EQ(loader.LoadedLevelIndex(), engine.Loader().BuildIndexOf("Next"));
    loader.LoadScene("Home", Api::LoadMode::Additive);
    Frames(1);
    // The additive load keeps "Next" beside "Home" while "Home" becomes the scene reported; the
    // single load below brings the count back to 1.
    EXPECT_EQ(loader.LevelCount(), 2);
    EXPECT_EQ(loader.LoadedLevelName(), "Home");
    loader.LoadScene(engine.Loader().BuildIndexOf("Next"), Api::LoadMode::Single);
    Frames(1);
    EXPECT_EQ(loader.LevelCount(), 1);
    auto handle = loader.LoadSceneAsync("Home", Api::LoadMode::Single);
    Frames(1);
    // One frame is enough because the fixture makes the loader wait for parsing; without that the
    // handle might not be done yet.
    EXPECT_TRUE(handle->IsDone());
    EXPECT_FALSE(handle->Failed());
    EXPECT_EQ(loader.LoadedLevelName(), "Home");

    fs::DebugLog::Clear();
    loader.LoadScene("Nowhere", Api::LoadMode::Single);
    // An unknown name fails within the call: the handle says so before another frame has run.
    EXPECT_TRUE(loader.LoadSceneAsync("Nowhere", Api::LoadMode::Single)->Failed());
    Frames(1);
    EXPECT_EQ(loader.LoadedLevelName(), "Home");
    // One line for each of the two failed requests; the frame between adds none.
    EXPECT_EQ(fs::DebugLog::Lines().size(), 2u);
}

TEST_F(LoadingTest, TheNullSceneLoaderLoadsNothing) {
    Api::NullSceneLoader loader;
    EXPECT_EQ(loader.LoadedLevelName(), "NullSceneLoader");
    EXPECT_EQ(loader.LoadedLevelIndex(), 0);
    EXPECT_EQ(loader.LevelCount(), 0);
    loader.LoadScene("Next", Api::LoadMode::Single);
    auto a = loader.LoadSceneAsync("Next", Api::LoadMode::Single);
    auto b = loader.LoadSceneAsync(1, Api::LoadMode::Additive);
    // Each asynchronous request gets a handle of its own rather than a shared one.
    EXPECT_NE(a, b);
    // Done without a frame having run, and not failed, so a caller waiting on the handle goes on
    // as after a real load.
    EXPECT_TRUE(a->IsDone());
    EXPECT_FALSE(a->Failed());
    Frames(1);
    // No scene was loaded in this test, so the engine still shows the name it starts with.
    EXPECT_EQ(engine.ActiveScene().Name(), "Untitled");
}

}  // namespace
}  // namespace Tormeli::LoadingScreen::Testing
