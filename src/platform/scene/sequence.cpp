#include "platform/scene/sequence.h"

#include "platform/scene/world.h"

namespace fs {

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = {SequenceWait::Kind::NextFrame, 0, World::Current().FrameCount(), nullptr};
}

template <>
void detail::TimedAwaiter<SequenceWait::Kind::GameTime>::await_suspend(Sequence::Handle h) const {
    auto& e = World::Current();
    h.promise().wait = {SequenceWait::Kind::GameTime, e.GameClock() + static_cast<double>(seconds), e.FrameCount(),
                        nullptr};
}

template <>
void detail::TimedAwaiter<SequenceWait::Kind::RealTime>::await_suspend(Sequence::Handle h) const {
    auto& e = World::Current();
    h.promise().wait = {SequenceWait::Kind::RealTime, e.RealClock() + static_cast<double>(seconds), e.FrameCount(),
                        nullptr};
}

bool WaitLoad::await_ready() const noexcept { return false; }

void WaitLoad::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = {SequenceWait::Kind::Load, 0, World::Current().FrameCount(), handle};
}

}  // namespace fs
