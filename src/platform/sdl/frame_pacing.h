#pragma once
// A window's calm: frames at the display's pace, and a picture that is not drawn again while
// it stays the same.

#include <chrono>
#include <vector>

#include "platform/adsdk/ad_screen.h"
#include "platform/render/draw_list.h"

namespace fs::sdl {

/// Keeps a window's frames to a steady rate: sleeps until the next frame is due, so that a
/// frame that the screen does not hold back (no vsync, as on Xvfb) costs no spinning. Behind
/// by more than a frame (a stall), it starts counting again from now instead of racing.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    /// `hertz`: frames a second; outside 20 to 240 (an unknown rate reads as 0), 60.
    explicit FramePacer(int hertz = 60);
    /// Sleeps until the next frame is due.
    void Wait();

private:
    std::chrono::duration<double> frame_;
    Clock::time_point next_;
    bool started_ = false;
};

/// True when two frames would put the same picture on screen.
bool SamePicture(const DrawList& a, const DrawList& b);
/// Whether two lists are drawn through the same view (centre, size, pixels, background).
bool SameView(const DrawView& a, const DrawView& b);
/// How many items from the start the two lists have alike.
std::size_t SamePrefix(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b);
bool SamePicture(const std::vector<adsdk::AdItem>& a, const std::vector<adsdk::AdItem>& b);

}  // namespace fs::sdl
