// A closed triangle mesh held as plain arrays: what OrientedBox::intersectPlane builds from a box
// cut by a plane (the submerged part of a body), and what the mesh tools take the volume and
// centre of mass of. Positions are relative to the centre.
#pragma once

#include "base/DynArray.h"
#include "base/vec3d.h"

class HullMesh {
public:
    DynArray<vec3d> positions{16};
    DynArray<short> indices{64};  // three per triangle
    vec3d centre;
    int vertexCount = 0;
    int indexCount = 0;
};
