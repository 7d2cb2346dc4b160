// 2D polygon: the lasso with its convex hull and inside test, and the order-free triangulation of
// convex point sets that the box cut uses.
#pragma once

#include "base/Array.h"
#include "base/DynArray.h"
#include "base/vec2d.h"

class polygon2d {
public:
    DynArray<vec2d> points;
    int count;

    polygon2d();
    ~polygon2d();

    // False as soon as the point lies right of one edge (vec2d::side 1); points on an edge
    // count as inside. Meant for the hulls that extractConvexHull makes.
    bool isInside(const vec2d& point);

    // Replaces the points by their convex hull (quickhull from the four extreme points), running
    // from the topmost point through the rightmost, lowest and leftmost ones. Three points or
    // fewer stay as they are.
    void extractConvexHull();

    // Triangulates a convex point set given in any order: appends three point indices per
    // triangle to indices from indexCount on, advancing it. Points inside the hull of the others
    // are left out.
    void triangulate(int& indexCount, Array<short>& indices);

    // The shared polygon that polygon3d::projectToPlane fills.
    static polygon2d& scratch();
};
