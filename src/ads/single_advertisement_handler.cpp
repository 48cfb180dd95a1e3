/*
 * Routes shows, preloads and banner calls to a single network and turns that network's events into
 * per-call callbacks. The constructor obtains the network, attaches long-lived relays to its
 * events and then starts the first preloads. Each interstitial or rewarded video show adds a call
 * record to a pending list, subscribes that record's callbacks and only then asks the network to
 * show. The first event that settles the call removes the record through EndCall, which also
 * decides which of several competing events wins. A close, or a failed load with retries left,
 * then leads to a new preload with the same tag.
 */
#include "ads/single_advertisement_handler.h"

#include <algorithm>
#include <utility>

#include "framework/exceptions.h"
#include "framework/type_name.h"
#include "platform/base/log.h"

namespace Tormeli::Ads::Impl {

using Api::Tag;
using Common::Callback;
using Common::MessageCallback;

// The relays republish each network event on the handler's event of the same name. They stay
// subscribed for the handler's life: a relay that let go after its first event would make the
// handler deaf to every later event of that kind.
struct SingleAdvertisementHandler::BannerRelay {
    MessageCallback onBannerError;
    MessageCallback onBannerLoaded;
};

// Relays are not tied to a show, so they also carry the outcome of preloads made when no call is
// pending.
struct SingleAdvertisementHandler::InterstitialRelay {
    MessageCallback onInterstitialAdAvailable;
    MessageCallback onInterstitialAdFetchFailed;
    MessageCallback onInterstitialAdHide;
    MessageCallback onInterstitialAdShow;
    MessageCallback onInterstitialAdShowFailed;
};

struct SingleAdvertisementHandler::RewardedVideoRelay {
    MessageCallback onRewardedVideoAdAvailable;
    MessageCallback onRewardedVideoAdFetchFailed;
    MessageCallback onRewardedVideoAdHide;
    MessageCallback onRewardedVideoAdResultComplete;
    MessageCallback onRewardedVideoAdShow;
    MessageCallback onRewardedVideoAdShowFailed;
};

// One show call. Its first outcome ends it: every callback is unsubscribed and the call leaves
// the pending list, so neither a later show's events nor a nested raise from a retry reach it.
struct SingleAdvertisementHandler::InterstitialCall {
    Callback onFailed;
    // Kept so that the preload after a close or a failed load asks for the same tag as the show
    // did.
    Tag tag;
    Callback onClosed;
    // These members are the very callbacks given to Subscribe; EndCall passes them back to
    // Unsubscribe, so they must not be reassigned while the call is pending.
    MessageCallback onFetchFailed;
    MessageCallback onShowFailed;
    MessageCallback onClose;
};

struct SingleAdvertisementHandler::RewardedVideoCall {
    Callback onFailed;
    Tag tag;
    // Run at the reward, while the call is still pending; onClosed follows when the network
    // reports the video hidden.
    Callback onSucces;
    Callback onClosed;
    MessageCallback onFetchFailed;
    MessageCallback onShowFailed;
    MessageCallback onComplete;
    MessageCallback onClose;
    // Set by the reward. Both failure callbacks test it before EndCall, so a failure raised after
    // the reward neither runs onFailed nor removes the call that still waits for its close.
    bool rewarded = false;
};

namespace {

// The returned callback holds a reference to `event`, not a copy, so it must not be called after
// that event source is gone.
MessageCallback RelayTo(Api::AdEventSource& event) {
    return [&event](const std::string& message) { event.Raise(message); };
}

// Finds the call by address, so two shows with equal tags remain distinct. Erasing drops the
// list's ownership; the caller must hold its own shared_ptr if it uses `call` afterwards. Returns
// false when the call has already been removed.
template <class Call>
bool RemoveCall(std::vector<std::shared_ptr<Call>>& calls, const Call& call) {
    auto it = std::find_if(calls.begin(), calls.end(),
                           [&](const std::shared_ptr<Call>& pending) { return pending.get() == &call; });
    if (it == calls.end()) {
        return false;
    }
    calls.erase(it);
    return true;
}

}  // namespace

SingleAdvertisementHandler::SingleAdvertisementHandler(Api::IAdNetworkFactory& factory) {
    std::shared_ptr<Api::IAdNetwork> network = factory.GetService(std::string("default"), {});
    // Checked before anything is subscribed, so a failed construction leaves no callback on a
    // network.
    if (!network) {
        throw Common::ArgumentNullException("network");
    }
    _bannerAd = network;
    _interstitialAd = network;
    _rewardedVideoAd = network;

    _bannerRelay = std::make_unique<BannerRelay>(BannerRelay{
        .onBannerError = RelayTo(_onBannerAdError),
        .onBannerLoaded = RelayTo(_onBannerAdLoaded),
    });
    _bannerAd->OnBannerAdError().Subscribe(_bannerRelay->onBannerError);
    _bannerAd->OnBannerAdLoaded().Subscribe(_bannerRelay->onBannerLoaded);

    _interstitialRelay = std::make_unique<InterstitialRelay>(InterstitialRelay{
        .onInterstitialAdAvailable = RelayTo(_onInterstitialAdAvailable),
        .onInterstitialAdFetchFailed = RelayTo(_onInterstitialAdFetchFailed),
        .onInterstitialAdHide = RelayTo(_onInterstitialAdHide),
        .onInterstitialAdShow = RelayTo(_onInterstitialAdShow),
        .onInterstitialAdShowFailed = RelayTo(_onInterstitialAdShowFailed),
    });
    _interstitialAd->OnInterstitialAdAvailable().Subscribe(_interstitialRelay->onInterstitialAdAvailable);
    _interstitialAd->OnInterstitialAdFetchFailed().Subscribe(_interstitialRelay->onInterstitialAdFetchFailed);
    _interstitialAd->OnInterstitialAdHide().Subscribe(_interstitialRelay->onInterstitialAdHide);
    _interstitialAd->OnInterstitialAdShow().Subscribe(_interstitialRelay->onInterstitialAdShow);
    _interstitialAd->OnInterstitialAdShowFailed().Subscribe(_interstitialRelay->onInterstitialAdShowFailed);
    // Comes after the subscriptions because a network may answer inside the call: NullAdNetwork
    // raises its fetch failure before the preload returns, and the relay must already be there to
    // republish it.
    _interstitialAd->PreloadInterstitialAd();

    _rewardedVideoRelay = std::make_unique<RewardedVideoRelay>(RewardedVideoRelay{
        .onRewardedVideoAdAvailable = RelayTo(_onRewardedVideoAdAvailable),
        .onRewardedVideoAdFetchFailed = RelayTo(_onRewardedVideoAdFetchFailed),
        .onRewardedVideoAdHide = RelayTo(_onRewardedVideoAdHide),
        .onRewardedVideoAdResultComplete = RelayTo(_onRewardedVideoAdResultComplete),
        .onRewardedVideoAdShow = RelayTo(_onRewardedVideoAdShow),
        .onRewardedVideoAdShowFailed = RelayTo(_onRewardedVideoAdShowFailed),
    });
    _rewardedVideoAd->OnRewardedVideoAdAvailable().Subscribe(_rewardedVideoRelay->onRewardedVideoAdAvailable);
    _rewardedVideoAd->OnRewardedVideoAdFetchFailed().Subscribe(_rewardedVideoRelay->onRewardedVideoAdFetchFailed);
    _rewardedVideoAd->OnRewardedVideoAdHide().Subscribe(_rewardedVideoRelay->onRewardedVideoAdHide);
    _rewardedVideoAd->OnRewardedVideoAdResultComplete().Subscribe(_rewardedVideoRelay->onRewardedVideoAdResultComplete);
    _rewardedVideoAd->OnRewardedVideoAdShow().Subscribe(_rewardedVideoRelay->onRewardedVideoAdShow);
    _rewardedVideoAd->OnRewardedVideoAdShowFailed().Subscribe(_rewardedVideoRelay->onRewardedVideoAdShowFailed);
    // Needs its relays in place first, for the same reason as the interstitial preload. A failure
    // here is only republished; retries belong to pending show calls, and none exists yet.
    _rewardedVideoAd->PreloadRewardedVideoAd();

    // Applied to a reference to a polymorphic object, typeid gives the concrete network's type
    // rather than IAdNetwork, so the log names the implementation in use.
    const Api::IAdNetwork& described = *network;
    fs::DebugLog::Log("SingleAdvertisementHandler - network " + Common::FullTypeName(typeid(described)));
}

// Drops the subscribers of the handler's own events. Show calls still pending are freed with their
// lists, without onFailed or onClosed being run.
SingleAdvertisementHandler::~SingleAdvertisementHandler() {
    _onBannerAdLoaded.Clear();
    _onBannerAdError.Clear();
    _onInterstitialAdAvailable.Clear();
    _onInterstitialAdShow.Clear();
    _onInterstitialAdHide.Clear();
    _onInterstitialAdShowFailed.Clear();
    _onInterstitialAdFetchFailed.Clear();
    _onRewardedVideoAdAvailable.Clear();
    _onRewardedVideoAdShow.Clear();
    _onRewardedVideoAdHide.Clear();
    _onRewardedVideoAdShowFailed.Clear();
    _onRewardedVideoAdFetchFailed.Clear();
    _onRewardedVideoAdResultComplete.Clear();
}

std::string SingleAdvertisementHandler::Identifier() const { return "Single"; }

void SingleAdvertisementHandler::ShowInterstitialAd(Callback onClosed, Callback onFailed) {
    ShowInterstitialAd(Tag{}, std::move(onClosed), std::move(onFailed));
}

// Builds the call record, registers it, then asks the network. The outcome may arrive before this
// method returns.
void SingleAdvertisementHandler::ShowInterstitialAd(const Tag& tag, Callback onClosed, Callback onFailed) {
    auto call = std::make_shared<InterstitialCall>();
    call->onFailed = std::move(onFailed);
    call->tag = tag;
    call->onClosed = std::move(onClosed);
    // The callbacks live inside the call, so capturing it strongly would make a cycle that keeps
    // it alive. Once the call is freed, lock() gives null and the callback returns before it
    // touches `this`.
    std::weak_ptr<InterstitialCall> weak = call;

    call->onFetchFailed = [this, weak](const std::string&) {
        auto self = weak.lock();
        // EndCall runs before the user's callback, so a new show started from onFailed, or an
        // event raised within it, finds this call already gone. The local `self` keeps the record
        // alive for the rest of the body.
        if (!self || !EndCall(*self)) {
            return;
        }
        self->onFailed();
        // With RetryTimes at 5, a failure at count 4 raises it to 5 and preloads again; the next
        // pending call that fails to load at 5 gets onFailed without a preload. The retry's own
        // failure does not come back to this call, which has ended.
        if (_interstitialFetchRetryCounter < RetryTimes) {
            ++_interstitialFetchRetryCounter;
            PreloadInterstitialAd(self->tag);
        }
    };
    // A failed show does not preload again and leaves the retry count alone.
    call->onShowFailed = [this, weak](const std::string&) {
        auto self = weak.lock();
        if (!self || !EndCall(*self)) {
            return;
        }
        self->onFailed();
    };
    call->onClose = [this, weak](const std::string&) {
        auto self = weak.lock();
        if (!self || !EndCall(*self)) {
            return;
        }
        self->onClosed();
        // Runs after onClosed, so a show started inside that callback reaches the network before
        // this preload does.
        PreloadInterstitialAd(self->tag);
    };

    // Must precede the show request: NullAdNetwork raises the show failure inside it, and EndCall
    // would ignore a call not yet listed, leaving onFailed unrun.
    _interstitialCalls.push_back(call);
    _interstitialAd->OnInterstitialAdFetchFailed().Subscribe(call->onFetchFailed);
    _interstitialAd->OnInterstitialAdShowFailed().Subscribe(call->onShowFailed);
    _interstitialAd->OnInterstitialAdHide().Subscribe(call->onClose);

    if (Api::IsNoTag(tag)) {
        _interstitialAd->ShowInterstitialAd();
        return;
    }
    _interstitialAd->ShowInterstitialAd(tag);
    // Reached by tagged shows only. Because it follows the request, a load failure raised inside
    // that request is counted and then wiped: from 2 it goes to 3, preloads, and ends at 0.
    _interstitialFetchRetryCounter = 0;
}

void SingleAdvertisementHandler::ShowRewardedVideoAd(Callback onSucces, Callback onClosed, Callback onFailed) {
    ShowRewardedVideoAd(Tag{}, std::move(onSucces), std::move(onClosed), std::move(onFailed));
}

// Follows the interstitial show, with an added middle stage: the reward marks the call but leaves
// it pending until the close.
void SingleAdvertisementHandler::ShowRewardedVideoAd(const Tag& tag, Callback onSucces, Callback onClosed,
                                                     Callback onFailed) {
    auto call = std::make_shared<RewardedVideoCall>();
    call->onFailed = std::move(onFailed);
    call->tag = tag;
    call->onSucces = std::move(onSucces);
    call->onClosed = std::move(onClosed);
    std::weak_ptr<RewardedVideoCall> weak = call;

    call->onFetchFailed = [this, weak](const std::string&) {
        auto self = weak.lock();
        if (!self || self->rewarded || !EndCall(*self)) {
            return;
        }
        self->onFailed();
        if (_rewardedVideoFetchRetryCounter < RetryTimes) {
            ++_rewardedVideoFetchRetryCounter;
            PreloadRewardedVideoAd(self->tag);
        }
    };
    call->onShowFailed = [this, weak](const std::string&) {
        auto self = weak.lock();
        if (!self || self->rewarded || !EndCall(*self)) {
            return;
        }
        self->onFailed();
    };
    call->onComplete = [this, weak](const std::string&) {
        auto self = weak.lock();
        // Uses IsPending instead of EndCall because the call must stay listed for onClose to find
        // it. The `rewarded` test stops a second reward event from running onSucces again.
        if (!self || self->rewarded || !IsPending(*self)) {
            return;
        }
        // Earned: from here on only the close is reported.
        self->rewarded = true;
        // Only the close subscription remains after these three. EndCall unsubscribes the same
        // three again when the close arrives.
        _rewardedVideoAd->OnRewardedVideoAdFetchFailed().Unsubscribe(self->onFetchFailed);
        _rewardedVideoAd->OnRewardedVideoAdShowFailed().Unsubscribe(self->onShowFailed);
        _rewardedVideoAd->OnRewardedVideoAdResultComplete().Unsubscribe(self->onComplete);
        self->onSucces();
    };
    call->onClose = [this, weak](const std::string&) {
        auto self = weak.lock();
        if (!self || !EndCall(*self)) {
            return;
        }
        self->onClosed();
        PreloadRewardedVideoAd(self->tag);
    };

    // Listed and subscribed before the request, since the failure may be raised inside it.
    _rewardedVideoCalls.push_back(call);
    _rewardedVideoAd->OnRewardedVideoAdFetchFailed().Subscribe(call->onFetchFailed);
    _rewardedVideoAd->OnRewardedVideoAdShowFailed().Subscribe(call->onShowFailed);
    _rewardedVideoAd->OnRewardedVideoAdResultComplete().Subscribe(call->onComplete);
    _rewardedVideoAd->OnRewardedVideoAdHide().Subscribe(call->onClose);

    if (Api::IsNoTag(tag)) {
        _rewardedVideoAd->ShowRewardedVideoAds();
        return;
    }
    _rewardedVideoAd->ShowRewardedVideoAds(tag);
    _rewardedVideoFetchRetryCounter = 0;
}

// Returns true to the first event that settles the call and false to later ones, which then do
// nothing. The caller must hold a shared_ptr to the call, as removal drops the list's own before
// `call` is read again.
bool SingleAdvertisementHandler::EndCall(const InterstitialCall& call) {
    if (!RemoveCall(_interstitialCalls, call)) {
        return false;
    }
    _interstitialAd->OnInterstitialAdFetchFailed().Unsubscribe(call.onFetchFailed);
    _interstitialAd->OnInterstitialAdShowFailed().Unsubscribe(call.onShowFailed);
    _interstitialAd->OnInterstitialAdHide().Unsubscribe(call.onClose);
    return true;
}

// The same gate for rewarded calls, with the reward subscription also released. Callers test
// `rewarded` themselves where it matters.
bool SingleAdvertisementHandler::EndCall(const RewardedVideoCall& call) {
    if (!RemoveCall(_rewardedVideoCalls, call)) {
        return false;
    }
    _rewardedVideoAd->OnRewardedVideoAdFetchFailed().Unsubscribe(call.onFetchFailed);
    _rewardedVideoAd->OnRewardedVideoAdShowFailed().Unsubscribe(call.onShowFailed);
    _rewardedVideoAd->OnRewardedVideoAdResultComplete().Unsubscribe(call.onComplete);
    _rewardedVideoAd->OnRewardedVideoAdHide().Unsubscribe(call.onClose);
    return true;
}

// Looks the call up by address without changing the list, so the reward can be accepted while the
// call stays open.
bool SingleAdvertisementHandler::IsPending(const RewardedVideoCall& call) const {
    return std::any_of(_rewardedVideoCalls.begin(), _rewardedVideoCalls.end(),
                       [&](const std::shared_ptr<RewardedVideoCall>& pending) { return pending.get() == &call; });
}

void SingleAdvertisementHandler::ShowBannerAd() { _bannerAd->ShowBannerAd(); }
void SingleAdvertisementHandler::HideBannerAd() { _bannerAd->HideBannerAd(); }

void SingleAdvertisementHandler::PreloadInterstitialAd() { PreloadInterstitialAd(Tag{}); }

// Creates no call record: a failure reaches the relay and whichever show calls are pending at that
// moment, since their callbacks do not compare tags.
void SingleAdvertisementHandler::PreloadInterstitialAd(const Tag& tag) {
    if (Api::IsNoTag(tag)) {
        _interstitialAd->PreloadInterstitialAd();
    } else {
        _interstitialAd->PreloadInterstitialAd(tag);
    }
}

void SingleAdvertisementHandler::PreloadRewardedVideoAd() { PreloadRewardedVideoAd(Tag{}); }

void SingleAdvertisementHandler::PreloadRewardedVideoAd(const Tag& tag) {
    if (Api::IsNoTag(tag)) {
        _rewardedVideoAd->PreloadRewardedVideoAd();
    } else {
        _rewardedVideoAd->PreloadRewardedVideoAd(tag);
    }
}

}  // namespace Tormeli::Ads::Impl
