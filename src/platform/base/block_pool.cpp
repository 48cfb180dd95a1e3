#include "platform/base/block_pool.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FS_BLOCK_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define FS_BLOCK_POOL_OFF 1
#endif
#endif

namespace fs {

#ifdef FS_BLOCK_POOL_OFF

void* BlockPool::Allocate(std::size_t size) { return ::operator new(size); }

// Unsized: compilers without sized deallocation (clang before 19) declare no sized form.
void BlockPool::Free(void* block, std::size_t /*size*/) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t kGrain = 16;  // blocks are multiples of this, aligned to it
constexpr std::size_t kClasses = BlockPool::kLargest / kGrain;
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
constexpr std::align_val_t kChunkAlign{64};  // a 64-byte block sits on one cache line

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    std::mutex mutex;
    FreeBlock* free = nullptr;
    char* next = nullptr;  // the unused rest of the newest chunk
    char* end = nullptr;
};

struct Pools {
    std::array<SizeClass, kClasses> classes;
};

// Never destroyed: objects of static lifetime may give their blocks back after main returns.
Pools& ThePools() {
    static Pools* const pools = new Pools;
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t index = ClassOf(size), bytes = (index + 1) * kGrain;
    SizeClass& c = ThePools().classes[index];
    const std::lock_guard lock(c.mutex);
    if (FreeBlock* block = c.free) {
        c.free = block->next;
        return block;
    }
    if (c.next == nullptr || static_cast<std::size_t>(c.end - c.next) < bytes) {
        c.next = static_cast<char*>(::operator new(kChunkBytes, kChunkAlign));
        c.end = c.next + kChunkBytes;
    }
    void* block = c.next;
    c.next += bytes;
    return block;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = ThePools().classes[ClassOf(size)];
    const std::lock_guard lock(c.mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = c.free;
    c.free = freed;
}

#endif

}  // namespace fs
