/*
 * Runs pretend mobile ads from request to event. Load, Show, CloseFullScreen and Initialize turn
 * each request into timed jobs in a heap. A worker thread, or TakeTurn in a build without threads,
 * takes the due jobs and passes their events through Emit into a second queue, which Deliver
 * empties and Dispatch turns into ad state and handler calls. The jobs are guarded by mutex_ and
 * the event queue by handoff_; where both are held, mutex_ is taken first. Ads are known by id
 * through weak pointers, so an event whose ad has gone finds nothing and is dropped.
 */
#include "platform/adsdk/mobile_ads.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/adsdk/ad_screen.h"
#include "platform/base/compat.h"
#include "platform/base/log.h"

namespace fs::adsdk {

// ---- Small pieces of ads.h ----------------------------------------------------------------

float AdSize::SmartBannerHeight(float screenHeight) {
    if (screenHeight <= 400) return 32;
    if (screenHeight <= 720) return 50;
    return 90;
}

namespace {
// Read in both directions, by ErrorMessage and ParseErrorCode, so each text has to be distinct.
// The views point at literals and stay valid for the whole run.
constexpr std::array<std::pair<ErrorCode, std::string_view>, 5> kMessages{{
    {ErrorCode::NoFill, "No fill"},
    {ErrorCode::NetworkError, "Network error"},
    {ErrorCode::InternalError, "Internal error"},
    {ErrorCode::InvalidRequest, "Invalid request"},
    {ErrorCode::NotChildDirected,
     "Request refused: ad requests of this app must be child-directed, under the age of "
     "consent, rated G"},
}};
}  // namespace

std::string_view ErrorMessage(ErrorCode code) {
    for (const auto& [c, text] : kMessages)
        if (c == code) return text;
    // Reached only by a value that has no entry in the table, such as a new ErrorCode not yet
    // added to it.
    return "Internal error";
}

std::string_view AdError::Message() const { return ErrorMessage(code_); }

// Matches the whole text exactly, case included; on false `out` keeps the value it had.
bool ParseErrorCode(std::string_view text, ErrorCode& out) {
    for (const auto& [c, message] : kMessages)
        if (message == text) {
            out = c;
            return true;
        }
    return false;
}

// The constructor takes an id but does not enter the ad in ads_: that needs the owning shared_ptr,
// so Register does it afterwards. An ad built without a Create call could load, but Dispatch would
// find no entry for its events.
Ad::Ad(MobileAds& sdk, Kind kind, std::string unit)
    : sdk_(&sdk), kind_(kind), unit_(std::move(unit)), id_(sdk.NextId()) {}

Ad::~Ad() {
    if (sdk_) sdk_->Forget(*this);
}

void Ad::LoadAd(const AdRequest&) {
    if (sdk_ && !destroyed_) sdk_->Load(*this);
}

// Forget takes the id out of ads_, so jobs already queued may still run but reach no handler.
// Clearing sdk_ keeps the destructor from calling Forget a second time.
void Ad::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    if (sdk_) sdk_->Forget(*this);
    sdk_ = nullptr;
}

bool InterstitialAd::Show() { return sdk_ && !Destroyed() && sdk_->Show(*this); }
bool RewardedAd::Show() { return sdk_ && !Destroyed() && sdk_->Show(*this); }

// ---- The SDK ------------------------------------------------------------------------------

MobileAds::MobileAds(World& world)
    : engine_(&EngineOf(world)), clock_(&engine_->OutsideClock()), target_(engine_->Target()) {
    engine_->Events().AddLayer(*this, kOverlayLayer);
    // Without threads the turn the SDK's thread would take as the frame's clock reaches a
    // deadline is taken right there, so its events run in the same frame as with a thread.
    if constexpr (!kThreads)
        if (auto* stepped = dynamic_cast<SteppedClock*>(clock_)) {
            // The callback captures this, so the destructor has to clear it before anything it
            // uses goes away.
            stepped->SetOnAdvance([this] { TakeTurn(); });
            advancing_ = stepped;
        }
}

void MobileAds::TakeTurn() {
    std::unique_lock lock(mutex_);
    // Emit takes only handoff_, so it can be called with mutex_ held.
    for (; flood_ > 0; --flood_) Emit({.ad = floodAd_, .kind = EventKind::Loaded});
    RaiseDue(lock);
}

void MobileAds::SetTiming(Timing timing) {
    timing_ = timing;
    if (timing == Timing::Wall) {
        // The wall clock is kept when the timing goes back to Frames, and a later switch to Wall
        // uses it again.
        if (!ownClock_) ownClock_ = std::make_unique<WallClock>();
        clock_ = ownClock_.get();
    } else {
        clock_ = &engine_->OutsideClock();
    }
}

bool MobileAds::TakePress(Vec2 screen) {
    const Vec2 size = engine_->ScreenSize();
    // Pointer input counts y from the bottom and ad layout from the top: on a screen 800 pixels
    // tall, a press at y 790 becomes 10.
    return AdPress(*this, size, {screen.x, size.y - screen.y}, engine_->Events().MinimumTouch());
}

bool MobileAds::TakeBack() {
    if (!fullScreen_) return false;
    // The result is ignored because the key is taken even while the ad cannot be closed yet.
    CloseFullScreen();
    return true;
}

std::string MobileAds::Covering(Vec2 screen) const {
    if (const FullScreenAd* ad = FullScreen())
        return ad->kind == FullScreenAd::Kind::Rewarded ? "the rewarded video" : "the interstitial";
    const Vec2 size = engine_->ScreenSize();
    const Vec2 at{screen.x, size.y - screen.y};
    for (const BannerView* b : VisibleBanners())
        if (AdLayout::Banner(size, b->Position() == AdPosition::Top).Contains(at)) return "the banner";
    return {};
}

MobileAds::~MobileAds() {
    if (advancing_) advancing_->SetOnAdvance(nullptr);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        WakeThread();
    }
    // The join comes after mutex_ is released, since the thread needs that lock to see stop_ and
    // leave Run. Only after it may the jobs be cleared without the lock.
    if (thread_.joinable()) thread_.join();
    jobs_.clear();  // their waits, while the clock is there
    held_.clear();
    // Handles the game still holds outlive the SDK as destroyed ads.
    for (auto& [id, weak] : ads_)
        if (const auto ad = weak.lock()) {
            ad->destroyed_ = true;
            ad->loaded_ = false;
            // With sdk_ null the ad's destructor skips Forget, which would otherwise erase from
            // ads_ during this loop if `ad` turned out to be the last owner.
            ad->sdk_ = nullptr;
        }
}

void MobileAds::Initialize(RequestConfiguration configuration, fs::Action<> onComplete) {
    configuration_ = configuration;
    // Takes effect at once, not when onComplete runs: a load requested right after this call
    // already passes the check in Load.
    initialized_ = true;
    onInitialized_ = std::move(onComplete);
    Schedule(Now(), {.kind = EventKind::Initialized});
}

std::shared_ptr<BannerView> MobileAds::CreateBannerView(std::string adUnitId, AdSize size, AdPosition position) {
    return Register(std::make_shared<BannerView>(*this, std::move(adUnitId), size, position));
}
std::shared_ptr<InterstitialAd> MobileAds::CreateInterstitialAd(std::string adUnitId) {
    return Register(std::make_shared<InterstitialAd>(*this, std::move(adUnitId)));
}
std::shared_ptr<RewardedAd> MobileAds::CreateRewardedAd(std::string adUnitId) {
    return Register(std::make_shared<RewardedAd>(*this, std::move(adUnitId)));
}

void MobileAds::Forget(Ad& ad) {
    ads_.erase(ad.id_);
    // An ad destroyed while on screen disappears without a Closed event.
    if (fullScreen_ && fullScreen_->ad == ad.id_) fullScreen_.reset();
}

std::vector<const BannerView*> MobileAds::VisibleBanners() const {
    std::vector<const BannerView*> out;
    for (const Ad* ad : Ads())
        if (ad->kind_ == Ad::Kind::Banner && static_cast<const BannerView*>(ad)->Visible())
            out.push_back(static_cast<const BannerView*>(ad));
    return out;
}

// The map has no order; ids are handed out in rising order, so sorting by id gives oldest first.
// The raw pointers last only as long as the game keeps its handles.
std::vector<const Ad*> MobileAds::Ads() const {
    std::vector<const Ad*> out;
    out.reserve(ads_.size());
    for (const auto& [id, weak] : ads_)
        if (const auto ad = weak.lock()) out.push_back(ad.get());  // the game holds it meanwhile
    std::sort(out.begin(), out.end(), [](const Ad* a, const Ad* b) { return a->id_ < b->id_; });
    return out;
}

void MobileAds::Load(Ad& ad) {
    const char* format = ad.kind_ == Ad::Kind::Rewarded       ? "rewarded"
                         : ad.kind_ == Ad::Kind::Interstitial ? "interstitial"
                                                              : "banner";
    // Logged before the checks below, so refused requests appear too, each with a copy of the
    // configuration in force at the time.
    requestLog_.push_back({ad.unit_, format, configuration_, initialized_, true});
    Raised event{.ad = ad.id_, .kind = EventKind::Loaded};
    double latency = defaultLatency_;
    // A refusal is still an event and arrives after the default latency, so callers get every
    // failure the same way, never from inside LoadAd.
    if (!initialized_ || !configuration_.IsChildDirected()) {
        event.kind = EventKind::FailedToLoad;
        event.code = ErrorCode::NotChildDirected;
    } else {
        const UnitSettings& unit = Unit(ad.unit_);
        // Zero is a latency of its own; only a negative value falls back to the default. The
        // outcome is settled here, so later changes to the unit do not touch a load under way.
        if (unit.latency >= 0) latency = unit.latency;
        if (!unit.fill) {
            event.kind = EventKind::FailedToLoad;
            event.code = unit.error;
        }
    }
    // An ad loaded earlier stops being showable as soon as a new load is asked for, until that
    // load's event is dispatched.
    ad.loaded_ = false;
    ad.loading_ = true;
    Schedule(Now() + latency, event);
}

bool MobileAds::Show(Ad& ad) {
    if (!ad.IsLoaded() || fullScreen_) return false;
    ad.loaded_ = false;  // a full-screen ad shows once; load again for the next
    FullScreenAd shown;
    shown.unit = ad.unit_;
    shown.ad = ad.id_;
    // Tells one show of an ad from the next, so that closing finds the reward of this show only.
    // Load events keep show 0, which no show uses.
    shown.show = nextShow_++;
    shown.shownAt = Now();
    shown.closeAt = shown.shownAt;
    if (ad.kind_ == Ad::Kind::Rewarded) {
        const UnitSettings& unit = Unit(ad.unit_);
        shown.kind = FullScreenAd::Kind::Rewarded;
        shown.reward = unit.reward;
        // Shown at 12 with a 10 second video, the reward falls due at 22, while closeAt stays 12:
        // a video can be closed early, at the cost of its reward. An interstitial shown at 12 can
        // be closed from 15. Negative video lengths count as zero.
        shown.rewardAt = shown.shownAt + std::max(0.0, unit.videoSeconds);
    } else {
        shown.closeAt += kInterstitialCloseDelay;
    }
    Schedule(shown.shownAt, {.ad = shown.ad, .show = shown.show, .kind = EventKind::Opening});
    if (shown.kind == FullScreenAd::Kind::Rewarded)
        Schedule(shown.rewardAt, {.ad = shown.ad, .show = shown.show, .kind = EventKind::EarnedReward},
                 rewardOrder_ == RewardOrder::AfterClose);
    fullScreen_ = std::move(shown);
    return true;
}

bool MobileAds::CloseFullScreen() {
    if (!CanClose()) return false;
    // Copied because the reset on the next line destroys the original, and the ids are needed
    // below.
    const FullScreenAd shown = *fullScreen_;
    fullScreen_.reset();
    bool rewardHeld = false;
    {
        std::lock_guard lock(mutex_);
        const auto isReward = [&](const Job& j) {
            return j.event.show == shown.show && j.event.kind == EventKind::EarnedReward;
        };
        // Still waiting on the SDK's thread: closed before the end, nothing is earned.
        if (const auto it = std::find_if(jobs_.begin(), jobs_.end(), isReward); it != jobs_.end()) {
            if (it->order == waitingOrder_) WakeThread();  // its wait goes with it
            jobs_.erase(it);
            // Erasing from the middle breaks the heap order, so the heap is rebuilt.
            std::make_heap(jobs_.begin(), jobs_.end(), Later);
        }
        // Only RewardOrder::AfterClose puts rewards here. With a 10 second video closed at 6 the
        // job was still in jobs_ and is gone; closed at 12 it is found here and sent on. With
        // BeforeClose it was emitted at 10 and neither search finds it.
        if (const auto it = std::find_if(held_.begin(), held_.end(), isReward); it != held_.end()) {
            held_.erase(it);
            rewardHeld = true;
        }
    }
    // Both events share one due time, so their order of scheduling decides and Closed comes before
    // the reward.
    const double now = Now();
    Schedule(now, {.ad = shown.ad, .show = shown.show, .kind = EventKind::Closed});
    if (rewardHeld) Schedule(now, {.ad = shown.ad, .show = shown.show, .kind = EventKind::EarnedReward});
    return true;
}

// ---- The SDK's thread ---------------------------------------------------------------------

bool MobileAds::Later(const Job& a, const Job& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

void MobileAds::StartThread() {
    // Started by the first job or flood and never once stop_ is set, so the destructor's join is
    // final.
    if (kThreads && !thread_.joinable() && !stop_) thread_ = std::thread([this] { Run(); });
}

void MobileAds::WakeThread() {
    // The thread sleeps either in a clock wait or on wake_, so both are signalled.
    if (waitingOn_) clock_->Wake(waitingOn_);
    wake_.notify_all();
}

void MobileAds::Schedule(double due, Raised event, bool hold) {
    std::lock_guard lock(mutex_);
    StartThread();
    // The deadline is expected here, on the requesting thread, so that the frame reaching it
    // waits for its event whatever the SDK's thread is doing meanwhile.
    jobs_.push_back({due, nextOrder_, event, hold, kThreads ? clock_->Expect(due) : ClockWait{}});
    // Breaks ties between equal due times: first scheduled, first raised. A video of zero seconds
    // thus still raises Opening before its reward.
    const std::uint64_t order = nextOrder_++;
    // The standard heap puts the greatest element in front; comparing with Later makes that the
    // soonest job.
    std::push_heap(jobs_.begin(), jobs_.end(), Later);
    // The thread waits for the soonest job: a new soonest one wakes it to wait for that.
    if (jobs_.front().order == order) WakeThread();
}

void MobileAds::FloodFromSdkThread(const Ad& ad, std::uint32_t count) {
    std::lock_guard lock(mutex_);
    StartThread();
    floodAd_ = ad.id_;
    flood_ += count;
    WakeThread();
}

void MobileAds::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (flood_ > 0) {
            --flood_;
            Emit({.ad = floodAd_, .kind = EventKind::Loaded});
            continue;
        }
        if (jobs_.empty()) {
            // No predicate is needed: after any wakeup the loop checks stop_, flood_ and jobs_
            // afresh.
            wake_.wait(lock);
            continue;
        }
        Job& soonest = jobs_.front();
        // Moved out because the lock is released during the wait, when Schedule may reallocate
        // jobs_ or CloseFullScreen erase this job. `soonest` must not be used after the unlock.
        ClockWait wait = std::move(soonest.wait);
        waitingOn_ = wait.Id();
        waitingOrder_ = soonest.order;
        lock.unlock();
        ClockTurn turn = wait.Wait();
        lock.lock();
        const std::uint64_t order = std::exchange(waitingOrder_, 0);
        waitingOn_ = 0;
        if (turn) {
            RaiseDue(lock);  // within the turn: the frame that reached the deadline waits for it
            continue;
        }
        if (!wait.Pending()) {
            // The clock has stopped (its engine is going): nothing falls due any more.
            wake_.wait(lock, [&] { return stop_; });
            return;
        }
        // Woken: a sooner job, a removed one, a flood or the end. The wait stands for its job.
        for (Job& j : jobs_)
            if (j.order == order) {
                j.wait = std::move(wait);
                break;
            }
    }
}

// Takes no time from its arguments, as TakeTurn reads clock_. The second test covers Timing::Wall
// on an engine with a stepped clock, whose advances do not follow the SDK's own clock.
void MobileAds::Step(float, float) {
    // Without threads and without a stepped clock (wall time): once a frame.
    if constexpr (!kThreads)
        if (!advancing_ || clock_ != advancing_) TakeTurn();
}

double MobileAds::NextDue() const {
    if (fullScreen_) return 0;
    {
        // Released before mutex_ is taken below: RaiseDue holds mutex_ while Emit takes handoff_,
        // and nesting them the other way round here could deadlock.
        std::lock_guard lock(handoff_);
        if (!incoming_.empty()) return 0;
    }
    std::lock_guard lock(mutex_);
    if (flood_ > 0) return 0;
    if (jobs_.empty()) return std::numeric_limits<double>::infinity();
    // A job already overdue gives 0, not a negative time.
    return std::max(jobs_.front().due - Now(), 0.0);
}

void MobileAds::RaiseDue(std::unique_lock<std::mutex>&) {
    // Everything due by now, soonest first, so that the order never depends on which wait the
    // thread happened to be in.
    const double now = clock_->Now();
    // Now is read once, so jobs falling due during the loop wait for the next turn. pop_heap moves
    // the soonest job to the back, where it can be taken out.
    while (!jobs_.empty() && jobs_.front().due <= now) {
        std::pop_heap(jobs_.begin(), jobs_.end(), Later);
        Job job = std::move(jobs_.back());
        jobs_.pop_back();
        job.wait.Cancel();
        if (job.holdUntilClose)
            held_.push_back(std::move(job));
        else
            Emit(job.event);
    }
}

void MobileAds::Emit(const Raised& event) {
    bool first = false;
    {
        std::lock_guard lock(handoff_);
        first = incoming_.empty();
        incoming_.push_back(event);
    }
    // One piece of posted work carries every event handed over until it runs.
    if (first) target_.Post({}, [this] { Deliver(); });
}

// ---- The main thread ----------------------------------------------------------------------

void MobileAds::Deliver() {
    {
        std::lock_guard lock(handoff_);
        // The swap empties incoming_ while both vectors keep their storage. Handlers then run
        // without the lock, and an event emitted meanwhile finds the queue empty and posts a new
        // delivery.
        delivering_.swap(incoming_);
    }
    for (const Raised& event : delivering_) Dispatch(event);
    delivering_.clear();
}

void MobileAds::Dispatch(const Raised& event) {
    // Counts events taken from the queue, including those dropped below because their ad has gone.
    ++delivered_;
    if (event.kind == EventKind::Initialized) {
        if (onInitialized_) {
            // Moved out before the call, so a handler that calls Initialize again can set a new
            // callback without it being overwritten.
            auto done = std::move(onInitialized_);
            onInitialized_ = nullptr;
            done();
        }
        return;
    }
    const auto it = ads_.find(event.ad);
    if (it == ads_.end()) return;  // destroyed since: its events go with it
    // Kept alive while its handlers run: one may drop the game's handle (a new request).
    const std::shared_ptr<Ad> held = it->second.lock();
    if (!held) return;
    Ad& ad = *held;
    switch (event.kind) {
        case EventKind::Loaded:
            ad.loaded_ = true;
            ad.loading_ = false;
            ad.OnAdLoaded.Raise();
            break;
        case EventKind::FailedToLoad: {
            ad.loaded_ = false;
            ad.loading_ = false;
            const LoadAdError error(event.code);
            ad.OnAdFailedToLoad.Raise(error);
            break;
        }
        case EventKind::Opening: ad.OnAdOpening.Raise(); break;
        case EventKind::Closed: ad.OnAdClosed.Raise(); break;
        case EventKind::EarnedReward:
            if (ad.kind_ == Ad::Kind::Rewarded) {
                const Reward reward = Unit(ad.unit_).reward;
                static_cast<RewardedAd&>(ad).OnUserEarnedReward.Raise(reward);
            }
            break;
        case EventKind::Initialized: break;
    }
}

}  // namespace fs::adsdk
