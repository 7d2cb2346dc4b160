/*
 * Exercises the growing and fixed arrays, the linked list and the object pool at their edges. The
 * array tests route the log into a string, so that a bad index can be checked twice: by the
 * message it reports and by the shared dummy element it returns. The list tests walk the nodes in
 * both directions after each kind of change and count who deletes the elements. The pool tests
 * rely on pools being static per type, so they clear them to leave no objects to later tests.
 */
#include "base/ArrayHeap.h"
#include "base/ArrayStack.h"
#include "base/DynArray.h"
#include "base/List.h"
#include "base/Log.h"
#include "base/MemoryFactory.h"
#include "base/String.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Global because the log takes a plain function, which cannot carry a pointer to the fixture.
std::string g_logged;
void captureLog(const char* text) { g_logged += text; }

// Opens a throw-away log and collects what the containers report.
class ContainerLogTest : public ::testing::Test {
protected:
    const char* path = "containers_test_log.txt";
    // The hook is set before the log opens, and the text is cleared again afterwards so that
    // anything written on opening does not count as a container's message.
    void SetUp() override {
        g_logged.clear();
        Log::useDebugOutput(captureLog);
        ASSERT_NE(Log::open(path), -1);
        g_logged.clear();
    }
    // The log is closed before its file is removed, since Windows does not delete a file that is
    // open in the usual way.
    void TearDown() override {
        Log::close();
        Log::useDebugOutput(nullptr);
        std::remove(path);
    }
    // Returns the messages since the last call and forgets them, so a check is not disturbed by
    // earlier ones.
    std::string taken() {
        std::string text = g_logged;
        g_logged.clear();
        return text;
    }
};

}  // namespace

TEST_F(ContainerLogTest, DynArrayGrowsInBlocksAndAnswersMisuseWithTheDummy) {
    DynArray<int> numbers(32);
    EXPECT_EQ(numbers.getSize(), 0);
    // Storage grows in whole blocks: 100 / 32 + 1 = 4 blocks, or 128 elements. Index 127 still
    // fits, so the write to it below changes nothing in size.
    numbers[100] = 7;
    EXPECT_EQ(numbers.getSize(), 128);
    EXPECT_EQ(numbers[100], 7);
    numbers[127] = 8;
    EXPECT_EQ(numbers.getSize(), 128);
    EXPECT_EQ(taken(), "");

    numbers[-1] = 5;
    EXPECT_EQ(taken(), "Error in DynArray<DATA>::operator[](): the access-position (-1) is negative\n");
    EXPECT_EQ(numbers[-2], 5);  // one dummy per type keeps what was written into it
    EXPECT_EQ(&numbers[-3], &DynArray<int>::dummy());
    taken();

    DynArray<int> reserved(32);
    // The argument counts as an index that must become valid, not as a size: 32 / 32 + 1 = 2
    // blocks. A smaller request does not shrink the array.
    reserved.reserve(32);
    EXPECT_EQ(reserved.getSize(), 64);
    reserved.reserve(10);
    EXPECT_EQ(reserved.getSize(), 64);
    EXPECT_EQ(reserved.blocksFor(63), 2);
    EXPECT_EQ(reserved.blocksFor(64), 3);
    // adjust() takes a number of blocks and, unlike reserve(), can make the array smaller.
    reserved.adjust(1);
    EXPECT_EQ(reserved.getSize(), 32);
    reserved.freeData();
    EXPECT_EQ(reserved.getSize(), 0);
    EXPECT_EQ(reserved.getData(), nullptr);

    // Storage that cannot be had (the element count would not fit an int32) keeps the old elements.
    DynArray<int> grown(32);
    grown[5] = 9;
    // Needs 2147483647 / 32 + 1 = 67108864 blocks, which is 2^31 elements, one more than an int32
    // can hold.
    grown[INT_MAX] = 1;
    EXPECT_EQ(grown.getSize(), 32);
    EXPECT_EQ(grown[5], 9);
    EXPECT_EQ(taken(), "Error in DynArray<DATA>::adjust(): the allocated array pointer is NULL\n");
}

TEST_F(ContainerLogTest, FixedArraysReportTheirRanges) {
    ArrayHeap<int> heap(3);
    EXPECT_EQ(heap.getSize(), 3);
    heap[2] = 4;
    EXPECT_EQ(heap.getData()[2], 4);
    EXPECT_EQ(taken(), "");
    heap[3] = 1;
    EXPECT_EQ(taken(), "Error in ArrayHeap<DATA>::operator[](): 3 is not in the range of 0-3.\n");
    EXPECT_EQ(&heap[-1], &ArrayHeap<int>::dummy());
    EXPECT_EQ(taken(), "Error in ArrayHeap<DATA>::operator[](): -1 is not in the range of 0-3.\n");

    // Size 0 allocates nothing, so any index leads to the dummy. What is written through index 0
    // is therefore read back through index 5.
    ArrayHeap<String> none(0);
    EXPECT_EQ(none.getData(), nullptr);
    EXPECT_EQ(none.getSize(), 0);
    none[0] = "kept";
    EXPECT_EQ(taken(), "Error in ArrayHeap<DATA>::operator[](): this array is not valid.\n");
    EXPECT_EQ(none[5], String("kept"));
    taken();

    ArrayStack<short, 6> stack;
    EXPECT_EQ(stack.getSize(), 6);
    stack[5] = 2;
    EXPECT_EQ(stack.getData()[5], 2);
    EXPECT_EQ(taken(), "");
    stack[6] = 1;
    EXPECT_EQ(taken(), "Error in ArrayStack<DATA>::operator[](): 6 is not in the range of 0-5.\n");
    // The extra parentheses keep the comma of the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ(&stack[-1], (&ArrayStack<short, 6>::dummy()));
    EXPECT_EQ(taken(), "Error in ArrayStack<DATA>::operator[](): -1 is not in the range of 0-5.\n");
}

TEST(DynArrayTest, StringsSurviveGrowth) {
    DynArray<String> texts(4);
    // With blocks of 4 the array grows again at indexes 4 and 8, so the first texts have to
    // survive two moves to new storage.
    for (int i = 0; i < 10; ++i) texts[i] = String(("text number " + std::to_string(i)).c_str());
    EXPECT_EQ(texts.getSize(), 12);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(std::string(texts[i].c_str()), "text number " + std::to_string(i));
    EXPECT_TRUE(texts[11].isEmpty());
}

TEST(DynArrayTest, ListsInsideElementsKeepTheirNodeOwnersAcrossGrowth) {
    struct Holder {
        List<int*> list;
        int id = 0;
    };
    DynArray<Holder> holders(2);
    for (int i = 0; i < 7; ++i) {
        holders[i].id = i;
        // List i gets i + 1 elements, while the array grows at i = 2, 4 and 6 with filled lists in
        // it. The nodes point back to their list, so a list that moves must correct its nodes, or
        // removing through a node would reach freed memory.
        for (int k = 0; k <= i; ++k) holders[i].list.pushBack(new int(k));
    }
    ASSERT_EQ(holders.getSize(), 8);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        List<int*>& list = holders[i].list;
        EXPECT_EQ(holders[i].id, i);
        ASSERT_EQ(list.getCount(), i + 1);
        for (List<int*>::Node* node = list.first(); node; node = node->next) EXPECT_EQ(node->owner, &list);
        EXPECT_EQ(list.first()->remove(true), nullptr);  // reaches the moved list, not the freed one
        EXPECT_EQ(list.getCount(), i);
    }
}

TEST(ListTest, UnlinkingKeepsTheChainIntact) {
    // Removes node `which` of a list of `count` nodes and checks what is left, in both directions.
    struct Case {
        int count;
        int which;
        std::vector<int> left;
    };
    const Case cases[] = {
        {1, 0, {}}, {3, 0, {1, 2}}, {3, 1, {0, 2}}, {3, 2, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " nodes, remove " + std::to_string(c.which));
        List<int*> list;
        std::vector<List<int*>::Node*> nodes;
        for (int i = 0; i < c.count; ++i) nodes.push_back(list.pushBack(new int(i)));
        // With false the element is handed back undeleted and the caller owns it.
        int* element = nodes[c.which]->remove(false);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(*element, c.which);
        delete element;

        EXPECT_EQ(list.getCount(), static_cast<int>(c.left.size()));
        std::vector<int> forward;
        // Ends as the tail, or stays null for an empty list; the backward walk and the check of
        // the added node both start from it.
        List<int*>::Node* last = nullptr;
        for (List<int*>::Node* node = list.first(); node; node = node->next) {
            EXPECT_EQ(node->prev, last);
            forward.push_back(*node->element);
            last = node;
        }
        EXPECT_EQ(forward, c.left);
        std::vector<int> backward;
        for (List<int*>::Node* node = last; node; node = node->prev) backward.insert(backward.begin(), *node->element);
        EXPECT_EQ(backward, c.left);
        if (c.left.empty()) {
            EXPECT_EQ(list.first(), nullptr);
        }
        // The tail is still right: a new node follows the last one.
        List<int*>::Node* added = list.pushBack(nullptr);
        EXPECT_EQ(added->prev, last);
    }
}

TEST(ListTest, PushFrontAndInsertAfterKeepBothDirections) {
    List<int*> list;
    // The calls build 2, then 0 2, then 0 1 2, then 0 1 2 3. The final pushBack() lands behind the
    // 3 only if insertAfter() moved the tail.
    List<int*>::Node* two = list.pushFront(new int(2));
    list.pushFront(new int(0));
    list.insertAfter(list.first(), new int(1));
    list.insertAfter(two, new int(3));  // after the tail: becomes the tail
    list.pushBack(new int(4));
    std::vector<int> forward, backward;
    List<int*>::Node* last = nullptr;
    for (List<int*>::Node* node = list.first(); node; node = node->next) {
        EXPECT_EQ(node->prev, last);
        EXPECT_EQ(node->owner, &list);
        forward.push_back(*node->element);
        last = node;
    }
    for (List<int*>::Node* node = last; node; node = node->prev) backward.insert(backward.begin(), *node->element);
    EXPECT_EQ(forward, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(backward, forward);
    EXPECT_EQ(list.getCount(), 5);
}

TEST(ListTest, RemoveClearAndMove) {
    // Counts destructions, which shows whether the list or the caller deleted an element, and that
    // it happened once.
    struct Counted {
        explicit Counted(int* deaths) : deaths(deaths) {}
        ~Counted() { ++*deaths; }
        int* deaths;
    };
    int deaths = 0;
    {
        List<Counted*> list;
        List<Counted*>::Node* kept = list.pushBack(new Counted(&deaths));
        List<Counted*>::Node* dropped = list.pushBack(new Counted(&deaths));
        // A node may hold a null element: it counts as a node, and deleting it adds no death.
        list.pushBack(nullptr);
        list.pushBack(new Counted(&deaths));
        Counted* element = list.removeNode(kept, false);
        EXPECT_EQ(deaths, 0);
        delete element;
        EXPECT_EQ(list.removeNode(dropped, true), nullptr);
        EXPECT_EQ(deaths, 2);

        // Moving takes the nodes over and leaves the source empty. Two are left: the null one and
        // the last element.
        List<Counted*> moved(std::move(list));
        EXPECT_EQ(list.getCount(), 0);
        EXPECT_EQ(list.first(), nullptr);
        EXPECT_EQ(moved.getCount(), 2);
        EXPECT_EQ(moved.first()->owner, &moved);

        List<Counted*> other;
        other.pushBack(new Counted(&deaths));
        other = std::move(moved);  // the old content of `other` is deleted
        EXPECT_EQ(deaths, 3);
        // Looks at the second node because the owner has to be corrected along the whole chain,
        // not just at its head.
        EXPECT_EQ(other.first()->next->owner, &other);

        // clear(false) drops the nodes but not their elements, so the pointers are saved first or
        // they would leak.
        std::vector<Counted*> elements;
        for (List<Counted*>::Node* node = other.first(); node; node = node->next) elements.push_back(node->element);
        other.clear(false);
        EXPECT_EQ(other.getCount(), 0);
        EXPECT_EQ(other.first(), nullptr);
        EXPECT_EQ(deaths, 3);
        for (Counted* counted : elements) delete counted;
        EXPECT_EQ(deaths, 4);
        other.pushBack(new Counted(&deaths));
    }
    EXPECT_EQ(deaths, 5);  // the destructor deletes the elements
    // A node without a list has nothing to be unlinked from; remove() must cope with the null
    // owner.
    List<int*>::Node orphan{nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(orphan.remove(true), nullptr);
}

namespace {
struct Pooled : MemoryFactory<Pooled> {
    int value = 0;
};
// Gives itself back from its own destructor, which also runs while the pool is being cleared.
struct SelfReleasing : MemoryFactory<SelfReleasing> {
    ~SelfReleasing() { release(this); }
};
struct Shared : MemoryFactory<Shared> {
    std::atomic<int> users{0};
};
}  // namespace

TEST(MemoryFactoryTest, ReusesObjectsFromBlocksOf16) {
    Pooled::clear();
    std::set<Pooled*> distinct;
    // 16 objects fill the first block and the 17th needs a second one.
    for (int i = 0; i < 17; ++i) distinct.insert(Pooled::create());
    EXPECT_EQ(distinct.size(), 17u);
    EXPECT_EQ(Pooled::getBlockCount(), 2);

    Pooled* given = *distinct.begin();
    given->value = 42;
    Pooled::release(given);
    EXPECT_EQ(Pooled::getFreeCount(), 1);
    Pooled* again = Pooled::create();
    // A released object is handed out again before an unused one from a block, with its old
    // contents. Users must reset it themselves.
    EXPECT_EQ(again, given);
    EXPECT_EQ(again->value, 42);  // not constructed again
    EXPECT_EQ(Pooled::getFreeCount(), 0);

    // Giving an object back twice must not hand it to two users later.
    Pooled::release(again);
    Pooled::release(again);
    EXPECT_EQ(Pooled::getFreeCount(), 1);
    Pooled* first = Pooled::create();
    Pooled* second = Pooled::create();
    EXPECT_EQ(first, again);
    EXPECT_NE(second, first);
    // The second object is a new one from the second block. Had the double release been recorded
    // twice, it would be the same as the first.
    EXPECT_EQ(distinct.count(second), 0u);
    Pooled::release(nullptr);
    EXPECT_EQ(Pooled::getFreeCount(), 0);

    Pooled::clear();
    EXPECT_EQ(Pooled::getBlockCount(), 0);
    EXPECT_EQ(Pooled::getFreeCount(), 0);
    EXPECT_EQ(Pooled::create()->value, 0);
    EXPECT_EQ(Pooled::getBlockCount(), 1);
    Pooled::clear();
}

TEST(MemoryFactoryTest, ReleaseDuringClearIsIgnored) {
    for (int i = 0; i < 20; ++i) SelfReleasing::create();
    SelfReleasing::release(SelfReleasing::create());
    EXPECT_EQ(SelfReleasing::getFreeCount(), 1);
    // Were these releases recorded, the free list would keep pointers into blocks that are being
    // deleted.
    SelfReleasing::clear();  // every destructor gives its object back
    EXPECT_EQ(SelfReleasing::getFreeCount(), 0);
    EXPECT_EQ(SelfReleasing::getBlockCount(), 0);
}

TEST(MemoryFactoryTest, TwoThreadsNeverShareAnObject) {
    // Has to come before the second thread starts, so that both use the pool with its lock.
    Shared::enableLocking();
    std::atomic<int> collisions{0};
    auto work = [&collisions] {
        for (int i = 0; i < 20000; ++i) {
            Shared* a = Shared::create();
            Shared* b = Shared::create();
            // fetch_add() returns the count before the addition; anything but 0 means the other
            // thread holds this object too. The counts go down again before the release, because
            // afterwards the object may already belong to someone else.
            if (a->users.fetch_add(1) != 0) ++collisions;
            if (b->users.fetch_add(1) != 0) ++collisions;
            a->users.fetch_sub(1);
            b->users.fetch_sub(1);
            Shared::release(b);
            Shared::release(a);
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(collisions.load(), 0);
    // At most four objects were ever out at once, and all of them are back.
    EXPECT_EQ(Shared::getBlockCount(), 1);
    // Two if the threads never overlapped, since the second then reuses the first one's objects,
    // and up to four if both held their pairs at once.
    EXPECT_GE(Shared::getFreeCount(), 2);
    EXPECT_LE(Shared::getFreeCount(), 4);
    Shared::clear();
}
