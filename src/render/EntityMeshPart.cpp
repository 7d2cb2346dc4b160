// Entity::MeshPart: construction from its group, and leaving the octree and the group.
#include "render/EntityMeshPart.h"

// The group's count is not raised here: addMesh raises it for a group it finds, and the destructor
// gives one reference back.
Entity::MeshPart::MeshPart(Entity* entity, List<MeshGroup*>::Node* groupNode, int32_t ownMatrix)
    : drawMatrix(ownMatrix ? &ownWorld : &entity->world),
      group(groupNode->element),
      groupNode(groupNode),
      entity(entity),
      ownMatrix(ownMatrix) {
    box.centre = group->box.centre;
    for (int i = 0; i < 3; ++i) box.halfSize[i] = group->box.halfSize[i];
    if (!group->texture.isDefault()) textures[0] = group->texture;
}

Entity::MeshPart::~MeshPart() {
    // Must come before the count drops, because the octree root is a field of the group.
    MeshGroup::PartTree::remove(octreeNode, octreeListNode, group->octree);
    for (StructTexture& texture : textures) texture.release();
    if (--group->refCount <= 0) MeshGroup::removeFromList(groupNode);
}
