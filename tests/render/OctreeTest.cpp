/*
 * Checks an octree whose nodes cover cubes of whole cells and whose elements keep pointers to
 * their node and list entry. An insert starts at a given node, grows the root if the cells lie
 * outside it, otherwise descends while one child can hold them, and sets both pointers. Removing
 * an element prunes nodes left empty, up to the root itself. Growth and removal can replace the
 * root or set it to null, so the tests read it again after each step.
 */
#include "render/Octree.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Insert fills both pointers through the addresses it is given; they let an element be moved or
// removed without searching the tree.
struct Item {
    Octree<Item>::Node* node = nullptr;
    Octree<Item>::ListNode* listNode = nullptr;
};

using Tree = Octree<Item>;
using Node = Tree::Node;

constexpr float kCell = 128.0f;

struct OctreeFixture : ::testing::Test {
    Node* root = new Node;
    // root may be null here, after a test has removed its last element; deleting null does
    // nothing.
    ~OctreeFixture() override { delete root; }

    // Inserts the item or moves it, starting from its current node if it has one. The old node and
    // entry are saved first because insert overwrites them. The old entry is removed after the
    // insert, as the search starts at the old node, and before pruning, which takes away empty
    // nodes. If the node is unchanged, the entry is kept.
    Node* place(Item& item, intvec3d lo, intvec3d hi) {
        Node* start = item.node ? item.node : root;
        Node* old = item.node;
        Tree::ListNode* oldEntry = item.listNode;
        Node* at = Tree::insert(start, lo, hi, root, &item, kCell, &item.node, &item.listNode);
        if (old && old != at) {
            old->elements.removeNode(oldEntry, false);
            Tree::prune(old, root);
        }
        return at;
    }
    static void expectCells(const Node* n, intvec3d lo, intvec3d hi) {
        EXPECT_EQ(n->cellMin.x, lo.x);
        EXPECT_EQ(n->cellMin.y, lo.y);
        EXPECT_EQ(n->cellMin.z, lo.z);
        EXPECT_EQ(n->cellMax.x, hi.x);
        EXPECT_EQ(n->cellMax.y, hi.y);
        EXPECT_EQ(n->cellMax.z, hi.z);
    }
    static int depth(const Node* n) {
        int d = 0;
        for (; n->parent; n = n->parent) ++d;
        return d;
    }
};

}  // namespace

TEST(OctreeCellsTest, CellOfCoordinate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Cells are rounded down, not toward zero: -0.5 is in cell -1, and so is -128 exactly, while
    // -128.5 is in -2. NaN maps to 0 and infinities to the limit, since converting them straight
    // to an integer is undefined.
    struct {
        float c;
        int32_t cell;
    } rows[] = {
        {0.0f, 0},       {127.5f, 0},     {128.0f, 1},  {-0.5f, -1},
        {-128.0f, -1},   {-128.5f, -2},   {-256.0f, -2}, {-256.5f, -3},
        {nan, 0},        {1e30f, OctreeCells::kLimit},    {-inf, -OctreeCells::kLimit},
        {inf, OctreeCells::kLimit},
    };
    for (const auto& row : rows) EXPECT_EQ(OctreeCells::cellOf(row.c, kCell), row.cell) << row.c;
}

TEST_F(OctreeFixture, EmptyRootTakesTheCubeOfTheFirstElement) {
    Item item;
    Node* at = place(item, {0, 0, 0}, {2, 1, 1});
    ASSERT_EQ(at, root);
    // The widest side, 3 cells in x, sets the edge, and y and z are widened to match: 3 x 128 =
    // 384.
    EXPECT_EQ(root->edge, 3);
    expectCells(root, {0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(root->box.min.x, 0.0f);
    EXPECT_EQ(root->box.max.z, 384.0f);
    EXPECT_EQ(item.node, root);
    EXPECT_EQ(root->elements.getCount(), 1);
}

TEST_F(OctreeFixture, RootGrowsTowardAnElementOutsideAndTheElementDescends) {
    Item first, second;
    place(first, {0, 0, 0}, {3, 3, 3});
    Node* oldRoot = root;
    ASSERT_EQ(oldRoot->edge, 4);

    Node* at = place(second, {-1, 0, 0}, {-1, 0, 0});
    ASSERT_NE(root, oldRoot);
    // The edge doubles from 4 to 8. x grows downward to reach cell -1, while y and z, already
    // containing the element, grow upward.
    expectCells(root, {-4, 0, 0}, {3, 7, 7});
    EXPECT_EQ(root->edge, 8);
    EXPECT_EQ(root->children[1], oldRoot);  // the old root lies in the upper x half
    EXPECT_EQ(oldRoot->parent, root);
    // The parent's entry for this child, so it must be updated when a new root is put on top.
    EXPECT_EQ(oldRoot->parentSlot, &root->children[1]);

    Node* octant0 = root->children[0];
    ASSERT_NE(octant0, nullptr);
    expectCells(octant0, {-4, 0, 0}, {-1, 3, 3});
    expectCells(at, {-1, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(at->edge, 1);
    // Edges run 8, 4, 2, 1, three steps below the root.
    EXPECT_EQ(depth(at), 3);
    EXPECT_EQ(at->box.min.x, -128.0f);
    EXPECT_EQ(at->box.max.x, 0.0f);
}

TEST_F(OctreeFixture, ElementsStraddlingAMiddleStayAndOthersDescend) {
    Item whole, straddling, lower, upper;
    place(whole, {0, 0, 0}, {3, 3, 3});
    // The lower half is cells 0 to 1 and the upper 2 to 3, so a range of 1 to 2 fits no child.
    EXPECT_EQ(place(straddling, {1, 0, 0}, {2, 0, 0}), root);  // mid = 1 for 0..3
    Node* low = place(lower, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(low, root->children[0]);
    Node* up = place(upper, {3, 2, 2}, {3, 2, 2});
    // Slot 7 is the upper half on all three axes; the single cell then goes one level deeper,
    // below that child.
    EXPECT_EQ(up->parent, root->children[7]);
    EXPECT_EQ(root->elements.getCount(), 2);
}

TEST_F(OctreeFixture, MovingAndRemovingPrunesEmptyNodesUpToTheRoot) {
    Item anchor, mover;
    // Fills the whole root, so the root keeps an element and survives while the mover's branches
    // come and go.
    place(anchor, {0, 0, 0}, {7, 7, 7});
    Node* deep = place(mover, {0, 0, 0}, {0, 0, 0});
    ASSERT_EQ(depth(deep), 3);

    // Same cells again: nothing changes.
    Tree::ListNode* entry = mover.listNode;
    EXPECT_EQ(place(mover, {0, 0, 0}, {0, 0, 0}), deep);
    EXPECT_EQ(mover.listNode, entry);

    // Into the far corner: the old branch goes, the new one is made.
    Node* far = place(mover, {7, 7, 7}, {7, 7, 7});
    EXPECT_EQ(depth(far), 3);
    // The emptied chain is pruned up to the root's own slot, not just its last node.
    EXPECT_EQ(root->children[0], nullptr);
    ASSERT_NE(root->children[7], nullptr);

    Tree::remove(mover.node, mover.listNode, root);
    EXPECT_EQ(mover.node, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->hasChildren());

    Tree::remove(anchor.node, anchor.listNode, root);
    EXPECT_EQ(root, nullptr);
}

TEST_F(OctreeFixture, NonFiniteAndHugeBoxesEndInBoundedCells) {
    Item near, huge, wild;
    place(near, {0, 0, 0}, {0, 0, 0});
    BoundingBox blowUp;
    // The y range shows both rules at once: NaN gives cell 0 and 3e38 the upper limit, so lo stays
    // below hi.
    blowUp.min.set(-1e30f, std::numeric_limits<float>::quiet_NaN(), 5.0f);
    blowUp.max.set(std::numeric_limits<float>::infinity(), 3e38f, 7.0f);
    EXPECT_FALSE(OctreeCells::isFinite(blowUp));
    intvec3d lo, hi;
    OctreeCells::cellBox(blowUp, kCell, lo, hi);
    EXPECT_EQ(lo.x, -OctreeCells::kLimit);
    EXPECT_EQ(lo.y, 0);
    EXPECT_EQ(hi.y, OctreeCells::kLimit);

    Node* at = place(huge, lo, hi);
    EXPECT_LE(at->cellMin.x, -OctreeCells::kLimit);
    EXPECT_GE(at->cellMax.x, OctreeCells::kLimit);
    // Cells beyond the limit (a caller that did not go through cellOf) are clamped too.
    place(wild, {INT_MIN + 1, INT_MIN + 1, INT_MIN + 1}, {INT_MAX - 1, INT_MAX - 1, INT_MAX - 1});
    // The range from -kLimit to kLimit is 2 x kLimit + 1 cells wide, and a doubling root
    // overshoots it; the check bounds by how much.
    EXPECT_LE(root->edge, 8 * OctreeCells::kLimit);
    EXPECT_LE(root->cellMin.x, -OctreeCells::kLimit);
    // The first element is still reachable below the grown root.
    EXPECT_EQ(near.node->cellMin.x, 0);
    Tree::remove(wild.node, wild.listNode, root);
    Tree::remove(huge.node, huge.listNode, root);
    Tree::remove(near.node, near.listNode, root);
    EXPECT_EQ(root, nullptr);
}
