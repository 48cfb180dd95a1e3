/*
 * Checks a memory pool whose Free is told the block's size again. One test has several threads
 * fill, verify and return blocks at random; the other checks the alignment of single blocks.
 */
#include "platform/base/block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace fs {
namespace {

struct Block {
    unsigned char* at;
    std::size_t size;
    unsigned char mark;
};

bool Intact(const Block& b) {
    return std::all_of(b.at, b.at + b.size, [&](unsigned char c) { return c == b.mark; });
}

// Threads take and give back blocks of every size class and beyond it, each filled with its
// own mark: a block handed out twice, or two overlapping, shows as a mark overwritten.
TEST(ThreadsBlockPool, BlocksOfEverySizeNeverOverlapWhileThreadsTakeAndGiveThemBack) {
    constexpr int kThreads = 4, kRounds = 3000;
    std::vector<std::thread> threads;
    // One counter per thread, so the threads share none; they are compared only after the join.
    std::vector<int> broken(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &broken] {
            // A fixed seed for each thread repeats its choice of sizes and marks from run to run,
            // though not how the threads interleave.
            std::mt19937 rng(static_cast<unsigned>(t) + 1);
            std::vector<Block> held;
            for (int round = 0; round < kRounds; ++round) {
                // Below 64 held blocks about two rounds in three allocate; at 64 a block must go
                // back first.
                if (held.size() < 64 && rng() % 3 != 0) {
                    // Gives 1 to kLargest + 64, so zero is never asked for and some blocks exceed
                    // the largest class.
                    const std::size_t size = 1 + rng() % (BlockPool::kLargest + 64);
                    auto* at = static_cast<unsigned char*>(BlockPool::Allocate(size));
                    const auto mark = static_cast<unsigned char>(rng());
                    std::memset(at, mark, size);
                    held.push_back({at, size, mark});
                } else if (!held.empty()) {
                    const std::size_t i = rng() % held.size();
                    broken[t] += !Intact(held[i]);
                    BlockPool::Free(held[i].at, held[i].size);
                    held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            // Blocks still held after the last round are checked and returned too.
            for (const Block& b : held) {
                broken[t] += !Intact(b);
                BlockPool::Free(b.at, b.size);
            }
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(broken[t], 0) << "thread " << t;
}

TEST(BlockPool, BlocksAreAlignedForAnyObjectThatFitsThem) {
    for (std::size_t size : {1u, 8u, 16u, 17u, 48u, 64u, 100u, 256u, 300u}) {
        void* p = BlockPool::Allocate(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
        BlockPool::Free(p, size);
    }
}

}  // namespace
}  // namespace fs
