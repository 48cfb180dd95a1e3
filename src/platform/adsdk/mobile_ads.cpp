#include "platform/adsdk/mobile_ads.h"

#include <algorithm>
#include <array>

#include "platform/adsdk/ad_screen.h"
#include "platform/core/compat.h"
#include "platform/core/log.h"

namespace fs::adsdk {

// ---- Small pieces of ads.h ----------------------------------------------------------------

float AdSize::SmartBannerHeight(float screenHeight) {
    if (screenHeight <= 400) return 32;
    if (screenHeight <= 720) return 50;
    return 90;
}

namespace {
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
    return "Internal error";
}

std::string_view AdError::Message() const { return ErrorMessage(code_); }

bool ParseErrorCode(std::string_view text, ErrorCode& out) {
    for (const auto& [c, message] : kMessages)
        if (message == text) {
            out = c;
            return true;
        }
    return false;
}

Ad::Ad(MobileAds& sdk, Kind kind, std::string unit)
    : sdk_(&sdk), kind_(kind), unit_(std::move(unit)), id_(sdk.NextId()) {}

Ad::~Ad() {
    if (sdk_) sdk_->Forget(*this);
}

void Ad::LoadAd(const AdRequest&) {
    if (sdk_ && !destroyed_) sdk_->Load(*this);
}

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

MobileAds::MobileAds() : engine_(&Engine::Current()) { engine_->Events().AddLayer(*this, kOverlayLayer); }

bool MobileAds::TakePress(Vec2 screen) {
    const Vec2 size = engine_->ScreenSize();
    return AdPress(*this, size, {screen.x, size.y - screen.y});
}

MobileAds::~MobileAds() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    settled_.notify_all();
    if (thread_.joinable()) thread_.join();
    // Handles the game still holds outlive the SDK as destroyed ads.
    for (auto& [id, weak] : ads_)
        if (const auto ad = weak.lock()) {
            ad->destroyed_ = true;
            ad->loaded_ = false;
            ad->sdk_ = nullptr;
        }
}

double MobileAds::Now() const {
    if (timing_ == Timing::Frames) return engine_->RealClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

void MobileAds::Initialize(RequestConfiguration configuration, std::function<void()> onComplete) {
    configuration_ = configuration;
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
    if (fullScreen_ && fullScreen_->ad == ad.id_) fullScreen_.reset();
}

std::vector<const BannerView*> MobileAds::VisibleBanners() const {
    std::vector<const BannerView*> out;
    for (const Ad* ad : Ads())
        if (ad->kind_ == Ad::Kind::Banner && ad->IsLoaded()) out.push_back(static_cast<const BannerView*>(ad));
    return out;
}

std::vector<const Ad*> MobileAds::Ads() const {
    std::vector<const Ad*> out;
    out.reserve(ads_.size());
    for (const auto& [id, weak] : ads_)
        if (const auto ad = weak.lock()) out.push_back(ad.get());  // the game holds it meanwhile
    std::sort(out.begin(), out.end(), [](const Ad* a, const Ad* b) { return a->id_ < b->id_; });
    return out;
}

void MobileAds::Load(Ad& ad) {
    Raised event{.ad = ad.id_, .kind = EventKind::Loaded};
    double latency = defaultLatency_;
    if (!initialized_ || !configuration_.IsChildDirected()) {
        event.kind = EventKind::FailedToLoad;
        event.code = ErrorCode::NotChildDirected;
    } else {
        const UnitSettings& unit = Unit(ad.unit_);
        if (unit.latency >= 0) latency = unit.latency;
        if (!unit.fill) {
            event.kind = EventKind::FailedToLoad;
            event.code = unit.error;
        }
    }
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
    shown.show = nextShow_++;
    shown.shownAt = Now();
    shown.closeAt = shown.shownAt;
    if (ad.kind_ == Ad::Kind::Rewarded) {
        const UnitSettings& unit = Unit(ad.unit_);
        shown.kind = FullScreenAd::Kind::Rewarded;
        shown.reward = unit.reward;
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
            jobs_.erase(it);
            std::make_heap(jobs_.begin(), jobs_.end(), Later);
        }
        if (const auto it = std::find_if(held_.begin(), held_.end(), isReward); it != held_.end()) {
            held_.erase(it);
            rewardHeld = true;
        }
    }
    const double now = Now();
    Schedule(now, {.ad = shown.ad, .show = shown.show, .kind = EventKind::Closed});
    if (rewardHeld) Schedule(now, {.ad = shown.ad, .show = shown.show, .kind = EventKind::EarnedReward});
    return true;
}

// ---- The SDK's thread ---------------------------------------------------------------------

bool MobileAds::Later(const Job& a, const Job& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

void MobileAds::Schedule(double due, Raised event, bool hold) {
    {
        std::lock_guard lock(mutex_);
        if (kThreads && !thread_.joinable() && !stop_) thread_ = std::thread([this] { Run(); });
        jobs_.push_back({due, nextOrder_++, event, hold});
        std::push_heap(jobs_.begin(), jobs_.end(), Later);
    }
    wake_.notify_one();
}

void MobileAds::FloodFromSdkThread(const Ad& ad, std::uint32_t count) {
    {
        std::lock_guard lock(mutex_);
        if (kThreads && !thread_.joinable() && !stop_) thread_ = std::thread([this] { Run(); });
        floodAd_ = ad.id_;
        flood_ += count;
    }
    wake_.notify_one();
}

void MobileAds::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stop_) return;
        if (RunDue()) continue;
        settled_.notify_all();
        if (timing_ == Timing::Wall && !jobs_.empty())
            wake_.wait_until(lock, wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<double>(jobs_.front().due)));
        else
            wake_.wait(lock);
    }
}

bool MobileAds::RunDue() {
    if (flood_ > 0) {
        --flood_;
        Emit({.ad = floodAd_, .kind = EventKind::Loaded});
        return true;
    }
    const double now = timing_ == Timing::Frames ? clock_ : Now();
    if (jobs_.empty() || jobs_.front().due > now) return false;
    std::pop_heap(jobs_.begin(), jobs_.end(), Later);
    Job job = jobs_.back();
    jobs_.pop_back();
    // Emitted under the lock, so a main thread waiting for what fell due sees it handed over
    // once the queue no longer holds it.
    if (job.holdUntilClose)
        held_.push_back(job);
    else
        Emit(job.event);
    return true;
}

void MobileAds::Emit(const Raised& event) {
    bool first = false;
    {
        std::lock_guard lock(handoff_);
        first = incoming_.empty();
        incoming_.push_back(event);
    }
    // One piece of posted work carries every event handed over until it runs.
    if (first) engine_->Post({}, [this] { Deliver(); });
}

void MobileAds::Step(float, float) {
    if constexpr (!kThreads) {
        // No thread of its own: what fell due is handed over here, as the thread would.
        std::lock_guard lock(mutex_);
        if (timing_ == Timing::Frames) clock_ = engine_->RealClock();
        while (!stop_ && RunDue()) {
        }
        return;
    }
    if (timing_ != Timing::Frames) return;
    std::unique_lock lock(mutex_);
    clock_ = engine_->RealClock();
    if (!thread_.joinable() || ((jobs_.empty() || jobs_.front().due > clock_) && flood_ == 0)) return;
    wake_.notify_one();
    settled_.wait(lock, [&] { return stop_ || ((jobs_.empty() || jobs_.front().due > clock_) && flood_ == 0); });
}

// ---- The main thread ----------------------------------------------------------------------

void MobileAds::Deliver() {
    {
        std::lock_guard lock(handoff_);
        delivering_.swap(incoming_);
    }
    for (const Raised& event : delivering_) Dispatch(event);
    delivering_.clear();
}

void MobileAds::Dispatch(const Raised& event) {
    ++delivered_;
    if (event.kind == EventKind::Initialized) {
        if (onInitialized_) {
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
