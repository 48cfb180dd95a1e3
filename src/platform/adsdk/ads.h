#pragma once
// The mobile ads SDK as the game sees it: request configuration, empty ad requests, banner
// views, interstitials and rewarded ads, and their events. This is a stand-in of our own
// (platform/adsdk/mobile_ads.h runs it): loads finish after a latency on a thread of the
// SDK's own, and every event is handed to the main thread and raised there at the start of
// the next frame, in the order the SDK raised it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs::adsdk {

class MobileAds;

// ---- Request configuration -----------------------------------------------------------------

enum class TagForChildDirectedTreatment { Unspecified, True, False };
enum class TagForUnderAgeOfConsent { Unspecified, True, False };
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

/// Applies to every request of the SDK once it is initialised with it.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;

    /// Directed at children, under the age of consent, content rated G at most: what an app
    /// for children must ask for.
    static RequestConfiguration ChildDirected() {
        return {TagForChildDirectedTreatment::True, TagForUnderAgeOfConsent::True, MaxAdContentRating::G};
    }
    bool IsChildDirected() const {
        return tagForChildDirectedTreatment == TagForChildDirectedTreatment::True &&
               tagForUnderAgeOfConsent == TagForUnderAgeOfConsent::True && maxAdContentRating == MaxAdContentRating::G;
    }
};

/// An ad request. The game sends empty ones: no keywords, no test devices, no extras.
class AdRequest {
public:
    class Builder {
    public:
        AdRequest Build() const { return {}; }
    };
    bool Empty() const { return true; }
};

// ---- Sizes, positions, errors, rewards -----------------------------------------------------

enum class AdPosition { Top, Bottom };

class AdSize {
public:
    /// The full width of the screen, the height chosen from the screen's height.
    static AdSize SmartBanner() { return {}; }
    /// Height in pixels on a screen `screenHeight` pixels tall: 32 up to 400, 50 up to 720,
    /// 90 above, as a smart banner's is.
    static float SmartBannerHeight(float screenHeight);
};

/// Why a load failed; the message is the SDK's own text.
enum class ErrorCode { NoFill, NetworkError, InternalError, InvalidRequest, NotChildDirected };

class AdError {
public:
    explicit AdError(ErrorCode code = ErrorCode::InternalError) : code_(code) {}
    ErrorCode GetCode() const { return code_; }
    /// "No fill", "Network error", … (static text; no allocation).
    std::string_view Message() const;
    std::string GetMessage() const { return std::string(Message()); }

private:
    ErrorCode code_;
};
using LoadAdError = AdError;

/// The message of `code`; ParseErrorCode reads one back (false when it names none).
std::string_view ErrorMessage(ErrorCode code);
bool ParseErrorCode(std::string_view text, ErrorCode& out);

struct Reward {
    std::string Type = "coins";
    double Amount = 1;
};

// ---- Events -------------------------------------------------------------------------------

/// An ad's event: handlers subscribed and raised on the main thread only. A raise calls the
/// handlers subscribed when it began, in subscription order; a handler may subscribe or
/// unsubscribe others (or itself) meanwhile.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    /// Appends `handler`; the token unsubscribes exactly this subscription.
    Token Subscribe(Handler handler) {
        if (!handler) return 0;
        entries_.push_back({++next_, std::move(handler), true});
        return next_;
    }
    void Unsubscribe(Token token) {
        for (auto& e : entries_)
            if (e.token == token && e.alive) {
                e.alive = false;
                ++dead_;
                break;
            }
        Compact();
    }
    std::size_t Count() const { return entries_.size() - dead_; }
    void Clear() {
        for (auto& e : entries_)
            if (e.alive) e.alive = false, ++dead_;
        Compact();
    }
    void Raise(Args... args) {
        ++raising_;
        const std::size_t n = entries_.size();
        // Entries are only marked while a raise runs, never moved or freed under a handler.
        for (std::size_t i = 0; i < n; ++i)
            if (entries_[i].alive) entries_[i].handler(args...);
        --raising_;
        Compact();
    }

private:
    struct Entry {
        Token token;
        Handler handler;
        bool alive;
    };
    void Compact() {
        if (raising_ || !dead_) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        dead_ = 0;
    }
    std::deque<Entry> entries_;  // a subscription made by a handler leaves the others in place
    Token next_ = 0;
    std::size_t dead_ = 0;
    int raising_ = 0;
};

// ---- Ads ----------------------------------------------------------------------------------

/// What every ad shares: its ad unit and its place in the SDK. Handles are owned by the
/// game (shared_ptr); dropping the last one destroys the ad, and its pending events go too.
class Ad {
public:
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;
    virtual ~Ad();

    const std::string& AdUnitId() const { return unit_; }
    std::uint32_t Id() const { return id_; }
    /// True once Destroy was called (or the SDK is gone); every call then does nothing.
    bool Destroyed() const { return destroyed_; }

    /// Asks for an ad; ends in OnAdLoaded or OnAdFailedToLoad after the unit's latency.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    /// Removes the ad (from the screen too); its pending events are dropped.
    void Destroy();

    AdEvent<> OnAdLoaded;
    AdEvent<const LoadAdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

    enum class Kind { Banner, Interstitial, Rewarded };
    Kind GetKind() const { return kind_; }

protected:
    Ad(MobileAds& sdk, Kind kind, std::string unit);
    MobileAds* sdk_;

private:
    friend class MobileAds;
    Kind kind_;
    std::string unit_;
    std::uint32_t id_;
    bool loaded_ = false;
    bool loading_ = false;
    bool destroyed_ = false;
};

class BannerView final : public Ad {
public:
    BannerView(MobileAds& sdk, std::string adUnitId, AdSize size, AdPosition position)
        : Ad(sdk, Kind::Banner, std::move(adUnitId)), size_(size), position_(position) {}
    AdPosition Position() const { return position_; }
    AdSize Size() const { return size_; }
    /// Loaded and not destroyed: on the screen.
    bool Visible() const { return IsLoaded(); }

private:
    AdSize size_;
    AdPosition position_;
};

class InterstitialAd final : public Ad {
public:
    InterstitialAd(MobileAds& sdk, std::string adUnitId) : Ad(sdk, Kind::Interstitial, std::move(adUnitId)) {}
    /// Shows it full screen when loaded (false otherwise, or while another full-screen ad is up).
    bool Show();
};

class RewardedAd final : public Ad {
public:
    RewardedAd(MobileAds& sdk, std::string adUnitId) : Ad(sdk, Kind::Rewarded, std::move(adUnitId)) {}
    /// As InterstitialAd::Show. Loads again after each show with LoadAd.
    bool Show();
    /// Raised once the viewer has watched the video to its end.
    AdEvent<const Reward&> OnUserEarnedReward;
};

}  // namespace fs::adsdk
