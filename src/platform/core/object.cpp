#include "platform/core/object.h"

namespace fs {

std::uint32_t Object::TakeSlot(std::uint32_t& generation) {
    if (generations_.empty()) generations_.push_back(0);  // slot 0 is never handed out
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(generations_.size());
        generations_.push_back(0);
    }
    generation = ++generations_[slot];
    return slot;
}

Object::Object() : slot_(TakeSlot(generation_)) {}
Object::Object(const Object&) : slot_(TakeSlot(generation_)) {}

Object::~Object() {
    ++generations_[slot_];
    freeSlots_.push_back(slot_);
}

}  // namespace fs
