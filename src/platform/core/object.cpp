#include "platform/core/object.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace fs {
namespace {

// Generations of every slot ever used; a slot's generation is odd while its object lives.
// Scenes are built on loader threads while the main thread tests liveness, so the table grows
// in chunks that never move: a reader needs no lock, a slot is taken and given back under one.
constexpr std::uint32_t kChunkBits = 12;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
constexpr std::uint32_t kMaxChunks = 1u << 14;  // 64 M objects alive at once

struct SlotTable {
    std::atomic<std::atomic<std::uint32_t>*> chunks[kMaxChunks] = {};
    std::uint32_t used = 1;  // slot 0 is never handed out
    std::vector<std::uint32_t> free;
    std::mutex mutex;

    ~SlotTable() {
        for (auto& c : chunks) delete[] c.load();
    }
    std::atomic<std::uint32_t>& At(std::uint32_t slot) {
        return chunks[slot >> kChunkBits].load(std::memory_order_acquire)[slot & (kChunkSize - 1)];
    }
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

std::uint32_t takeSlot(std::uint32_t& generation) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    std::uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        if (t.used >> kChunkBits >= kMaxChunks) throw std::length_error("too many engine objects alive at once");
        slot = t.used++;
        auto& chunk = t.chunks[slot >> kChunkBits];
        if (!chunk.load(std::memory_order_relaxed)) chunk.store(new std::atomic<std::uint32_t>[kChunkSize](), std::memory_order_release);
    }
    generation = t.At(slot).fetch_add(1, std::memory_order_relaxed) + 1;
    return slot;
}

}  // namespace

Object::Object() : slot_(takeSlot(generation_)) {}
Object::Object(const Object&) : slot_(takeSlot(generation_)) {}

Object::~Object() {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.At(slot_).fetch_add(1, std::memory_order_relaxed);
    t.free.push_back(slot_);
}

std::uint32_t Object::CurrentGeneration(std::uint32_t slot) { return table().At(slot).load(std::memory_order_relaxed); }

}  // namespace fs
