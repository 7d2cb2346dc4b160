// Giving blocks back to a buffer record: the four merge cases, and the release of records.
#include "scenery/BufferPair.h"
#include "scenery/BufferPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Block = BufferPool::Block;

// A chain of blocks with the given sizes and used flags, laid out from offset 0.
std::vector<Block*> makeChain(BufferPair& record, const std::vector<std::pair<int, int>>& blocks) {
    std::vector<Block*> chain;
    int offset = 0;
    for (const auto& b : blocks) {
        // Each block starts where the one before it ended: sizes 10, 20, 30 give offsets 0, 10,
        // 30. The last field points back to the record, which lets a block find its chain without
        // being told.
        Block* block = new Block{offset, b.first, b.second, chain.empty() ? nullptr : chain.back(), nullptr, &record};
        if (!chain.empty()) chain.back()->next = block;
        chain.push_back(block);
        offset += b.first;
    }
    // From here the blocks are reached through the record. The returned pointers are just handles
    // for picking a block to free, and a merge can leave some of them stale.
    record.firstBlock = chain.empty() ? nullptr : chain.front();
    return chain;
}

struct Layout {
    int offset, size, used;
};

// The chain as {offset, size, used}, checking its links both ways.
std::vector<Layout> layoutOf(const BufferPair& record) {
    std::vector<Layout> out;
    const Block* prev = nullptr;
    // Carrying prev along compares each back link with the block actually walked from, so a merge
    // that mended next but forgot prev fails here.
    for (const Block* b = record.firstBlock; b; prev = b, b = b->next) {
        EXPECT_EQ(b->prev, prev);
        out.push_back({b->offset, b->size, b->used});
    }
    return out;
}

}  // namespace

// Each row builds a chain, frees one block and compares what is left. With sizes 10, 20, 30, 40
// and flags 0, 1, 0, 1, freeing the 20 joins three ranges into {0, 60, 0} and leaves {60, 40, 1}
// untouched.
TEST(BufferPoolTest, MergeTable) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> chain;  // {size, used}
        int freed;
        std::vector<Layout> expected;
    } cases[] = {
        {"neither neighbour free: only marked", {{10, 1}, {20, 1}, {30, 1}}, 1, {{0, 10, 1}, {10, 20, 0}, {30, 30, 1}}},
        {"next free: it takes the range", {{10, 1}, {20, 1}, {30, 0}}, 1, {{0, 10, 1}, {10, 50, 0}}},
        {"first block with free next: next becomes first", {{10, 1}, {20, 0}, {30, 1}}, 0, {{0, 30, 0}, {30, 30, 1}}},
        {"previous free: it grows", {{10, 0}, {20, 1}, {30, 1}}, 1, {{0, 30, 0}, {30, 30, 1}}},
        {"last block with free previous", {{10, 1}, {20, 0}, {30, 1}}, 2, {{0, 10, 1}, {10, 50, 0}}},
        {"both free: one block over all three", {{10, 0}, {20, 1}, {30, 0}, {40, 1}}, 1, {{0, 60, 0}, {60, 40, 1}}},
        {"both free at the chain's end", {{10, 0}, {20, 1}, {30, 0}}, 1, {{0, 60, 0}}},
        {"only block", {{10, 1}}, 0, {{0, 10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BufferPair record;
        std::vector<Block*> chain = makeChain(record, c.chain);
        BufferPool::free(chain[c.freed], &record);
        const std::vector<Layout> got = layoutOf(record);
        // Stops the test on a wrong block count, since the loop below would otherwise index past
        // the end of expected.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].offset, c.expected[i].offset) << "block " << i;
            EXPECT_EQ(got[i].size, c.expected[i].size) << "block " << i;
            EXPECT_EQ(got[i].used, c.expected[i].used) << "block " << i;
        }
    }
}

TEST(BufferPoolTest, FreedBlockStaysUntilMergedAndRecordFromBlock) {
    BufferPair record;
    std::vector<Block*> chain = makeChain(record, {{8, 1}, {8, 1}, {8, 1}});
    // With a null record, free has to reach the chain through the block's own record pointer,
    // which makeChain filled in.
    BufferPool::free(chain[0], nullptr);
    BufferPool::free(chain[0], nullptr);  // already free: left as it is
    BufferPool::free(chain[2], nullptr);
    // The middle block between two free ones: the record's whole range in one free block.
    BufferPool::free(chain[1], nullptr);
    const std::vector<Layout> got = layoutOf(record);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].offset, 0);
    EXPECT_EQ(got[0].size, 24);
    EXPECT_EQ(got[0].used, 0);
    // A null block is accepted even with a real record; the call just has to return.
    BufferPool::free(nullptr, &record);
}

TEST(BufferPoolTest, RecordsReleaseTheirChainsAndListsEmpty) {
    BufferPairList list;
    for (int i = 0; i < 3; ++i) makeChain(*list.add(), {{4, 1}, {4, 0}, {4, 1}});
    EXPECT_EQ(list.getCount(), 3);
    list.clear();
    EXPECT_EQ(list.getCount(), 0);
    // Clearing a list that is already empty must be harmless.
    list.clear();
    BufferPair* record = list.add();
    makeChain(*record, {{4, 1}});
    record->release();
    EXPECT_EQ(record->firstBlock, nullptr);
    // The first release left firstBlock null, so this one finds no chain to walk.
    record->release();
}
