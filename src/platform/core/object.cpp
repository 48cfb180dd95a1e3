#include "platform/core/object.h"

namespace fs {
namespace {

// Generations of every slot ever used; a slot's generation is odd while its object lives.
struct SlotTable {
    std::vector<std::uint32_t> generations{0};  // slot 0 is never handed out
    std::vector<std::uint32_t> free;
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

std::uint32_t takeSlot(std::uint32_t& generation) {
    auto& t = table();
    std::uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    generation = ++t.generations[slot];
    return slot;
}

}  // namespace

Object::Object() : slot_(takeSlot(generation_)) {}
Object::Object(const Object&) : slot_(takeSlot(generation_)) {}

Object::~Object() {
    auto& t = table();
    ++t.generations[slot_];
    t.free.push_back(slot_);
}

std::uint32_t Object::CurrentGeneration(std::uint32_t slot) { return table().generations[slot]; }

}  // namespace fs
