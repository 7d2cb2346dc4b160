// Native stand-ins of the entity drawing: there is no device, so nothing is drawn.
#include "render/EntityMeshPart.h"
#include "render/MeshGroup.h"

void Entity::renderParts(int withProjectors) { (void)withProjectors; }

void Entity::MeshPart::render() {}

void MeshGroup::renderOctreeSimple(PartTree::Node* node, int insideKnown) {
    (void)node;
    (void)insideKnown;
}

void MeshGroup::releaseBuffers() {
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
}
