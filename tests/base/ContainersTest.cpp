#include "base/ArrayHeap.h"
#include "base/ArrayStack.h"
#include "base/DynArray.h"
#include "base/List.h"
#include "base/MemoryFactory.h"
#include "base/String.h"

#include <gtest/gtest.h>

namespace {
struct Item : MemoryFactory<Item> {
    int value = 0;
};
}  // namespace

TEST(ContainersSmoke, Instantiate) {
    DynArray<String> texts(4);
    texts[9] = "x";
    EXPECT_EQ(texts.getSize(), 12);
    ArrayHeap<int> heap(3);
    heap[1] = 2;
    ArrayStack<short, 6> stack;
    stack[5] = 1;
    List<int*> list;
    list.pushBack(new int(3))->remove(true);
    Item* item = Item::create();
    Item::release(item);
    Item::clear();
}
