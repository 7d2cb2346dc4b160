// Mesh tools that work on geometry as a whole: transforming a mesh, and the volume and centre of
// mass of a closed triangle set.
#include "render/MeshTools.h"

#include "base/matrix4d.h"
#include "render/VertexInterface.h"

#include <cmath>

void MeshTools::transform(MeshTools& mesh, const matrix4d& m) {
    // Normals turn with the rotation only: rows 0 to 2 scaled to unit length, no translation.
    vec3d rows[3];
    for (int r = 0; r < 3; ++r) {
        rows[r] = vec3d(m.m[r][0], m.m[r][1], m.m[r][2]);
        rows[r].normalize();
    }
    BoundingBox box;
    const int count = *mesh.vertexCountRef();
    for (int i = 0; i < count; ++i) {
        VertexInterface& v = mesh.vertex(i);
        if (vec3d* p = v.positionPtr()) {
            *p = p->transform(m);
            if (i == 0) box.set(*p);
            box.min.minimize(*p);
            box.max.maximize(*p);
        }
        if (vec3d* n = v.normalPtr()) {
            const vec3d o = *n;
            *n = rows[0] * o.x + rows[1] * o.y + rows[2] * o.z;
        }
    }
    box.updateCentre();
    mesh.setBounds(box);
}

float MeshTools::computeVolume(Hull& hull) {
    float volume = 0.0f;
    for (int t = 0; t < hull.indexCount / 3; ++t) {
        const vec3d& a = hull.positions[hull.indices[3 * t]];
        const vec3d& b = hull.positions[hull.indices[3 * t + 1]];
        const vec3d& c = hull.positions[hull.indices[3 * t + 2]];
        volume += a.dot(b.cross(c)) / 6.0f;
    }
    return volume;
}

vec3d& MeshTools::computeCenterOfMass(Hull& hull) {
    static vec3d result;
    result.clear();
    if (hull.indexCount < 12) return result;
    const vec3d apex = hull.positions[0];
    vec3d sum;
    float total = 0.0f;
    for (int t = 0; t < hull.indexCount / 3; ++t) {
        const vec3d a = hull.positions[hull.indices[3 * t]];
        const vec3d b = hull.positions[hull.indices[3 * t + 1]];
        const vec3d c = hull.positions[hull.indices[3 * t + 2]];
        // Six times the volume of the tetrahedron (a, b, c, apex), unsigned.
        const float w = std::fabs((a - apex).dot((b - apex).cross(c - apex)));
        sum += (a + b + c + apex) * (w / 4.0f);
        total += w;
    }
    result = total != 0.0f ? sum * (1.0f / total) + hull.offset : sum;
    return result;
}
