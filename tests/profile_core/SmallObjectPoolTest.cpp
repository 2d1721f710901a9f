#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "profile/KeyValue.h"
#include "profile/ObjectList.h"
#include "profile/ProfileEntry.h"
#include "profile/SmallObjectPool.h"

namespace qm {
namespace {

struct Block {
    unsigned char* bytes;
    std::size_t size;
    unsigned char fill;
};

void fillBlock(const Block& block) {
    std::memset(block.bytes, block.fill, block.size);
}

bool blockIntact(const Block& block) {
    for (std::size_t i = 0; i < block.size; ++i) {
        if (block.bytes[i] != block.fill) {
            return false;
        }
    }
    return true;
}

// True when the pool hands out blocks itself (not under AddressSanitizer, where it steps aside).
bool poolIsActive() {
    void* probe = allocateSmall(8);
    const bool active = smallPoolReservedBytes() > 0;
    releaseSmall(probe, 8);
    return active;
}

TEST(SmallObjectPool, BlocksOfEverySizeAreAlignedAndKeepTheirBytes) {
    // Sizes around every 8-byte step, and beyond the pooled range.
    std::vector<Block> blocks;
    for (std::size_t size = 1; size <= kMaxPooledSize + 40; ++size) {
        for (int copy = 0; copy < 3; ++copy) {
            auto* bytes = static_cast<unsigned char*>(allocateSmall(size));
            blocks.push_back({bytes, size, static_cast<unsigned char>(blocks.size() * 7 + 1)});
            fillBlock(blocks.back());
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % 8, 0U) << "size " << size;
        }
    }
    // Writing any block would have spoilt an overlapping one.
    for (const Block& block : blocks) {
        EXPECT_TRUE(blockIntact(block)) << "size " << block.size;
    }
    for (const Block& block : blocks) {
        releaseSmall(block.bytes, block.size);
    }
}

TEST(SmallObjectPool, FreedBlockServesTheNextOfItsSize) {
    if (!poolIsActive()) {
        GTEST_SKIP() << "the pool steps aside under AddressSanitizer";
    }
    void* keep = allocateSmall(40);  // keeps the pool from being emptied in between
    void* first = allocateSmall(40);
    releaseSmall(first, 40);
    void* other = allocateSmall(24);
    void* again = allocateSmall(37);  // rounds to the same 40-byte class
    EXPECT_EQ(again, first);
    EXPECT_NE(other, first);
    releaseSmall(again, 37);
    releaseSmall(other, 24);
    releaseSmall(keep, 40);
}

TEST(SmallObjectPool, SlabsGoBackWhenTheLastBlockIsFreed) {
    if (!poolIsActive()) {
        GTEST_SKIP() << "the pool steps aside under AddressSanitizer";
    }
    constexpr std::size_t kCount = 300000;
    constexpr std::size_t kSize = 64;
    std::vector<void*> blocks(kCount);
    for (void*& block : blocks) {
        block = allocateSmall(kSize);
    }
    EXPECT_GE(smallPoolReservedBytes(), kCount * kSize);
    for (void* block : blocks) {
        releaseSmall(block, kSize);
    }
    // One slab stays for the next blocks; it is no larger than one huge page.
    EXPECT_LE(smallPoolReservedBytes(), std::size_t{2} * 1024 * 1024);
    void* after = allocateSmall(kSize);
    EXPECT_NE(after, nullptr);
    releaseSmall(after, kSize);
}

TEST(SmallObjectPool, ThreadsShareThePoolWithoutMixingBlocks) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<int> damaged(kThreads, 0);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &damaged] {
            std::vector<Block> held;
            for (int round = 0; round < kRounds; ++round) {
                const std::size_t size = 1 + static_cast<std::size_t>((round * 13 + t) % 200);
                auto* bytes = static_cast<unsigned char*>(allocateSmall(size));
                held.push_back({bytes, size, static_cast<unsigned char>(t * 50 + round % 50)});
                fillBlock(held.back());
                // Free every third block at once, so that freed blocks are handed out again
                // while other threads work.
                if (round % 3 == 0) {
                    const Block block = held.back();
                    held.pop_back();
                    damaged[t] += blockIntact(block) ? 0 : 1;
                    releaseSmall(block.bytes, block.size);
                }
            }
            for (const Block& block : held) {
                damaged[t] += blockIntact(block) ? 0 : 1;
                releaseSmall(block.bytes, block.size);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(damaged[t], 0) << "thread " << t;
    }
}

TEST(SmallObjectPool, PooledObjectsLiveAndDieAsBefore) {
    // Links, entries and pair texts come from the pool; their behaviour must not change.
    auto* entry = new ProfileEntry("Alarm Delay", "10", "30");
    ObjectList list;
    list.append(entry);
    list.append(new ProfileEntry("Enabled", std::nullopt, std::nullopt));
    entry->setValue("twenty characters ok");
    EXPECT_EQ(entry->value(), std::optional<std::string_view>("twenty characters ok"));
    EXPECT_EQ(entry->key(), "Alarm Delay");
    EXPECT_EQ(entry->defaultText(), std::optional<std::string_view>("30"));
    const KeyValue copy(entry->pair());
    EXPECT_TRUE(copy.isEqual(entry->pair()));
    EXPECT_EQ(list.count(), 2);
    list.clearAndDestroy();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(copy.key(), std::optional<std::string_view>("Alarm Delay"));
    EXPECT_EQ(copy.value(), std::optional<std::string_view>("twenty characters ok"));
}

}  // namespace
}  // namespace qm
