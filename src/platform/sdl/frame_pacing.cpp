/*
 * Paces frames and compares draw lists, so that an unchanged picture can be recognised. The
 * overloads of same compare one item each, the variant overload picks among them by the type held,
 * and sameAll applies them to whole lists. FramePacer keeps a running due time that moves on by
 * whole frames, so small delays do not add up.
 */
#include "platform/sdl/frame_pacing.h"

#include <algorithm>
#include <thread>

namespace fs::sdl {
namespace {

bool same(const DrawImage& a, const DrawImage& b) {
    return a.corners == b.corners && a.sprite == b.sprite && a.color == b.color && a.fillAmount == b.fillAmount &&
           a.fillMethod == b.fillMethod;
}
bool same(const DrawText& a, const DrawText& b) {
    return a.corners == b.corners && a.text == b.text && a.color == b.color && a.lineHeight == b.lineHeight &&
           a.wrapWidth == b.wrapWidth;
}
bool same(const DrawParticle& a, const DrawParticle& b) {
    return a.center == b.center && a.size == b.size && a.sprite == b.sprite && a.color == b.color;
}
bool same(const gui::Command& a, const gui::Command& b) {
    return a.kind == b.kind && a.rect == b.rect && a.color == b.color && a.text == b.text && a.fontSize == b.fontSize &&
           a.alignment == b.alignment;
}
bool same(const adsdk::AdPicture& a, const adsdk::AdPicture& b) { return a.rect == b.rect && a.emoji == b.emoji; }

template <class... T>
bool same(const std::variant<T...>& a, const std::variant<T...>& b) {
    // Equal indices mean both hold the same alternative, so std::get on b cannot throw once the
    // first test has passed.
    return a.index() == b.index() &&
           std::visit([&](const auto& x) { return same(x, std::get<std::decay_t<decltype(x)>>(b)); }, a);
}

template <class T>
bool sameAll(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

}  // namespace

FramePacer::FramePacer(int hertz) : frame_(1.0 / (hertz >= 20 && hertz <= 240 ? hertz : 60)) {}

void FramePacer::Wait() {
    const auto step = std::chrono::duration_cast<Clock::duration>(frame_);
    const auto now = Clock::now();
    // At 50 Hz a step is 20 ms. With a frame due at 100 ms, arriving at 110 means no sleep and a
    // next due time of 120, which catches up; arriving at 125 starts afresh with 145.
    if (!started_ || now > next_ + step) {
        started_ = true;
        next_ = now + step;
        return;
    }
    std::this_thread::sleep_until(next_);
    next_ += step;
}

bool SameView(const DrawView& v, const DrawView& w) {
    return v.center == w.center && v.halfHeight == w.halfHeight && v.pixels == w.pixels &&
           v.background == w.background && v.hasCamera == w.hasCamera;
}

bool SamePicture(const DrawList& a, const DrawList& b) {
    return SameView(a.view, b.view) && sameAll(a.items, b.items) && sameAll(a.gui, b.gui);
}

// Stops at the first difference or at the end of the shorter list: lists of 5 and 3 items that
// agree throughout give 3.
std::size_t SamePrefix(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && same(a[i], b[i])) ++i;
    return i;
}

bool SamePicture(const std::vector<adsdk::AdItem>& a, const std::vector<adsdk::AdItem>& b) { return sameAll(a, b); }

}  // namespace fs::sdl
