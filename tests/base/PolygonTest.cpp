/*
 * These tests cover the polygon tools: convex hull, inside test and triangulation in 2D,
 * projection and clipping in 3D. The hull is made in place and runs clockwise with y upwards, and
 * isInside is tested on polygons in that same order. Triangulation works on points in any order
 * and appends indices to a shared array, with the count passed in and out. Projection returns
 * nothing; it puts its result in the one polygon2d that scratch() hands out, so the next
 * projection overwrites it.
 */
#include "base/ArrayStack.h"
#include "base/Log.h"
#include "base/Plane.h"
#include "base/polygon2d.h"
#include "base/polygon3d.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Replaces the polygon's points by writing straight into its array. The list has to fit that
// array.
void fill(polygon2d& polygon, std::initializer_list<vec2d> points) {
    polygon.count = 0;
    for (const vec2d& p : points) polygon.points[polygon.count++] = p;
}

void fill(polygon3d& polygon, std::initializer_list<vec3d> points) {
    polygon.count = 0;
    for (const vec3d& p : points) polygon.points[polygon.count++] = p;
}

}  // namespace

TEST(Polygon2dTest, HullOfASquareWithAnInnerPoint) {
    polygon2d lasso;
    fill(lasso, {vec2d(0, 0), vec2d(2, 0), vec2d(2, 2), vec2d(0, 2), vec2d(1, 1)});
    lasso.extractConvexHull();
    ASSERT_EQ(lasso.count, 4);
    // The hull starts at a topmost point; of the two at y = 2 the right one comes first here. Hull
    // points are taken from the input unchanged, so exact comparison works.
    const vec2d expected[4] = {vec2d(2, 2), vec2d(2, 0), vec2d(0, 0), vec2d(0, 2)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lasso.points[i].x, expected[i].x) << i;
        EXPECT_EQ(lasso.points[i].y, expected[i].y) << i;
    }
}

TEST(Polygon2dTest, HullOfAScatteredLassoHoldsEveryPoint) {
    polygon2d lasso;
    fill(lasso, {vec2d(3, 1), vec2d(5, 4), vec2d(1, 5), vec2d(2, 2), vec2d(6, 6), vec2d(0, 3),
                 vec2d(4, 0), vec2d(3, 3), vec2d(7, 2), vec2d(1, 1), vec2d(5, 7), vec2d(2, 6)});
    // A copy of the input, needed because extractConvexHull overwrites the points and the count.
    polygon2d original;
    fill(original, {});
    for (int i = 0; i < lasso.count; ++i) original.points[i] = lasso.points[i];
    original.count = lasso.count;

    lasso.extractConvexHull();
    // Clockwise with y upwards, from the topmost point.
    const vec2d expected[8] = {vec2d(5, 7), vec2d(6, 6), vec2d(7, 2), vec2d(4, 0),
                               vec2d(1, 1), vec2d(0, 3), vec2d(1, 5), vec2d(2, 6)};
    ASSERT_EQ(lasso.count, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(lasso.points[i].x, expected[i].x) << i;
        EXPECT_EQ(lasso.points[i].y, expected[i].y) << i;
    }
    // The four points that are not hull vertices, such as (3,1), must lie inside, and the vertices
    // themselves count as inside too.
    for (int i = 0; i < original.count; ++i)
        EXPECT_TRUE(lasso.isInside(original.points[i])) << i;
}

TEST(Polygon2dTest, ThreePointsStayAsTheyAre) {
    polygon2d p;
    // With three points there is nothing to drop, and they are not reordered either: a hull built
    // as above would start with the topmost point, (0,5), which instead stays at index 1.
    fill(p, {vec2d(0, 0), vec2d(0, 5), vec2d(1, 1)});
    p.extractConvexHull();
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.points[1].y, 5.0f);
}

TEST(Polygon2dTest, InsideTestAgainstAHull) {
    polygon2d hull;
    fill(hull, {vec2d(2, 2), vec2d(2, 0), vec2d(0, 0), vec2d(0, 2)});
    struct Case { vec2d p; bool inside; } cases[] = {
        {vec2d(1, 1), true},  {vec2d(2, 2), true},    {vec2d(0, 0), true},  // vertices count
        {vec2d(1, 0), true},  {vec2d(2, 1.5f), true},                       // so do edges
        {vec2d(3, 1), false}, {vec2d(1, -0.1f), false}, {vec2d(-1, -1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(hull.isInside(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Polygon2dTest, TriangulationOfASquareInAnyOrder) {
    polygon2d square;
    fill(square, {vec2d(0, 0), vec2d(1, 1), vec2d(1, 0), vec2d(0, 1)});
    ArrayStack<short, 32> indices;
    int count = 0;
    square.triangulate(count, indices);
    ASSERT_EQ(count, 6);
    // The indices refer to the points in the order given. Both triangles wind clockwise and share
    // the diagonal from point 0 to point 1, although the input order crosses over itself.
    const short expected[6] = {0, 1, 2, 0, 3, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(indices[i], expected[i]) << i;

    // Appends behind what is there; an inner point is left out.
    polygon2d withCentre;
    fill(withCentre, {vec2d(0, 0), vec2d(4, 0), vec2d(0, 4), vec2d(1, 1), vec2d(4, 4)});
    // count comes in as 6, so writing starts at index 6, and the four outer points add two
    // triangles. Index 3 is the inner point (1,1).
    withCentre.triangulate(count, indices);
    EXPECT_EQ(count, 12);
    for (int i = 6; i < 12; ++i) EXPECT_NE(indices[i], 3) << i;

    polygon2d two;
    fill(two, {vec2d(0, 0), vec2d(1, 0)});
    // Two points make no triangle, so count stays at 12.
    two.triangulate(count, indices);
    EXPECT_EQ(count, 12);
}

TEST(Polygon3dTest, ProjectionKeepsShapeInThePlane) {
    polygon3d tilted;  // a 2 x 1 rectangle in the plane x = 5, in any position
    fill(tilted, {vec3d(5, 0, 0), vec3d(5, 2, 0), vec3d(5, 2, 1), vec3d(5, 0, 1)});
    tilted.projectToPlane(nullptr);
    // A reference to the shared result, so it also shows what the later call for the line does.
    polygon2d& flat = polygon2d::scratch();
    ASSERT_EQ(flat.count, 4);
    // The position and rotation in the plane are left open, so only distances are compared: the
    // sides 2 and 1 and the diagonal, the square root of 5.
    EXPECT_NEAR(flat.points[0].distance(flat.points[1]), 2.0f, 1e-3f);
    EXPECT_NEAR(flat.points[1].distance(flat.points[2]), 1.0f, 1e-3f);
    EXPECT_NEAR(flat.points[0].distance(flat.points[2]), 2.236068f, 1e-3f);

    polygon3d line;
    fill(line, {vec3d(0, 0, 0), vec3d(1, 0, 0)});
    // A marker that would change if the projection wrote a result.
    flat.count = 99;
    line.projectToPlane(nullptr);
    EXPECT_EQ(flat.count, 99);  // fewer than 3 points: nothing happens
}

TEST(Polygon3dTest, ClipKeepsThePartBehindThePlane) {
    const Plane wall(vec3d(1, 0, 0), vec3d(1, 0, 0));  // keeps x <= 1
    // Points on the plane are kept and not doubled, so the first triangle still has 3. The cut
    // square loses two corners and gains (1,0) and (1,2), which makes 4. The last triangle loses
    // one corner and gains (1,0) and (1,1), which makes 4 as well.
    struct Case {
        const char* what;
        std::initializer_list<vec3d> in;
        int count;
        float maxX;
    } cases[] = {
        {"vertex on the plane", {vec3d(1, 0, 0), vec3d(0, 1, 0), vec3d(0, -1, 0)}, 3, 1.0f},
        {"all behind", {vec3d(0, 0, 0), vec3d(0.5f, 1, 0), vec3d(-1, 0, 0)}, 3, 0.5f},
        {"all in front", {vec3d(2, 0, 0), vec3d(3, 1, 0), vec3d(3, -1, 0)}, 0, 0.0f},
        {"square cut in half", {vec3d(0, 0, 0), vec3d(2, 0, 0), vec3d(2, 2, 0), vec3d(0, 2, 0)},
         4, 1.0f},
        {"one corner cut off", {vec3d(0, 0, 0), vec3d(2, 0, 0), vec3d(0, 2, 0)}, 4, 1.0f},
    };
    for (const Case& c : cases) {
        polygon3d p;
        fill(p, c.in);
        p.clip(wall);
        ASSERT_EQ(p.count, c.count) << c.what;
        // Stays 0 when nothing is left of the polygon, the value the "all in front" case expects.
        float maxX = 0.0f;
        for (int i = 0; i < p.count; ++i)
            if (i == 0 || p.points[i].x > maxX) maxX = p.points[i].x;
        EXPECT_NEAR(maxX, c.maxX, 1e-6f) << c.what;
    }
}
