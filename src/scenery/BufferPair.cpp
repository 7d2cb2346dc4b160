// Buffer records and their list.
#include "scenery/BufferPair.h"

#include "scenery/SceneryDevice.h"

// Frees a record's buffers and block chain, and manages the list that owns such records.
void BufferPair::release() {
    SceneryDevice::release(vertexBuffer);
    SceneryDevice::release(indexBuffer);
    BufferPool::Block* block = firstBlock;
    while (block) {
        // Read before the delete, which destroys the link.
        BufferPool::Block* next = block->next;
        delete block;
        block = next;
    }
    firstBlock = nullptr;
}

BufferPair* BufferPairList::add() { return records.pushBack(new BufferPair())->element; }

void BufferPairList::clear() {
    for (List<BufferPair*>::Node* n = records.first(); n; n = n->next) n->element->release();
    // Deleting a record runs release again, which then finds an empty chain.
    records.clear(true);
}
