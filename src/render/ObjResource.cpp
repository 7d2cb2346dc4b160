// Loading an OBJ mesh from the program's RCDATA resources.
#include "render/MeshTools.h"

#include "base/Resource.h"

MeshTools& MeshTools::loadOBJ(MeshTools& mesh, int resourceId, const matrix4d& placement) {
    Resource resource(resourceId, Resource::rcData);
    if (resource.isOpen() && parseOBJ(resource, mesh, placement)) {
        buildTriangleTree(mesh);
        computeNormals(mesh, 0.12f);
        weld(mesh);
    }
    resource.close();
    return mesh;
}
