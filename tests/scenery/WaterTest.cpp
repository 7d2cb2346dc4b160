// The water area query: which area a body's box lies in, with touching bounds counting.
#include "scenery/Water.h"

#include <gtest/gtest.h>

namespace {

BoundingBox makeBox(vec3d min, vec3d max) {
    BoundingBox box;
    box.min = min;
    box.max = max;
    // The centre is derived from the corners, so it has to be updated after both are set.
    box.updateCentre();
    return box;
}

// An area over x and z from -1 to 1 with its surface at height 0 and a plane carrying d = 7.
Water::Area* makeArea(float surfaceHeight = 0.0f, float d = 7.0f) {
    // Whoever receives the area must release it; in these tests that is the Water whose list it is
    // pushed to.
    Water::Area* area = new Water::Area();
    area->bounds = makeBox(vec3d(-1, -5, -1), vec3d(1, surfaceHeight, 1));
    // The same height is also the top of the bounds, so the two always agree in these tests.
    area->surfaceHeight = surfaceHeight;
    area->surface = new Water::Area::Surface();
    area->surface->plane.normal = vec3d(0, 1, 0);
    // d is not derived from the height. It works as a label that shows which area supplied the
    // plane.
    area->surface->plane.d = d;
    return area;
}

}  // namespace

TEST(WaterTest, EmptyWaterFindsNothingAndLeavesThePlane) {
    Water water;
    Plane plane;
    plane.d = 42.0f;
    EXPECT_FALSE(water.findArea(makeBox(vec3d(-1, -1, -1), vec3d(1, 1, 1)), &plane));
    // The marker 42 survives, so a failed query does not write to the caller's plane.
    EXPECT_EQ(plane.d, 42.0f);
}

TEST(WaterTest, AreaBoundaryTable) {
    struct Case {
        const char* name;
        vec3d min, max;
        bool found;
    } cases[] = {
        {"box inside", vec3d(-0.5f, -1, -0.5f), vec3d(0.5f, 1, 0.5f), true},
        {"surface equal to the box's minimum y", vec3d(-0.5f, 0, -0.5f), vec3d(0.5f, 1, 0.5f), true},
        {"surface below the box", vec3d(-0.5f, 0.001f, -0.5f), vec3d(0.5f, 1, 0.5f), false},
        {"area's minimum x equal to the box's maximum x", vec3d(-3, -1, 0), vec3d(-1, 1, 0.5f), true},
        {"area's maximum x equal to the box's minimum x", vec3d(1, -1, 0), vec3d(3, 1, 0.5f), true},
        {"box beyond the area in +x", vec3d(1.01f, -1, 0), vec3d(3, 1, 0.5f), false},
        {"box beyond the area in -x", vec3d(-3, -1, 0), vec3d(-1.01f, 1, 0.5f), false},
        {"area's minimum z equal to the box's maximum z", vec3d(0, -1, -3), vec3d(0.5f, 1, -1), true},
        {"box beyond the area in +z", vec3d(0, -1, 1.01f), vec3d(0.5f, 1, 3), false},
        {"box beyond the area in -z", vec3d(0, -1, -3), vec3d(0.5f, 1, -1.01f), false},
        {"box far below the surface", vec3d(-0.5f, -100, -0.5f), vec3d(0.5f, -99, 0.5f), true},
    };
    Water water;
    water.surfaceAreas.pushBack(makeArea());
    for (const Case& c : cases) {
        Plane plane;
        // A value the area does not carry, so the check below sees both a missing copy on a hit
        // and a stray write on a miss.
        plane.d = -1.0f;
        EXPECT_EQ(water.findArea(makeBox(c.min, c.max), &plane), c.found) << c.name;
        EXPECT_EQ(plane.d, c.found ? 7.0f : -1.0f) << c.name;
    }
    // A box with no size, lying exactly on the surface, still counts. The null plane shows that a
    // caller may ask for the answer alone.
    EXPECT_TRUE(water.findArea(makeBox(vec3d(0, 0, 0), vec3d(0, 0, 0)), nullptr));
}

TEST(WaterTest, OnlyTheSecondListCountsAndTheFirstMatchWins) {
    Water water;
    // This area would contain the box, but it is in the list that the query does not look at.
    water.areas.pushBack(makeArea(0.0f, 1.0f));
    const BoundingBox box = makeBox(vec3d(-0.5f, -1, -0.5f), vec3d(0.5f, 1, 0.5f));
    EXPECT_FALSE(water.findArea(box, nullptr));
    // Its surface at -2 is under the box's lowest point at -1, so the search has to go on to the
    // next area.
    water.surfaceAreas.pushBack(makeArea(-2.0f, 2.0f));  // surface below the box: passed over
    water.surfaceAreas.pushBack(makeArea(0.0f, 3.0f));
    water.surfaceAreas.pushBack(makeArea(0.0f, 4.0f));
    Plane plane;
    EXPECT_TRUE(water.findArea(box, &plane));
    // The areas with 3 and 4 both match; list order decides.
    EXPECT_EQ(plane.d, 3.0f);

    // Writing to slot 100 makes the array grow, and the flag is set too, so that free has
    // something to reset besides the areas.
    water.cells[100] = intvec2d();
    water.reflection.flag = 1;
    water.free();
    EXPECT_EQ(water.reflection.flag, 0);
    EXPECT_EQ(water.cells.getSize(), 0);
    EXPECT_EQ(water.areas.getCount() + water.surfaceAreas.getCount(), 0);
    // The query must still work after free, and now find nothing.
    EXPECT_FALSE(water.findArea(box, &plane));
    // The second call has empty lists and must not delete anything again.
    water.free();
}

TEST(WaterTest, ReflectionThroughTheGroundPlane) {
    Water water;
    // A new Water already holds the matrix without any set-up. It mirrors in the plane y = 0, so
    // just y changes sign, from 2 to -2.
    const vec3d p = vec3d(1, 2, 3).transform(water.reflection.reflection);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, -2.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
}
