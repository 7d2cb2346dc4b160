// MeshGroup: the shared, reference-counted groups and their list.
#include "render/MeshGroup.h"

#include "render/EntityMeshPart.h"
#include "render/MeshBuffers.h"

// Deleting null is harmless, so a group without triangles or parts needs no special case.
MeshGroup::~MeshGroup() {
    delete tree;
    tree = nullptr;
    delete octree;
    octree = nullptr;
    MeshBuffers::release(vertexBuffer, indexBuffer);
}

// Counts from 1, so 0 is not handed out before the 32-bit counter wraps.
uint32_t MeshGroup::nextSerial() {
    static uint32_t count = 0;
    return ++count;
}

List<MeshGroup*>::Node* MeshGroup::find(const String& name) {
    for (List<MeshGroup*>::Node* n = instances().first(); n; n = n->next)
        if (n->element->name == name) return n;
    return nullptr;
}

// Names are not checked for duplicates; find() returns the earlier group.
List<MeshGroup*>::Node* MeshGroup::registerInstance() { return instances().pushBack(this); }

void MeshGroup::removeFromList(List<MeshGroup*>::Node* node) {
    if (node) node->remove(true);
}
