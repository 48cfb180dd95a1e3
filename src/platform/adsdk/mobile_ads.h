#pragma once
// The ads SDK stand-in of one engine (Engine::System<MobileAds>()): initialisation, the
// ads it made, its inventory per ad unit, what it shows, and the SDK's own thread.
//
// Threads. Everything here is called on the main thread, except that the SDK's thread
// finishes loads, opens and closes and raises their events. An event raised there is handed
// over (a queue that keeps its storage) and raised on the main thread at the start of the
// next frame, in the order raised; ad state (loaded or not) changes only then.
//
// Time. A load's latency and a video's length run on the engine's outside clock
// (Engine::OutsideClock): headless that is the engine's real-time clock, and the frame that
// reaches a deadline waits for the SDK's thread to have raised what fell due, so a run repeats
// frame for frame; on the desktop it is wall time. Timing::Wall gives the SDK a wall clock of
// its own (for tests of the hand-over while frames run freely).

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/adsdk/ads.h"
#include "platform/base/post.h"
#include "platform/engine/engine.h"
#include "platform/input/event_system.h"
#include "platform/services/platform_clock.h"

namespace fs::adsdk {

/// How one ad unit serves.
struct UnitSettings {
    bool fill = true;
    ErrorCode error = ErrorCode::NoFill;  // the failure of a load when fill is false
    double latency = -1;                  // seconds from a load to its outcome; < 0: the SDK's default
    Reward reward;                        // rewarded ads: what watching to the end earns
    double videoSeconds = 10;             // rewarded ads: seconds of video before the reward
};

/// Whether a watched video's earned reward comes before or after its closed event (real
/// SDKs do both).
enum class RewardOrder { BeforeClose, AfterClose };

enum class Timing { Frames, Wall };

/// One load the SDK was asked for, with the configuration it went out under: what a real
/// network would have received.
struct LoggedRequest {
    std::string unit;
    const char* format = "";  // "banner", "interstitial", "rewarded"
    RequestConfiguration configuration;
    bool initialized = false;
    bool emptyRequest = true;  // no keywords, no extras, no device identifier
};

/// The full-screen ad on the screen now.
struct FullScreenAd {
    enum class Kind { Interstitial, Rewarded } kind = Kind::Interstitial;
    std::string unit;
    double shownAt = 0;   // SDK seconds
    double closeAt = 0;   // the close button shows from then on
    double rewardAt = 0;  // rewarded: the video has been watched to its end then
    Reward reward;
    std::uint32_t ad = 0;
    std::uint32_t show = 0;
};

class MobileAds final : public FrameSystem, public PointerLayer {
public:
    /// Seconds a load takes for a unit without a latency of its own.
    static constexpr double kDefaultLatency = 0.5;
    /// Seconds an interstitial stays up before its close button shows.
    static constexpr double kInterstitialCloseDelay = 3;

    /// Of `world`'s engine (its System<MobileAds>() makes it on first use).
    explicit MobileAds(World& world);
    ~MobileAds() override;
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    // ---- The SDK's interface ----------------------------------------------------------------
    /// Keeps `configuration` for every request from now on; `onComplete` runs on the main
    /// thread once the SDK's thread reports it ready. A request made while the configuration
    /// is not child-directed (or before this call) is refused with NotChildDirected.
    void Initialize(RequestConfiguration configuration, fs::Action<> onComplete);
    bool Initialized() const { return initialized_; }
    const RequestConfiguration& Configuration() const { return configuration_; }

    std::shared_ptr<BannerView> CreateBannerView(std::string adUnitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(std::string adUnitId);
    std::shared_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId);

    // ---- Inventory ----------------------------------------------------------------------------
    /// The settings of `adUnitId` (the defaults until changed); they apply to later loads.
    UnitSettings& Unit(const std::string& adUnitId) { return units_[adUnitId]; }
    /// The latency of every unit that has none of its own.
    void SetDefaultLatency(double seconds) { defaultLatency_ = seconds < 0 ? 0 : seconds; }
    double DefaultLatency() const { return defaultLatency_; }
    void SetRewardOrder(RewardOrder order) { rewardOrder_ = order; }
    RewardOrder GetRewardOrder() const { return rewardOrder_; }

    // ---- What is shown ------------------------------------------------------------------------
    /// Banners on the screen (loaded, not destroyed), oldest first.
    std::vector<const BannerView*> VisibleBanners() const;
    const FullScreenAd* FullScreen() const { return fullScreen_ ? &*fullScreen_ : nullptr; }
    bool CanClose() const { return fullScreen_ && Now() >= fullScreen_->closeAt; }
    /// The close button of the full-screen ad; false when none is up or its button does not
    /// show yet. A video closed before its end earns nothing.
    bool CloseFullScreen();
    /// The ads made and not yet destroyed, oldest first.
    std::vector<const Ad*> Ads() const;
    /// Every load asked for so far, oldest first.
    const std::vector<LoggedRequest>& RequestLog() const { return requestLog_; }

    // ---- Time and threads ---------------------------------------------------------------------
    /// Before the first ad or initialisation only.
    void SetTiming(Timing timing);
    Timing GetTiming() const { return timing_; }
    /// The SDK's clock, seconds.
    double Now() const { return clock_->Now(); }
    /// With threads nothing: the clock hands the SDK's thread its turns. A build without
    /// threads hands over here what fell due, as the thread would.
    void Step(float gameDt, float realDt) override;
    /// The soonest load, open or close still to fall due; 0 while a full-screen ad is up or
    /// events wait to be raised.
    double NextDue() const override;
    /// The overlay layer of pointer input: a press on a banner or anywhere on a full-screen ad
    /// is the SDK's (see AdPress).
    bool TakePress(Vec2 screen) override;
    std::string Covering(Vec2 screen) const override;
    /// The back key over a full-screen ad is the ad's: it closes it once its close button
    /// shows, and does nothing before; the game behind never sees it.
    bool TakeBack() override;

    /// Events raised on the main thread so far.
    std::uint64_t EventsDelivered() const { return delivered_; }

    /// Raises `count` loaded events of `ad` from the SDK's thread as fast as it can (for the
    /// hand-over's tests and benchmark); each counts in EventsDelivered when delivered.
    void FloodFromSdkThread(const Ad& ad, std::uint32_t count);

private:
    friend class Ad;
    friend class InterstitialAd;
    friend class RewardedAd;

    enum class EventKind : std::uint8_t { Initialized, Loaded, FailedToLoad, Opening, Closed, EarnedReward };
    struct Raised {
        std::uint32_t ad = 0;
        std::uint32_t show = 0;
        EventKind kind = EventKind::Loaded;
        ErrorCode code = ErrorCode::NoFill;
    };
    struct Job {
        double due = 0;
        std::uint64_t order = 0;
        Raised event;
        bool holdUntilClose = false;  // a reward raised only once its video is closed
        ClockWait wait;               // expected where the job is made; empty while waited for
    };

    std::uint32_t NextId() { return nextAd_++; }
    template <class T>
    std::shared_ptr<T> Register(std::shared_ptr<T> ad) {
        ads_.emplace(ad->Id(), ad);
        return ad;
    }
    void Forget(Ad& ad);
    void Load(Ad& ad);
    bool Show(Ad& ad);
    void Schedule(double due, Raised event, bool hold = false);
    void StartThread();  // with mutex_ held
    void WakeThread();   // with mutex_ held
    void Run();
    void RaiseDue(std::unique_lock<std::mutex>& lock);
    /// What the SDK's thread does in a turn, done on the main thread (a build without threads).
    void TakeTurn();
    void Emit(const Raised& event);
    void Deliver();
    void Dispatch(const Raised& event);
    static bool Later(const Job& a, const Job& b);

    SteppedClock* advancing_ = nullptr;  // the clock whose advance takes the turns (no threads)
    Engine* engine_;
    RequestConfiguration configuration_;
    bool initialized_ = false;
    fs::Action<> onInitialized_;
    std::map<std::string, UnitSettings, std::less<>> units_;
    double defaultLatency_ = kDefaultLatency;
    RewardOrder rewardOrder_ = RewardOrder::BeforeClose;
    Timing timing_ = Timing::Frames;
    std::unique_ptr<WallClock> ownClock_;  // Timing::Wall; outlives the waits below
    PlatformClock* clock_;
    PostTarget target_;

    // Main thread.
    std::unordered_map<std::uint32_t, std::weak_ptr<Ad>> ads_;  // held while an event of it is raised
    std::uint32_t nextAd_ = 1;
    std::uint32_t nextShow_ = 1;
    std::optional<FullScreenAd> fullScreen_;
    std::vector<Raised> delivering_;
    std::uint64_t delivered_ = 0;
    std::vector<LoggedRequest> requestLog_;

    // The SDK's thread and what it shares, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the thread, when it has no job to wait for
    std::vector<Job> jobs_;         // a heap, soonest first
    std::vector<Job> held_;         // rewards waiting for their close
    std::uint64_t nextOrder_ = 0;
    std::uint64_t waitingOn_ = 0;     // the clock wait the thread is in, 0 for none
    std::uint64_t waitingOrder_ = 0;  // and the job it belongs to
    bool stop_ = false;
    std::uint32_t floodAd_ = 0, flood_ = 0;
    std::thread thread_;

    // The hand-over to the main thread.
    mutable std::mutex handoff_;
    std::vector<Raised> incoming_;
};

}  // namespace fs::adsdk
