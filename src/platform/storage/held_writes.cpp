#include "platform/storage/held_writes.h"

#include <algorithm>

namespace fs {

void HeldWrites::Hold(const void* owner, std::function<void()> write) {
    Forget(owner);
    writers_.emplace_back(owner, std::move(write));
}

void HeldWrites::Forget(const void* owner) {
    std::erase_if(writers_, [owner](const auto& w) { return w.first == owner; });
}

void HeldWrites::WriteAll() {
    // A writer may forget itself (or another) as it writes.
    const auto writers = writers_;
    for (const auto& [owner, write] : writers)
        if (std::any_of(writers_.begin(), writers_.end(), [o = owner](const auto& w) { return w.first == o; })) write();
}

}  // namespace fs
