/*
 * Requests, shows and logs banner, interstitial and rewarded ads through the ads SDK, and rests
 * the game's sound while a full-screen ad is up. Awake publishes the handler and keeps its object
 * across scene loads; Start creates the rewarded ad and loads it together with an interstitial;
 * Update smooths the frame time and tends the sound. A banner or interstitial request replaces the
 * ad object and subscribes to it afresh, while the rewarded ad is reloaded in place. SDK events
 * come back through whileAlive, and some of them also feed the daily tallies.
 */
#include "ads/mediation_handler.h"

#include <cmath>

#include "platform/adsdk/mobile_ads.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/input/gui.h"
#include "platform/scene/world.h"
#include "support/daily_tally.h"
#include "support/preference_keys.h"

namespace fs::game {
namespace {

adsdk::MobileAds& sdk(const Component& c) { return EngineOf(c).System<adsdk::MobileAds>(); }

/// One more ad of a kind on the child's screen today, for the parents' area.
void Seen(const StringPref& key) { DailyTally(key).Add(LocalDay(), 1); }

/// A handler that runs while the mediation handler lives (the SDK may outlive it).
template <class... Args, class F>
auto whileAlive(MediationHandler& self, F f) {
    // The closure holds a Ref and looks it up at each event, so an event that arrives after the
    // handler is gone does nothing. Args cannot be deduced from f: an event that carries a value
    // needs its type spelled out, as with LoadAdError.
    return [ref = Ref<MediationHandler>(&self), f](Args... args) {
        if (MediationHandler* h = ref.Get()) f(*h, args...);
    };
}

}  // namespace

void MediationHandler::Awake() {
    // A stored 0 means the volumes were never set up. Writing 1 makes this happen once, so later
    // launches keep the levels saved since.
    if (PrefKeys::SetVolume.Get() == 0) {
        PrefKeys::SetVolume.Set(1);
        PrefKeys::BGMVolume.Set(1.0f);
        PrefKeys::SoundVolume.Set(1.0f);
    }
    Instance = this;
    EngineOf(*this).DontDestroyOnLoad(Owner());
}

void MediationHandler::InitializeSdk() {
    // A scene's banner request can get here before Start does; whichever call is first initialises
    // the SDK and the rest return.
    if (sdkInitialized_) return;
    sdkInitialized_ = true;
    // Every request of a children's app is child-directed; the request itself stays empty.
    sdk(*this).Initialize(adsdk::RequestConfiguration::ChildDirected(), [] {});
}

void MediationHandler::Start() {
    InitializeSdk();
    // This ad object is created once, so the subscriptions made here serve every later LoadAd on
    // it.
    rewardBasedVideo = sdk(*this).CreateRewardedAd(Android_RewardVideo_id);
    rewardBasedVideo->OnAdLoaded.Subscribe(
        whileAlive(*this, [](MediationHandler&) { DebugLog::Log("HandleRewardBasedVideoLoaded event received"); }));
    rewardBasedVideo->OnAdFailedToLoad.Subscribe(
        whileAlive<const adsdk::LoadAdError&>(*this, [](MediationHandler&, const adsdk::LoadAdError& e) {
            DebugLog::Log("HandleRewardBasedVideoFailedToLoad event received with message: " + e.GetMessage());
        }));
    rewardBasedVideo->OnAdOpening.Subscribe(whileAlive(*this, [](MediationHandler&) {
        DebugLog::Log("HandleRewardBasedVideoOpened event received");
        // Counted on opening, so a video that loads but is not shown stays out of the tally.
        Seen(PrefKeys::AdsSeenVideosByDay);
    }));
    RequestRewardBasedVideo();
    RequestInterstitial();
}

void MediationHandler::Update() {
    // Each frame moves the average a tenth of the way to the newest frame time: from 0.020, a
    // frame of 0.030 gives 0.021.
    deltaTime += (EngineOf(*this).DeltaTime() - deltaTime) * 0.1f;
    QuietUnderFullScreenAd();
}

void MediationHandler::QuietUnderFullScreenAd() {
    // quiet_ carries the state of the previous frame, so the pause is logged once per ad and the
    // resume below runs once.
    const bool adUp = sdk(*this).FullScreen() != nullptr;
    if (adUp) {
        if (!quiet_) DebugLog::Log("Game sound paused under a full-screen ad");
        quiet_ = true;
        // Every frame: a cue the game starts meanwhile rests too. A one-shot cannot be paused and
        // is short: it stops.
        EngineOf(*this).ForEachObject(
            [this](SceneObject& o) {
                AudioSource* a = o.GetComponent<AudioSource>();
                // A source that is already silent is passed over; one the game paused itself is
                // therefore not in paused_ and is not started after the ad.
                if (!a || !a->IsPlaying()) return;
                a->Pause();
                // Still playing after Pause marks the one-shot case; it is stopped and not
                // remembered, so it does not come back.
                if (a->IsPlaying())
                    a->Stop();
                else
                    paused_.emplace_back(a);
            },
            false);
        return;
    }
    if (!quiet_) return;
    quiet_ = false;
    // A source may have gone away during the ad, so each Ref is looked up again. Clearing the list
    // afterwards keeps the next ad from resuming these sources a second time.
    for (const Ref<AudioSource>& a : paused_)
        if (AudioSource* source = a.Get()) source->UnPause();
    paused_.clear();
    DebugLog::Log("Game sound resumed after the full-screen ad");
}

void MediationHandler::RequestBanner(std::string position) {
    InitializeSdk();
    if (bannerView) bannerView->Destroy();
    bannerView = sdk(*this).CreateBannerView(Android_Banner_id, adsdk::AdSize::SmartBanner(),
                                             position == "BOTTOM" ? adsdk::AdPosition::Bottom : adsdk::AdPosition::Top);
    bannerView->OnAdLoaded.Subscribe(whileAlive(*this, [](MediationHandler&) {
        DebugLog::Log("HandleAdLoaded event received");
        Seen(PrefKeys::AdsSeenBannersByDay);  // a loaded banner is on the screen
    }));
    bannerView->OnAdFailedToLoad.Subscribe(
        whileAlive<const adsdk::LoadAdError&>(*this, [](MediationHandler&, const adsdk::LoadAdError& e) {
            DebugLog::Log("HandleFailedToReceiveAd event received with message: " + e.GetMessage());
        }));
    bannerView->OnAdOpening.Subscribe(
        whileAlive(*this, [](MediationHandler&) { DebugLog::Log("HandleAdOpened event received"); }));
    bannerView->OnAdClosed.Subscribe(
        whileAlive(*this, [](MediationHandler&) { DebugLog::Log("HandleAdClosed event received"); }));
    // Hiding comes before LoadAd, so a banner requested during a hold is already hidden when it
    // loads.
    if (bannersHeld_) bannerView->Hide();
    bannerView->LoadAd(adsdk::AdRequest::Builder().Build());
}

void MediationHandler::HoldBanners(bool held) {
    // Stored even when there is no banner, because RequestBanner reads it for one created later.
    bannersHeld_ = held;
    if (!bannerView) return;
    if (held)
        bannerView->Hide();
    else
        bannerView->Show();
}

void MediationHandler::DestroyBanner() {
    // The handle is kept, so a non-null bannerView means that a banner was once requested, not
    // that one is showing.
    if (bannerView) bannerView->Destroy();
}

void MediationHandler::RequestInterstitial() {
    InitializeSdk();
    if (interstitial) interstitial->Destroy();
    interstitial = sdk(*this).CreateInterstitialAd(Android_Interstitial_id);
    interstitial->OnAdLoaded.Subscribe(
        whileAlive(*this, [](MediationHandler&) { DebugLog::Log("HandleInterstitialLoaded event received"); }));
    // A successful load does not reset the counter. Counting from 0, failures one and two request
    // again; the third makes it 3 and ends the chain until another caller or a close asks.
    interstitial->OnAdFailedToLoad.Subscribe(
        whileAlive<const adsdk::LoadAdError&>(*this, [](MediationHandler& h, const adsdk::LoadAdError& e) {
            DebugLog::Log("HandleInterstitialFailedToLoad event received with message: " + e.GetMessage());
            // Only the first two failures of the handler's life load again.
            if (++h.InterstitialFailedToLoadChecker <= 2) h.RequestInterstitial();
        }));
    interstitial->OnAdOpening.Subscribe(whileAlive(*this, [](MediationHandler&) {
        DebugLog::Log("HandleInterstitialOpened event received");
        Seen(PrefKeys::AdsSeenInterstitialsByDay);
    }));
    interstitial->OnAdClosed.Subscribe(whileAlive(*this, [](MediationHandler& h) {
        DebugLog::Log("HandleInterstitialClosed event received");
        h.RequestInterstitial();
    }));
    interstitial->LoadAd(adsdk::AdRequest::Builder().Build());
}

void MediationHandler::ShowInterstitial() {
    // Before the first request there is no interstitial: not ready either.
    if (!interstitial || !interstitial->IsLoaded()) {
        DebugLog::Log("Interstitial is not ready yet");
        return;
    }
    // The banner goes only after the readiness check, so a show that is turned down leaves it in
    // place.
    DestroyBanner();
    interstitial->Show();
}

void MediationHandler::RequestRewardBasedVideo() {
    // Before the handler's first frame there is no rewarded ad to load; Start loads one.
    if (!rewardBasedVideo) {
        DebugLog::Log("Reward based video ad is not ready yet");
        return;
    }
    rewardBasedVideo->LoadAd(adsdk::AdRequest::Builder().Build());
}

void MediationHandler::ShowRewardBasedVideo() {
    if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) {
        DebugLog::Log("Reward based video ad is not ready yet");
        return;
    }
    DestroyBanner();
    // Only a Show that returns true is counted, so comparing the count before and after tells
    // whether this video started.
    if (rewardBasedVideo->Show()) ++rewardedShows_;
}

std::string MediationHandler::FpsText() const {
    // Before the first Update deltaTime is 0, and the guard gives "0 fps" instead of a division by
    // zero. A value of 0.0167 gives 59.88, shown as "60 fps".
    const double fps = deltaTime > 0 ? 1.0 / static_cast<double>(deltaTime) : 0.0;
    return std::to_string(static_cast<long long>(std::llround(fps))) + " fps";
}

void MediationHandler::OnGUI() {
    if (ShowTestSuite) DrawTestSuite();
}

void MediationHandler::DrawTestSuite() {
    World& world = TheWorld(*this);
    const Vec2 screen = world.ScreenSize();
    // The layout is in fractions of the whole-pixel screen size. At 1000 by 600 a button is 350 by
    // 90, and rows 0.175 H apart start every 105 pixels, leaving gaps of 15.
    const float W = static_cast<float>(static_cast<int>(screen.x));
    const float H = static_cast<float>(static_cast<int>(screen.y));

    gui::Style fps;
    fps.alignment = gui::TextAnchor::LowerRight;
    fps.fontSize = static_cast<int>(H * 0.06f);
    fps.textColor = {0, 0, 0.5f, 1};
    gui::Label(world, {0, 0, W, H}, FpsText(), fps);

    gui::Style button = gui::ButtonStyle();
    button.fontSize = static_cast<int>(W * 0.035f);
    const float bw = W * 0.35f, bh = H * 0.15f;
    const auto pressed = [&](float x, float y, const char* label) {
        return gui::Button(world, {x, y, bw, bh}, label, button);
    };
    if (pressed(W * 0.1f, H * 0.05f, "Request\nBanner")) RequestBanner("BOTTOM");
    // pressed must stay left of the null test: the call also draws the button, and with the order
    // swapped it would vanish whenever there is no banner.
    if (pressed(W * 0.1f, H * 0.225f, "Destroy\nBanner") && bannerView) bannerView->Destroy();
    if (pressed(W * 0.1f, H * 0.4f, "Request\nInterstitial")) RequestInterstitial();
    if (pressed(W * 0.1f, H * 0.575f, "Show\nInterstitial")) ShowInterstitial();
    if (pressed(W * 0.1f, H * 0.75f, "Destroy\nInterstitial") && interstitial) interstitial->Destroy();
    if (pressed(W * 0.55f, H * 0.4f, "Request\nRewarded Video")) RequestRewardBasedVideo();
    if (pressed(W * 0.55f, H * 0.575f, "Show\nRewarded Video")) ShowRewardBasedVideo();

    gui::Label(world, {W * 0.55f, H * 0.925f, W * 0.35f, H * 0.05f}, outputMessage);
}

void BannerActivate::Start() {
    MediationHandler* handler = MediationHandler::Instance.Get();
    if (!handler) return;
    // The handler outlives scene loads and so does its banner; a scene that wants none has to
    // destroy it here.
    if (AdShow)
        handler->RequestBanner(position == BannerPosition::Bottom ? "BOTTOM" : "TOP");
    else if (handler->bannerView)
        handler->bannerView->Destroy();
}

}  // namespace fs::game
