// A bounding-volume tree over a set of boxes that stays fixed between rebuilds: the static
// meshes' bounds, rebuilt once per physics step and asked once per body and sub-step, so a
// query costs the boxes near it rather than one test per mesh on the desktop.
#pragma once

#include "base/BoundingBox.h"

#include <vector>

class BoxTree {
public:
    // Replaces the set; box i keeps index i.
    void build(const std::vector<BoundingBox>& boxes);
    void clear();
    // The indices, ascending, of the boxes that meet the query box (bounds included, as
    // BoundingBox::intersects); out is emptied first.
    void query(const BoundingBox& box, std::vector<int>& out) const;

private:
    struct Node {
        vec3d min, max;
        int first = 0, count = 0;  // a leaf's run of items
        int left = -1, right = -1;  // an inner node's children
    };
    struct Item {
        vec3d min, max, centre;
        int index;
    };
    int buildNode(int first, int count);

    std::vector<Node> nodes;
    std::vector<Item> items;
    mutable std::vector<int> stack;
};
