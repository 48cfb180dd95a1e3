/*
 * Issues the slot and generation that identify each engine object, and retires them when it is
 * destroyed. One mutex guards the free list, the slot counter and chunk creation.
 */
#include "platform/base/object.h"

#include <stdexcept>

namespace fs {

std::uint32_t Object::TakeSlot(std::uint32_t& generation) {
    std::lock_guard lock(slotMutex_);
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if (usedSlots_ >> kChunkBits >= kMaxChunks) throw std::length_error("too many engine objects alive at once");
        slot = usedSlots_++;
        auto& chunk = chunks_[slot >> kChunkBits];
        if (!chunk.load(std::memory_order_relaxed))
            chunk.store(new std::atomic<std::uint32_t>[kChunkSize](), std::memory_order_release);
    }
    // Odd means alive: a fresh slot goes from 0 to 1, its object's end makes it 2, and reuse makes
    // it 3, so refs still holding 1 no longer match.
    generation = SlotAt(slot).fetch_add(1, std::memory_order_relaxed) + 1;
    return slot;
}

Object::Object() : slot_(TakeSlot(generation_)) {}
Object::Object(const Object&) : slot_(TakeSlot(generation_)) {}

Object::~Object() {
    std::lock_guard lock(slotMutex_);
    SlotAt(slot_).fetch_add(1, std::memory_order_relaxed);
    freeSlots_.push_back(slot_);
}

}  // namespace fs
