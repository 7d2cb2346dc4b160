// OBJ reader: the bytes as a mesh file, then the steps the mesh loader runs on what was read
// (triangle tree, smoothing, welding), which see every number the reader let through.
#include "FuzzSupport.h"
#include "base/matrix4d.h"
#include "render/Mesh.h"
#include "render/VertexFormats.h"

#include <cstdlib>

namespace {
struct FuzzVertex : MeshVertexLayout {};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    fuzz::MemoryFile memory(data, size);
    Mesh<FuzzVertex> mesh(VertexFormat::mesh, String("fuzz"));
    if (MeshTools::parseOBJ(memory.file(), mesh, matrix4d())) {
        const int vertices = *mesh.vertexCountRef(), indices = *mesh.indexCountRef();
        if (vertices < 0 || indices < 0 || indices % 3 != 0) std::abort();
        // Indices are 16-bit and unsigned to the device.
        for (int i = 0; i < indices; ++i)
            if (uint16_t(mesh.index(i)) >= vertices) std::abort();
        MeshTools::buildTriangleTree(mesh);
        MeshTools::computeNormals(mesh, 0.12f);
        MeshTools::weld(mesh);
    }
    return 0;
}
