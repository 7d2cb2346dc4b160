// The box tree: items split at the median of their centres along the longest axis of the
// centres' spread, a few items per leaf.
#include "physics/BoxTree.h"

#include <algorithm>

namespace {

// Builds a binary tree over boxes and finds those that meet a query box. buildNode reorders items
// so that each node covers one contiguous run, which lets a leaf store just a start and a count.
// query walks down from node 0 and drops a whole subtree once its bounds miss. The original index
// travels with each item, because the reordering loses the position.
constexpr int kLeafItems = 4;

float axis(const vec3d& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

// The comparisons include equality, so boxes that only touch overlap.
bool overlaps(const vec3d& minA, const vec3d& maxA, const vec3d& minB, const vec3d& maxB) {
    return minA.x <= maxB.x && minB.x <= maxA.x && minA.y <= maxB.y && minB.y <= maxA.y && minA.z <= maxB.z &&
           minB.z <= maxA.z;
}

}  // namespace

void BoxTree::clear() {
    nodes.clear();
    items.clear();
}

void BoxTree::build(const std::vector<BoundingBox>& boxes) {
    clear();
    items.reserve(boxes.size());
    // Each split makes two non-empty runs, so n items need at most 2n - 1 nodes.
    nodes.reserve(2 * boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        items.push_back({boxes[i].min, boxes[i].max, (boxes[i].min + boxes[i].max) * 0.5f, (int)i});
    if (!items.empty()) buildNode(0, (int)items.size());
}

int BoxTree::buildNode(int first, int count) {
    // The slot is taken before the children are built, which makes the root node 0. The node
    // itself is filled as a local and stored last, since the recursion appends to nodes.
    const int index = (int)nodes.size();
    nodes.emplace_back();
    Node node;
    node.min = items[first].min;
    node.max = items[first].max;
    vec3d low = items[first].centre, high = low;
    for (int i = first; i < first + count; ++i) {
        node.min.minimize(items[i].min);
        node.max.maximize(items[i].max);
        low.minimize(items[i].centre);
        high.maximize(items[i].centre);
    }
    if (count <= kLeafItems) {
        node.first = first;
        node.count = count;
    } else {
        const vec3d spread = high - low;
        // On equal spreads x wins over y and y over z.
        const int a = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
        // Splitting by count ends the recursion even if all centres coincide: 9 items become 4 and
        // 5, and the 5 become 2 and 3.
        const int half = count / 2;
        // Only partitions around the median, which is cheaper than sorting; the order within each
        // half does not matter.
        std::nth_element(items.begin() + first, items.begin() + first + half, items.begin() + first + count,
                         [a](const Item& l, const Item& r) { return axis(l.centre, a) < axis(r.centre, a); });
        node.left = buildNode(first, half);
        node.right = buildNode(first + half, count - half);
    }
    nodes[index] = node;
    return index;
}

void BoxTree::query(const BoundingBox& box, std::vector<int>& out) const {
    out.clear();
    if (nodes.empty()) return;
    // The stack is a member so that its memory is reused between queries. Two threads must
    // therefore not query the same tree at once, although the method is const.
    stack.clear();
    stack.push_back(0);
    while (!stack.empty()) {
        const Node& node = nodes[stack.back()];
        stack.pop_back();
        if (!overlaps(node.min, node.max, box.min, box.max)) continue;
        if (node.left < 0) {
            for (int i = node.first; i < node.first + node.count; ++i)
                if (overlaps(items[i].min, items[i].max, box.min, box.max)) out.push_back(items[i].index);
        } else {
            // The right child goes on first, so the left one is visited first.
            stack.push_back(node.right);
            stack.push_back(node.left);
        }
    }
    // The callers search in the set's own order, whatever the tree's.
    std::sort(out.begin(), out.end());
}
