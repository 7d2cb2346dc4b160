// Test helpers for meshes: a mesh over the 32-byte layout, parsing OBJ text, and reading vertices.
#pragma once

#include "base/matrix4d.h"
#include "render/Mesh.h"
#include "render/VertexFormats.h"

#include <string>

struct TestVertex : MeshVertexLayout {};
using TestMesh = Mesh<TestVertex>;

inline int parseText(TestMesh& mesh, const std::string& text, const matrix4d& placement = matrix4d()) {
    return MeshTools::parseOBJ(text.data(), static_cast<int>(text.size()), mesh, placement);
}

// Parse, tree, smoothing and weld, as the resource loader does.
inline void loadText(TestMesh& mesh, const std::string& text, const matrix4d& placement = matrix4d()) {
    if (parseText(mesh, text, placement)) {
        MeshTools::buildTriangleTree(mesh);
        MeshTools::computeNormals(mesh, 0.12f);
        MeshTools::weld(mesh);
    }
}

inline vec3d positionOf(TestMesh& mesh, int i) {
    return mesh.vertex(i).getPosition();
}
inline vec3d normalOf(TestMesh& mesh, int i) {
    return mesh.vertex(i).getNormal();
}

// A cube [0, 1]^3 (the parser doubles coordinates) as six quads wound outwards, each face with
// the same four texture corners.
inline std::string unitCubeOBJ() {
    return "v 0 0 0\nv 0.5 0 0\nv 0.5 0.5 0\nv 0 0.5 0\n"
           "v 0 0 0.5\nv 0.5 0 0.5\nv 0.5 0.5 0.5\nv 0 0.5 0.5\n"
           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
           "f 1/1 4/2 3/3 2/4\nf 5/1 6/2 7/3 8/4\nf 1/1 2/2 6/3 5/4\n"
           "f 2/1 3/2 7/3 6/4\nf 3/1 4/2 8/3 7/4\nf 4/1 1/2 5/3 8/4\n";
}
