#pragma once
// Storage for many small objects of one kind that are walked in the order they were made:
// blocks of one size class come from chunks of their own, one after another, so objects made
// together are neighbours in memory and a loop over them reads ahead the way the hardware
// prefetches. Blocks freed are reused, newest first; chunks are kept for the run.
//
// A class takes its storage from here by declaring
//   static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
//   static void operator delete(void* p, std::size_t size) { BlockPool::Free(p, size); }
// Any thread; sizes above kLargest go to the global heap. Built with a sanitizer, every block
// comes from the global heap, so that its checks see each object on its own.

#include <cstddef>

namespace fs {

class BlockPool {
public:
    static constexpr std::size_t kLargest = 256;

    static void* Allocate(std::size_t size);
    /// `size` as given to Allocate.
    static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace fs
