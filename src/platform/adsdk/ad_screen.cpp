/*
 * Turns the state of the ads SDK into a list of boxes, texts and pictures, and decides whether a
 * press belongs to an ad. BuildAdScreen makes the list anew from the visible banners and the
 * full-screen ad; AdPress tests presses against the same AdLayout rectangles, so drawing and touch
 * stay aligned. Sizes are mostly fractions of the banner's or the screen's height.
 */
#include "platform/adsdk/ad_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/adsdk/mobile_ads.h"

namespace fs::adsdk {
namespace {

using gui::Command;
using gui::Rect;
using gui::TextAnchor;

constexpr Color kBannerColor{1.0f, 0.94f, 0.97f, 1};
constexpr Color kBannerEdge{0.93f, 0.55f, 0.72f, 1};
constexpr Color kFullColor{0.99f, 0.89f, 0.94f, 1};
constexpr Color kBadgeColor{1.0f, 0.84f, 0.31f, 1};
constexpr Color kInk{0.29f, 0.13f, 0.25f, 1};
constexpr Color kCloseColor{0.2f, 0.2f, 0.2f, 0.85f};
constexpr Color kBarBack{1, 1, 1, 0.8f};
constexpr Color kBarFill{0.49f, 0.76f, 0.43f, 1};

void box(std::vector<AdItem>& out, Rect r, Color c) {
    out.push_back(Command{.kind = Command::Kind::Box, .rect = r, .color = c});
}

// The size loses its fraction and is then held to at least 8: 23.7 gives 23, 5.5 gives 8.
void text(std::vector<AdItem>& out, Rect r, std::string s, float size, Color c,
          TextAnchor a = TextAnchor::MiddleCenter) {
    out.push_back(Command{.kind = Command::Kind::Text,
                          .rect = r,
                          .color = c,
                          .text = std::move(s),
                          .fontSize = std::max(8, static_cast<int>(size)),
                          .alignment = a});
}

// Takes the centre, while the item stores the top left corner: cx 100 with side 40 starts at x 80.
void picture(std::vector<AdItem>& out, float cx, float cy, float side, const char* emoji) {
    out.push_back(AdPicture{{cx - side / 2, cy - side / 2, side, side}, emoji});
}

/// The "Test Ad" mark at a corner of `area`.
void badge(std::vector<AdItem>& out, float x, float y, float height) {
    const Rect r{x, y, height * 2.6f, height};
    box(out, r, kBadgeColor);
    text(out, r, "Test Ad", height * 0.55f, kInk);
}

void banner(std::vector<AdItem>& out, Vec2 screen, bool top) {
    const Rect r = AdLayout::Banner(screen, top);
    box(out, r, kBannerColor);
    const float edge = std::max(1.0f, r.height * 0.05f);
    // The line runs along the side that faces the game: the lower side of a top banner, the upper
    // side of a bottom one.
    box(out, {r.x, top ? r.y + r.height - edge : r.y, r.width, edge}, kBannerEdge);
    const float h = r.height;
    badge(out, r.x + h * 0.15f, r.y + h * 0.2f, h * 0.6f);
    const float mid = r.x + r.width / 2, cy = r.y + h / 2;
    // Offsets count in banner heights from the middle. The text reaches 2.6 heights to each side
    // and the pictures cover 2.8 to 3.6, which leaves a gap of 0.2 between them.
    picture(out, mid - h * 3.2f, cy, h * 0.8f, "👗");
    text(out, {mid - h * 2.6f, r.y, h * 5.2f, h}, "Fashion Street", h * 0.45f, kInk);
    picture(out, mid + h * 3.2f, cy, h * 0.8f, "🛍️");
}

void fullScreen(std::vector<AdItem>& out, const MobileAds& sdk, const FullScreenAd& ad, Vec2 screen) {
    const float w = screen.x, h = screen.y, unit = h / 10;
    box(out, {0, 0, w, h}, kFullColor);
    badge(out, unit * 0.3f, unit * 0.3f, unit * 0.6f);
    // Read once, so the picture, the bar and the seconds below describe the same moment.
    const double now = sdk.Now();
    const bool rewarded = ad.kind == FullScreenAd::Kind::Rewarded;
    const bool watched = rewarded && now >= ad.rewardAt;
    // The game's own pictures: a dress and bags, or the gift the video leads to.
    picture(out, w / 2, h * 0.42f, unit * 3.6f, rewarded ? (watched ? "🎉" : "🎁") : "👗");
    picture(out, w / 2 - unit * 3.2f, h * 0.5f, unit * 1.6f, "👠");
    picture(out, w / 2 + unit * 3.2f, h * 0.5f, unit * 1.6f, "🛍️");
    text(out, {0, h * 0.68f, w, unit}, "Fashion Street", unit * 0.7f, kInk);
    if (rewarded) {
        // The countdown a child can follow: a bar filling up, and the seconds left.
        const double length = std::max(1e-6, ad.rewardAt - ad.shownAt);
        // The minimum length above keeps this division from being by zero when both times are
        // equal. Shown at 100 with the reward at 130, a time of 107.5 gives 0.25, a quarter of the
        // bar.
        const float done = static_cast<float>(std::clamp((now - ad.shownAt) / length, 0.0, 1.0));
        const Rect bar{w * 0.2f, h * 0.82f, w * 0.6f, unit * 0.5f};
        box(out, bar, kBarBack);
        box(out, {bar.x, bar.y, bar.width * done, bar.height}, kBarFill);
        // Rounded up, so 22.5 seconds show as 23 and the last fraction of a second as 1; a 0 is
        // never drawn, because at that moment the star takes the number's place.
        const int left = static_cast<int>(std::ceil(std::max(0.0, ad.rewardAt - now)));
        // The star is a picture: the text font has no glyph for it.
        if (watched)
            picture(out, w / 2, h * 0.88f + unit / 2, unit * 0.8f, "⭐");
        else
            text(out, {0, h * 0.88f, w, unit}, std::to_string(left), unit * 0.7f, kInk);
    }
    // The countdown uses the button's own rectangle, so the button later appears exactly where the
    // number stood.
    const Rect close = AdLayout::CloseButton(screen);
    if (sdk.CanClose()) {
        box(out, close, kCloseColor);
        text(out, close, "✕", close.height * 0.6f, {1, 1, 1, 1});
    } else {
        // Seconds until the close button shows.
        const int left = static_cast<int>(std::ceil(std::max(0.0, ad.closeAt - now)));
        text(out, close, std::to_string(left), close.height * 0.5f, kInk);
    }
}

}  // namespace

// y grows downwards: with a banner height of 90 on a screen 720 high, a bottom banner starts at
// 630 and a top one at 0.
Rect AdLayout::Banner(Vec2 screen, bool top) {
    const float h = AdSize::SmartBannerHeight(screen.y);
    return {0, top ? 0 : screen.y - h, screen.x, h};
}

Rect AdLayout::CloseButton(Vec2 screen) {
    // A tenth of the screen's height, but at least 48: a height of 1080 gives 108, a height of 400
    // gives 48 instead of 40.
    const float side = std::max(48.0f, screen.y * 0.1f), margin = screen.y * 0.03f;
    return {screen.x - side - margin, margin, side, side};
}

// The list is cleared first, so the caller can pass the same vector again. The full-screen ad is
// added after the banners.
void BuildAdScreen(const MobileAds& sdk, Vec2 screen, std::vector<AdItem>& out) {
    out.clear();
    for (const BannerView* b : sdk.VisibleBanners()) banner(out, screen, b->Position() == AdPosition::Top);
    if (const FullScreenAd* ad = sdk.FullScreen()) fullScreen(out, sdk, *ad, screen);
}

// True means that the press fell to an ad. While a full-screen ad is up this holds for the whole
// screen, not just the close button, and the banners are not looked at.
bool AdPress(MobileAds& sdk, Vec2 screen, Vec2 at, float leastTouch) {
    if (sdk.FullScreen()) {
        Rect close = AdLayout::CloseButton(screen);
        // Grows only the touch area, evenly around its centre, and not the drawn button: 48 wide
        // with leastTouch 80 moves x left by 16.
        if (close.width < leastTouch) close.x -= (leastTouch - close.width) / 2, close.width = leastTouch;
        if (close.height < leastTouch) close.y -= (leastTouch - close.height) / 2, close.height = leastTouch;
        if (close.Contains(at)) sdk.CloseFullScreen();
        return true;
    }
    // A press on a banner is taken but starts nothing here.
    for (const BannerView* b : sdk.VisibleBanners())
        if (AdLayout::Banner(screen, b->Position() == AdPosition::Top).Contains(at)) return true;
    return false;
}

}  // namespace fs::adsdk
