// Oriented box: sizes, corners, planes and the ray test (the cut by a plane is in
// OrientedBoxCut.cpp).
#include "base/OrientedBox.h"

#include "base/Plane.h"

void OrientedBox::reset() {
    centre.clear();
    axis[0].set(1.0f, 0.0f, 0.0f);
    axis[1].set(0.0f, 1.0f, 0.0f);
    axis[2].set(0.0f, 0.0f, 1.0f);
    halfSize[0] = halfSize[1] = halfSize[2] = 0.0f;
}

float OrientedBox::getSizeX() const { return 2.0f * axis[0].length() * halfSize[0]; }
float OrientedBox::getSizeY() const { return 2.0f * axis[1].length() * halfSize[1]; }
float OrientedBox::getSizeZ() const { return 2.0f * axis[2].length() * halfSize[2]; }

float OrientedBox::getMaxSize() const {
    float s = getSizeX();
    float y = getSizeY(), z = getSizeZ();
    if (y > s) s = y;
    if (z > s) s = z;
    return s;
}

void OrientedBox::scale(const vec3d& s) {
    halfSize[0] *= s.x;
    halfSize[1] *= s.y;
    halfSize[2] *= s.z;
}

vec3d OrientedBox::getCorner(int k) const {
    vec3d c = centre;
    for (int i = 0; i < 3; ++i) {
        vec3d e = axis[i] * halfSize[i];
        c += (k >> i) & 1 ? -e : e;
    }
    return c;
}

void OrientedBox::getPlanes(Plane planes[6], bool normalize) const {
    vec3d e = axis[0] * halfSize[0] + axis[1] * halfSize[1] + axis[2] * halfSize[2];
    vec3d q = centre + e;
    vec3d r = centre - e;
    for (int i = 0; i < 3; ++i) {
        vec3d n = axis[i];
        if (normalize) n.normalize();
        planes[2 * i].set(n, q);
        planes[2 * i + 1].set(-n, r);
    }
}

const Plane& OrientedBox::getPlane(int index, bool normalize) const {
    static Plane planes[6];
    getPlanes(planes, normalize);
    return planes[index];
}

vec3d& OrientedBox::rayHitNormal() {
    static vec3d normal;
    return normal;
}

int OrientedBox::intersectRay(float& t, const vec3d& dir, const vec3d& origin) const {
    const vec3d r = origin - centre;
    const vec3d extent[3] = {axis[0] * halfSize[0], axis[1] * halfSize[1], axis[2] * halfSize[2]};
    static const int order[3] = {0, 2, 1};
    bool anyCandidate = false;

    for (int k = 0; k < 3; ++k) {
        const int i = order[k];
        const float den = dir.dot(axis[i]);
        const float sPlus = (extent[i] - r).dot(axis[i]);
        const float sMinus = axis[i].dot(-r - extent[i]);
        bool plusFace;
        float ti;
        if (sPlus < 0.0f && den != 0.0f) {
            plusFace = true;
            ti = sPlus / den;
        } else if (sMinus > 0.0f && den != 0.0f) {
            plusFace = false;
            ti = sMinus / den;
        } else if (sPlus < 0.0f || sMinus > 0.0f) {
            // Parallel to this pair of faces and outside their slab: the ray never enters the
            // box (without this the origin would pass for inside).
            t = 0.0f;
            return kMiss;
        } else {
            continue;
        }
        anyCandidate = true;
        // The face lies behind the origin: the ray moves away from this slab and never meets
        // the box (pickers would otherwise take objects behind the camera).
        if (ti < 0.0f) break;

        const vec3d p = r + dir * ti;
        bool within = true;
        for (int j = 0; j < 3 && within; ++j) {
            if (j == i) continue;
            within = (extent[j] - p).dot(axis[j]) > 0.0f && axis[j].dot(-extent[j] - p) < 0.0f;
        }
        if (!within) continue;
        t = ti;
        rayHitNormal() = plusFace ? axis[i] : -axis[i];
        return 1 + 2 * i + (plusFace ? 0 : 1);
    }
    t = 0.0f;
    return anyCandidate ? kMiss : kInside;
}
