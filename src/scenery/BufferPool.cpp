// Giving a block back to its buffer record, with the four merge cases.
#include "scenery/BufferPool.h"

#include "scenery/BufferPair.h"

void BufferPool::free(Block* block, BufferPair* record) {
    if (!block || !block->used) return;
    if (!record) record = block->record;
    Block* prev = block->prev;
    Block* next = block->next;
    const bool prevFree = prev && !prev->used;
    const bool nextFree = next && !next->used;

    if (!prevFree && !nextFree) {
        block->used = 0;
        return;
    }
    if (nextFree && !prevFree) {
        // The next block takes over the range from the block's start.
        next->offset -= block->size;
        next->size += block->size;
        next->prev = prev;
        if (prev)
            prev->next = next;
        else if (record)
            record->firstBlock = next;
    } else if (prevFree && !nextFree) {
        prev->size += block->size;
        prev->next = next;
        if (next) next->prev = prev;
    } else {
        prev->size += block->size + next->size;
        prev->next = next->next;
        if (next->next) next->next->prev = prev;
        delete next;
    }
    delete block;
}
