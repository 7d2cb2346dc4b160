// A vertex buffer and an index buffer shared by one scenery module, with the chain of blocks
// handed out of them; and the list of such records that a module owns.
#pragma once

#include "base/List.h"
#include "scenery/BufferPool.h"

struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

class BufferPair {
public:
    BufferPair() = default;
    ~BufferPair() { release(); }
    BufferPair(const BufferPair&) = delete;
    BufferPair& operator=(const BufferPair&) = delete;

    // Releases both buffers (each when present) and frees the block chain.
    void release();

    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    // The first block of the chain; null when nothing was handed out.
    BufferPool::Block* firstBlock = nullptr;
};

class BufferPairList {
public:
    BufferPairList() = default;
    ~BufferPairList() { clear(); }
    BufferPairList(const BufferPairList&) = delete;
    BufferPairList& operator=(const BufferPairList&) = delete;

    // A new empty record appended to the list, which owns it.
    BufferPair* add();
    // Releases and deletes every record; the list becomes empty.
    void clear();
    int getCount() const { return records.getCount(); }

    List<BufferPair*> records;
};
