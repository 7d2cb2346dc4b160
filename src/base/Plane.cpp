// Plane.
#include "base/Plane.h"

namespace {

const float kOnPlaneTolerance = 0.001f;

}  // namespace

void Plane::set(const vec3d& normal_, const vec3d& point_) {
    normal = normal_;
    point = point_;
    d = normal.dot(point);
}

void Plane::setPoint(const vec3d& p) {
    point = p;
    d = p.dot(normal);
}

// The normal should be of unit length: normal . point comes out as value x |normal| squared, which
// must equal d.
void Plane::setDistance(const Plane& other, float value) {
    normal = other.normal;
    d = value;
    point = normal * value;
}

float Plane::distance(const vec3d& p) const {
    return (point - p).dot(normal);
}

// With normal (0, 1, 0) through the origin, p = (0, 2, 0) has s = -2 and is in front.
int Plane::classify(const vec3d& p) const {
    float s = distance(p);
    if (s < -kOnPlaneTolerance) return kInFront;
    if (s > kOnPlaneTolerance) return kBehind;
    return kOnPlane;
}
