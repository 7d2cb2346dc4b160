// A plane as normal, value d and a point on it, with d = normal . point: the plane holds every p
// with normal . p = d. Distances are measured positive on the side away from the normal.
#pragma once

#include "base/vec3d.h"

class Plane {
public:
    vec3d normal;
    float d;
    vec3d point;

    // Classification results.
    static constexpr int kBehind = 0;
    static constexpr int kInFront = 1;  // on the normal's side
    static constexpr int kOnPlane = 2;

    Plane() : normal(0.0f, 1.0f, 0.0f), d(0.0f) {}
    Plane(const vec3d& normal_, const vec3d& point_) { set(normal_, point_); }

    void set(const vec3d& normal_, const vec3d& point_);
    // Moves the plane through p; the normal stays.
    void setPoint(const vec3d& p);
    // The normal of other with d = value; the point becomes normal x value.
    void setDistance(const Plane& other, float value);

    // (point - p) . normal: positive behind the plane.
    float distance(const vec3d& p) const;
    // kInFront more than 0.001 on the normal's side, kBehind more than 0.001 on the other side,
    // kOnPlane in between.
    int classify(const vec3d& p) const;
};
