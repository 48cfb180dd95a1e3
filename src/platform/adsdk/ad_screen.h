#pragma once
// What the SDK's ads look like on a screen, back-end neutral: the banners as strips across
// the full width, a full-screen ad over everything with its close button and, for a
// rewarded video, the countdown to the reward. Every ad is marked "Test Ad" and is a picture
// of the game's own; nothing in it leads out of the game. Back ends draw the items in order;
// presses go through AdPress first.

#include <string>
#include <variant>
#include <vector>

#include "platform/base/math.h"
#include "platform/input/gui.h"

namespace fs::adsdk {

class MobileAds;

/// A picture of the colour-emoji font filling `rect`.
struct AdPicture {
    gui::Rect rect;
    std::string emoji;
};

using AdItem = std::variant<gui::Command, AdPicture>;

/// Where things are on a screen of `screen` pixels (origin top left).
struct AdLayout {
    /// The strip of a banner at the top or the bottom.
    static gui::Rect Banner(Vec2 screen, bool top);
    /// The close button of a full-screen ad.
    static gui::Rect CloseButton(Vec2 screen);
};

/// The items to draw over the scene for what `sdk` shows now, in drawing order.
void BuildAdScreen(const MobileAds& sdk, Vec2 screen, std::vector<AdItem>& out);

/// A press at `at` (screen pixels, origin top left). True when an ad took it: anywhere on a
/// full-screen ad (its close button closes it once it shows), or on a banner (which does
/// nothing: it is no link).
/// The close button takes presses within at least `leastTouch` pixels each way about its
/// centre (a phone's small pixels), whatever its picture's size.
bool AdPress(MobileAds& sdk, Vec2 screen, Vec2 at, float leastTouch = 0);

}  // namespace fs::adsdk
