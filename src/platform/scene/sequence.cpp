/*
 * Fills in the wait record of a sequence as it suspends, taking clocks and frame count from the
 * world in its promise. No awaiter here resumes anything itself; the record is all it leaves
 * behind.
 */
#include "platform/scene/sequence.h"

#include <stdexcept>

#include "platform/scene/world.h"

namespace fs {
namespace {
World& worldOf(Sequence::Handle h) {
    if (World* world = h.promise().world) return *world;
    throw std::logic_error("a timed sequence waits outside any world");
}
}  // namespace

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = {SequenceWait::Kind::NextFrame, 0, worldOf(h).FrameCount(), nullptr};
}

template <>
void detail::TimedAwaiter<SequenceWait::Kind::GameTime>::await_suspend(Sequence::Handle h) const {
    auto& e = worldOf(h);
    // At clock 10.0, a wait of 0.5 seconds ends at 10.5. The frame is stored as well, so even a
    // wait of 0 resumes on a later frame.
    h.promise().wait = {SequenceWait::Kind::GameTime, e.GameClock() + static_cast<double>(seconds), e.FrameCount(),
                        nullptr};
}

template <>
void detail::TimedAwaiter<SequenceWait::Kind::RealTime>::await_suspend(Sequence::Handle h) const {
    auto& e = worldOf(h);
    h.promise().wait = {SequenceWait::Kind::RealTime, e.RealClock() + static_cast<double>(seconds), e.FrameCount(),
                        nullptr};
}

bool WaitLoad::await_ready() const noexcept { return false; }

void WaitLoad::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = {SequenceWait::Kind::Load, 0, worldOf(h).FrameCount(), handle};
}

}  // namespace fs
