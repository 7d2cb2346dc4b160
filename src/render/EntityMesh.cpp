// Entity::addMesh and Entity::loadMesh: mesh parts from meshes, sharing one group per mesh name.
#include "base/Log.h"
#include "render/Entity.h"
#include "render/EntityMeshPart.h"
#include "render/Mesh.h"
#include "render/MeshGroup.h"

namespace {
// D3DUSAGE_WRITEONLY and D3DPOOL_MANAGED.
constexpr uint32_t kUsageWriteOnly = 8;
constexpr uint32_t kPoolManaged = 1;
}  // namespace

Entity::MeshPart* Entity::addMesh(Mesh<MeshVertex>& mesh, int32_t smooth, int32_t weld, int32_t ownMatrix,
                                  int32_t takeTexture) {
    registerInstance();
    List<MeshGroup*>::Node* node = MeshGroup::find(mesh.getName());
    if (node)
        ++node->element->refCount;
    else
        node = loadMesh(mesh, smooth, weld, takeTexture);
    return attachPart(node, ownMatrix);
}

List<MeshGroup*>::Node* Entity::loadMesh(Mesh<MeshVertex>& mesh, int32_t smooth, int32_t weld, int32_t takeTexture) {
    Log::enter("Entity", "loadMesh");
    // The group owns the tree it takes. A long-lived mesh (the icon block) hands its tree to
    // every group made from it in turn, so one whose tree went with an earlier group builds a
    // new one here rather than leaving the group without a pick tree.
    if (!mesh.getTree()) MeshTools::buildTriangleTree(mesh);
    MeshGroup* group = new MeshGroup;
    group->name = mesh.getName();
    if (smooth) MeshTools::computeNormals(mesh, 0.12f);
    if (weld) MeshTools::weld(mesh);
    group->vertexCount = mesh.getVertexCount();
    group->triangleCount = mesh.getIndexCount() / 3;
    const BoundingBox& bounds = *mesh.bounds();
    group->box.centre = bounds.centre;
    group->box.halfSize[0] = bounds.max.x - bounds.centre.x;
    group->box.halfSize[1] = bounds.max.y - bounds.centre.y;
    group->box.halfSize[2] = bounds.max.z - bounds.centre.z;
    group->tree = mesh.takeTree();
    if (takeTexture) group->texture = *mesh.texture();
    Log::info("Meshname:    %s", group->name.c_str());
    Log::info("NumVertices: %i", group->vertexCount);
    Log::info("NumPolys:    %i", group->triangleCount);
    group->vertices.resize(static_cast<size_t>(group->vertexCount));
    if (group->vertexCount > 0) mesh.copyVertices(group->vertices.data());
    const short* indices = mesh.indexData();
    if (indices) group->indices.assign(indices, indices + mesh.getIndexCount());
    // A copy with an index past the vertices is not kept: such a group is drawn from its buffers.
    for (uint16_t index : group->indices)
        if (index >= group->vertices.size()) {
            group->vertices.clear();
            group->indices.clear();
            break;
        }
    group->vertexBuffer = mesh.createVertexBuffer(kUsageWriteOnly, kPoolManaged);
    group->indexBuffer = mesh.createIndexBuffer(kUsageWriteOnly, kPoolManaged);
    Log::leave();
    return group->registerInstance();
}
