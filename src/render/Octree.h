// A loose octree over integer cells: the mesh groups keep their parts in one (cells of 128 units),
// the shadows theirs (cells of 256). There is no tree object; the owner keeps the root pointer.
// Nodes are made on demand while inserting, the root grows toward elements outside it, and empty
// nodes are pruned upward once an element leaves. Each element lies in exactly one node and keeps
// two back-references: that node and its entry in the node's element list.
#pragma once

#include "base/BoundingBox.h"
#include "base/List.h"
#include "base/intvec3d.h"

#include <cmath>
#include <cstdint>

namespace OctreeCells {
// Cells are clamped to this range so that a runaway position (a physics blow-up) cannot make the
// root double until the integer cell range overflows. 2^20 cells of 128 units reach far beyond
// any place an object can usefully be.
constexpr int32_t kLimit = 1 << 20;

inline int32_t clamp(int32_t c) { return c < -kLimit ? -kLimit : (c > kLimit ? kLimit : c); }

// The cell holding coordinate c: floor(c / cellSize), so that exactly -128 lies in cell -1 like
// every other point of [-128, 0). Not-a-number gives cell 0; huge values end at the limit.
inline int32_t cellOf(float c, float cellSize) {
    float q = c / cellSize;
    if (!(q == q)) return 0;
    if (q <= -static_cast<float>(kLimit)) return -kLimit;
    if (q >= static_cast<float>(kLimit)) return kLimit;
    return static_cast<int32_t>(std::floor(q));
}

inline bool isFinite(const BoundingBox& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
           std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z);
}

// The cell box of a world box.
inline void cellBox(const BoundingBox& box, float cellSize, intvec3d& cellMin, intvec3d& cellMax) {
    cellMin.set(cellOf(box.min.x, cellSize), cellOf(box.min.y, cellSize), cellOf(box.min.z, cellSize));
    cellMax.set(cellOf(box.max.x, cellSize), cellOf(box.max.y, cellSize), cellOf(box.max.z, cellSize));
}
}  // namespace OctreeCells

template <typename T>
class Octree {
public:
    using ElementList = List<T*>;
    using ListNode = typename ElementList::Node;

    struct Node {
        Node* parent = nullptr;
        Node* children[8] = {};
        BoundingBox box;
        intvec3d cellMin;
        intvec3d cellMax;
        int32_t edge = -1;
        ElementList elements;
        uint8_t deleteElements = 0;
        Node** parentSlot = nullptr;

        Node() = default;
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;
        // Deletes the subtree; the elements only when deleteElements is set.
        ~Node() {
            for (Node*& child : children) {
                delete child;
                child = nullptr;
            }
            elements.clear(deleteElements != 0);
        }

        bool hasChildren() const {
            for (Node* child : children)
                if (child) return true;
            return false;
        }

        void setCells(const intvec3d& lo, const intvec3d& hi, float cellSize) {
            cellMin = lo;
            cellMax = hi;
            edge = hi.x - lo.x + 1;
            box.min.set(cellSize * lo.x, cellSize * lo.y, cellSize * lo.z);
            box.max.set(cellSize * (hi.x + 1), cellSize * (hi.y + 1), cellSize * (hi.z + 1));
            box.updateCentre();
        }
    };

    static constexpr int kOutside = -2;
    static constexpr int kStays = -1;

    // Where an element with the cell box lo..hi goes from node: kOutside when it does not lie
    // within the node's cells, kStays when the node cannot be split or the element straddles a
    // middle, else the octant (x bit 1, y bit 2, z bit 4, set for the upper half) with its cells.
    static int childIndex(const Node& node, const intvec3d& lo, const intvec3d& hi, intvec3d& childMin,
                          intvec3d& childMax) {
        if (lo.x < node.cellMin.x || lo.y < node.cellMin.y || lo.z < node.cellMin.z ||
            hi.x > node.cellMax.x || hi.y > node.cellMax.y || hi.z > node.cellMax.z)
            return kOutside;
        if (node.edge == 1) return kStays;
        int index = 0;
        const int32_t* nodeMin[3] = {&node.cellMin.x, &node.cellMin.y, &node.cellMin.z};
        const int32_t* nodeMax[3] = {&node.cellMax.x, &node.cellMax.y, &node.cellMax.z};
        const int32_t* elemMin[3] = {&lo.x, &lo.y, &lo.z};
        const int32_t* elemMax[3] = {&hi.x, &hi.y, &hi.z};
        int32_t* outMin[3] = {&childMin.x, &childMin.y, &childMin.z};
        int32_t* outMax[3] = {&childMax.x, &childMax.y, &childMax.z};
        for (int axis = 0; axis < 3; ++axis) {
            int32_t mid = (*nodeMin[axis] + *nodeMax[axis]) >> 1;
            if (mid < *elemMin[axis]) {
                *outMin[axis] = mid + 1;
                *outMax[axis] = *nodeMax[axis];
                index |= 1 << axis;
            } else if (mid < *elemMax[axis]) {
                return kStays;
            } else {
                *outMin[axis] = *nodeMin[axis];
                *outMax[axis] = mid;
            }
        }
        return index;
    }

    // Places element (cell box lo..hi) starting at start: the root for a new element, its current
    // node for a relocation. The root pointer follows a grown root. With elementNode given, the
    // back-references are updated when the element changes node (the caller then takes it out of
    // its old node and prunes there); without, the element is simply appended. Returns the node.
    static Node* insert(Node* start, intvec3d lo, intvec3d hi, Node*& root, T* element, float cellSize,
                        Node** elementNode, ListNode** elementListNode) {
        lo.set(OctreeCells::clamp(lo.x), OctreeCells::clamp(lo.y), OctreeCells::clamp(lo.z));
        hi.set(OctreeCells::clamp(hi.x), OctreeCells::clamp(hi.y), OctreeCells::clamp(hi.z));
        Node* node = start;
        if (node->edge == -1) {
            int32_t d = hi.x - lo.x;
            if (hi.y - lo.y > d) d = hi.y - lo.y;
            if (hi.z - lo.z > d) d = hi.z - lo.z;
            node->setCells(lo, intvec3d(lo.x + d, lo.y + d, lo.z + d), cellSize);
        } else {
            intvec3d childMin, childMax;
            int index = childIndex(*node, lo, hi, childMin, childMax);
            while (index != kStays) {
                if (index == kOutside) {
                    node = node->parent ? node->parent : grow(node, lo, root, cellSize);
                } else {
                    Node*& slot = node->children[index];
                    if (!slot) {
                        Node* child = new Node;
                        child->parent = node;
                        child->parentSlot = &slot;
                        child->deleteElements = node->deleteElements;
                        child->setCells(childMin, childMax, cellSize);
                        slot = child;
                    }
                    node = slot;
                }
                index = childIndex(*node, lo, hi, childMin, childMax);
            }
        }
        if (!elementNode) {
            node->elements.pushBack(element);
        } else if (*elementNode != node) {
            *elementListNode = node->elements.pushBack(element);
            *elementNode = node;
        }
        return node;
    }

    // Deletes node and then its ancestors for as long as they hold neither elements nor children.
    // The root pointer becomes null when the root goes.
    static void prune(Node* node, Node*& root) {
        while (node && node->elements.getCount() == 0 && !node->hasChildren()) {
            Node* parent = node->parent;
            if (!parent) {
                delete node;
                if (root == node) root = nullptr;
                return;
            }
            *node->parentSlot = nullptr;
            delete node;
            node = parent;
        }
    }

    // Takes an element out of its node and prunes there; the back-references are cleared.
    static void remove(Node*& elementNode, ListNode*& elementListNode, Node*& root) {
        if (!elementNode) return;
        Node* node = elementNode;
        node->elements.removeNode(elementListNode, false);
        elementNode = nullptr;
        elementListNode = nullptr;
        prune(node, root);
    }

private:
    // A new root of twice the edge around the old one, extended on each axis toward the element:
    // downward when the element's min lies below the old root's min, upward otherwise.
    static Node* grow(Node* old, const intvec3d& lo, Node*& root, float cellSize) {
        const int32_t e = old->edge;
        intvec3d newMin = old->cellMin, newMax = old->cellMax;
        int octant = 0;
        if (lo.x < old->cellMin.x) { newMin.x -= e; octant |= 1; } else { newMax.x += e; }
        if (lo.y < old->cellMin.y) { newMin.y -= e; octant |= 2; } else { newMax.y += e; }
        if (lo.z < old->cellMin.z) { newMin.z -= e; octant |= 4; } else { newMax.z += e; }
        Node* grown = new Node;
        grown->setCells(newMin, newMax, cellSize);
        grown->deleteElements = old->deleteElements;
        grown->children[octant] = old;
        old->parent = grown;
        old->parentSlot = &grown->children[octant];
        root = grown;
        return grown;
    }
};
