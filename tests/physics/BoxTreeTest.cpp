// The tree of the static meshes' bounds finds exactly the boxes a plain test of each would find.
#include "physics/BoxTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

BoundingBox box(const vec3d& min, const vec3d& max) {
    BoundingBox b;
    b.min = min;
    b.max = max;
    b.updateCentre();
    return b;
}

std::vector<int> everyMeeting(const std::vector<BoundingBox>& boxes, const BoundingBox& query) {
    std::vector<int> out;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].intersects(query)) out.push_back((int)i);
    return out;
}

TEST(BoxTree, FindsTheSameBoxesAsTestingEachOne) {
    // Columns of flat boxes lying on each other (their faces touch) and scattered ones, some
    // flat as a plate, queried by boxes of every size, touching ones included.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-6.0f, 6.0f), size(0.0f, 1.5f);
    std::vector<BoundingBox> boxes;
    for (int column = 0; column < 30; ++column) {
        const float x = place(random), y = place(random);
        for (int level = 0; level < 7; ++level)
            boxes.push_back(box(vec3d(x, y, level * 0.125f), vec3d(x + 0.85f, y + 0.85f, (level + 1) * 0.125f)));
    }
    for (int i = 0; i < 200; ++i) {
        const vec3d min(place(random), place(random), place(random));
        boxes.push_back(box(min, min + vec3d(size(random), size(random), i % 5 ? size(random) : 0.0f)));
    }
    BoxTree tree;
    tree.build(boxes);
    std::vector<int> found;
    for (int i = 0; i < 500; ++i) {
        const vec3d min(place(random), place(random), place(random));
        const BoundingBox query = box(min, min + vec3d(size(random), size(random), size(random)) * 2.0f);
        tree.query(query, found);
        ASSERT_EQ(found, everyMeeting(boxes, query)) << "query " << i;
    }
    // Each box as the query finds the boxes it touches: a column's box finds the one above and
    // the one below, and a box touching only a corner of it finds it.
    for (size_t i = 0; i < boxes.size(); ++i) {
        tree.query(boxes[i], found);
        ASSERT_EQ(found, everyMeeting(boxes, boxes[i])) << "box " << i;
    }
    tree.query(boxes[3], found);
    EXPECT_NE(std::find(found.begin(), found.end(), 2), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), 4), found.end());
    const BoundingBox& top = boxes[6];
    for (const BoundingBox& corner : {box(top.max, top.max + vec3d(1, 1, 1)), box(top.min - vec3d(1, 1, 1), top.min)}) {
        tree.query(corner, found);
        EXPECT_NE(std::find(found.begin(), found.end(), 6), found.end());
    }
}

TEST(BoxTree, RebuildReplacesTheSet) {
    BoxTree tree;
    std::vector<int> found{42};
    tree.query(box(vec3d(-1, -1, -1), vec3d(1, 1, 1)), found);
    EXPECT_TRUE(found.empty()) << "an empty tree finds nothing";

    tree.build({box(vec3d(0, 0, 0), vec3d(1, 1, 1)), box(vec3d(5, 5, 5), vec3d(6, 6, 6))});
    tree.query(box(vec3d(0.5f, 0.5f, 0.5f), vec3d(5.5f, 5.5f, 5.5f)), found);
    EXPECT_EQ(found, (std::vector<int>{0, 1}));

    tree.build({box(vec3d(5, 5, 5), vec3d(6, 6, 6))});
    tree.query(box(vec3d(0.5f, 0.5f, 0.5f), vec3d(5.5f, 5.5f, 5.5f)), found);
    EXPECT_EQ(found, (std::vector<int>{0}));

    tree.clear();
    tree.query(box(vec3d(0.5f, 0.5f, 0.5f), vec3d(5.5f, 5.5f, 5.5f)), found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
