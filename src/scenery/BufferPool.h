// The blocks that the scenery modules hand out of shared vertex and index buffers. A buffer
// record's blocks form one chain in buffer order; a block given back is merged with its free
// neighbours so the chain never holds two free blocks side by side.
#pragma once

#include <cstdint>

class BufferPair;

class BufferPool {
public:
    struct Block {
        int32_t offset;
        int32_t size;
        int32_t used;
        Block* prev;
        Block* next;
        BufferPair* record;
    };

    // Gives the block back: it is marked free, or merged into a free neighbour (and deleted).
    // A block that is already free is left as it is.
    static void free(Block* block, BufferPair* record);
};
