// The device buffers of one mesh, shared by name among all the mesh parts that draw it (all
// desktop icons draw the one icon block from one vertex and one index buffer), with the mesh's
// triangle tree for picking and the physics query, and the octree of the parts that draw it so
// that a pass binds the buffers once and culls parts by octree node. A group is born with its
// first part and dies with its last; the global mesh-group list keeps them in load order.
#pragma once

#include "base/List.h"
#include "base/OrientedBox.h"
#include "base/String.h"
#include "render/Entity.h"
#include "render/MeshTools.h"
#include "render/Octree.h"
#include "render/StructTexture.h"

#include <cstdint>
#include <vector>

struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;
class Frustum;

class MeshGroup {
public:
    using PartTree = Octree<Entity::MeshPart>;

    MeshGroup() = default;
    MeshGroup(const MeshGroup&) = delete;
    MeshGroup& operator=(const MeshGroup&) = delete;
    // Deletes the tree and the part octree (nodes only: the parts are their entities'), releases
    // the buffers.
    ~MeshGroup();

    static List<MeshGroup*>& instances();
    // The first group of that name (exact, case-sensitive), or null.
    static List<MeshGroup*>::Node* find(const String& name);
    // Appends the group to the mesh-group list; returns its node.
    List<MeshGroup*>::Node* registerInstance();
    // Takes the group out of the list and deletes it.
    static void removeFromList(List<MeshGroup*>::Node* node);
    // Deletes every group and empties the list.
    static void freeAll();

    // Taken from the source mesh when asked; the parts show it on stage 0.
    StructTexture texture;
    // Mesh space: centre of the mesh's bounds, half sizes to its max, identity axes.
    OrientedBox box;
    // Owned; picking and the physics query walk it. Null for a mesh without triangles.
    MeshTools::BinaryTiangleTree* tree = nullptr;
    PartTree::Node* octree = nullptr;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    int32_t triangleCount = 0;
    int32_t vertexCount = 0;
    // The buffers' contents kept in memory: the device draws parts that look alike in one call
    // from world-space copies of these (PartBatcher).
    std::vector<Entity::MeshVertex> vertices;
    std::vector<uint16_t> indices;
    // Different for every group ever made, so a copy made from one group is never taken for one
    // of a later group that happens to sit at the same address.
    const uint32_t serial = nextSerial();
    String name;
    // Parts using the group.
    int32_t refCount = 1;

private:
    static uint32_t nextSerial();
};
