#pragma once
// The mobile ads SDK as the game sees it: request configuration, empty ad requests, banner
// views, interstitials and rewarded ads, and their events. This is a stand-in of our own
// (platform/adsdk/mobile_ads.h runs it): loads finish after a latency on a thread of the
// SDK's own, and every event is handed to the main thread and raised there at the start of
// the next frame, in the order the SDK raised it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/callback.h"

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

// An ad's events are the engine's one event type (platform/core/callback.h): raised on the main
// thread, a raise calls the handlers subscribed when it began, in subscription order; keep the
// fs::Action you subscribed to unsubscribe it.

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

    fs::Event<> OnAdLoaded;
    fs::Event<const LoadAdError&> OnAdFailedToLoad;
    fs::Event<> OnAdOpening;
    fs::Event<> OnAdClosed;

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
    /// Loaded, not destroyed and not hidden: on the screen.
    bool Visible() const { return IsLoaded() && !hidden_; }
    /// Takes it off the screen, loaded or not, until Show.
    void Hide() { hidden_ = true; }
    void Show() { hidden_ = false; }
    bool Hidden() const { return hidden_; }

private:
    bool hidden_ = false;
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
    fs::Event<const Reward&> OnUserEarnedReward;
};

}  // namespace fs::adsdk
