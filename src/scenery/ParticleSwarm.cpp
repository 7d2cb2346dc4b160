// The particle buffers' start, reset handling and release, and the swarm list.
#include "scenery/ParticleSwarm.h"

#include "base/ArrayHeap.h"
#include "base/Log.h"
#include "render/DefaultPool.h"
#include "scenery/ParticleDevice.h"
#include "scenery/SceneryDevice.h"

// The vertex buffer lives in the default pool: a device reset releases it before the Reset and
// makes it again afterwards. The managed index buffer survives the reset.
class ParticleBuffer : public DefaultPool::Object {
public:
    // The release also nulls the shared pointer, which makes holdsDefault false and lets
    // recreateDefault build a new buffer.
    void releaseDefault() override { SceneryDevice::release(ParticleSwarm::vertexBuffer()); }
    bool recreateDefault() override {
        // A buffer that is already there counts as success; making another would overwrite its
        // pointer and leak it.
        if (ParticleSwarm::vertexBuffer()) return true;
        if (ParticleSwarm::createVertexBuffer()) return true;
        Log::write("Error in ParticleSwarm: the dynamic vertex buffer could not be made again.\n");
        return false;
    }
    bool holdsDefault() const override { return ParticleSwarm::vertexBuffer() != nullptr; }
};

namespace {

struct Statics {
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    List<ParticleSwarm*> swarms;
    ParticleBuffer resetHandler;
    // The destructor body runs before the members are destroyed, so clearList can still reach the
    // list through statics().
    ~Statics() { ParticleSwarm::clearList(); }
};

Statics& statics() {
    static Statics s;
    return s;
}

}  // namespace

IDirect3DVertexBuffer9*& ParticleSwarm::vertexBuffer() { return statics().vertexBuffer; }
IDirect3DIndexBuffer9*& ParticleSwarm::indexBuffer() { return statics().indexBuffer; }
List<ParticleSwarm*>& ParticleSwarm::swarms() { return statics().swarms; }

bool ParticleSwarm::createVertexBuffer() {
    // The buffer is made into a local pointer, so the shared one changes only on success.
    IDirect3DVertexBuffer9* buffer = nullptr;
    const long result = ParticleDevice::current().createVertexBuffer(kVertexCount * kVertexSize, kUsageDynamicWriteOnly,
                                                                 kVertexFormat, kPoolDefault, &buffer);
    // The cast restores the sign where long has 64 bits: 0x80004005 could arrive there as a
    // positive number. A success code without a buffer counts as failure too.
    if (static_cast<int32_t>(result) < 0 || !buffer) {  // FAILED(result)
        SceneryDevice::release(buffer);
        return false;
    }
    vertexBuffer() = buffer;
    return true;
}

void ParticleSwarm::init() {
    Log::enter("ParticleSwarm", "init");
    // Registered before the buffer is made, so the handler is in the pool even when the creation
    // below fails.
    DefaultPool::add(&statics().resetHandler);
    if (!vertexBuffer() && !createVertexBuffer()) {
        Log::error("DVB could not be initialized!");
        return;
    }
    Log::info("DVB: OK");
    // Two triangles over corners 0 to 3; 1024 quads of four corners use exactly the 4096 vertices.
    static const int16_t quad[6] = {0, 1, 2, 2, 3, 0};
    ArrayHeap<int16_t> pattern(6);
    for (int k = 0; k < 6; ++k) pattern[k] = quad[k];
    SceneryDevice::release(indexBuffer());
    indexBuffer() = ParticleDevice::current().createRepeatedIndexBuffer(pattern, kQuadCount);
    if (!indexBuffer()) {
        Log::error("IB could not be initialized!");
        return;
    }
    Log::info("IB: OK");
    Log::leave();
}

void ParticleSwarm::freeAll() {
    // Taken out first, so a reset can no longer recreate the vertex buffer released next.
    DefaultPool::remove(&statics().resetHandler);
    SceneryDevice::release(vertexBuffer());
    SceneryDevice::release(indexBuffer());
    List<ParticleSwarm*>& list = swarms();
    while (List<ParticleSwarm*>::Node* n = list.first()) {
        ParticleSwarm* swarm = n->element;
        // Cleared before the delete, because the destructor would otherwise remove a node that is
        // already gone. A swarm the list does not own lives on with a null node.
        swarm->node = nullptr;
        list.removeNode(n, false);
        if (swarm->listOwned) delete swarm;
    }
}

// Deletes swarms whatever listOwned says, so one that belongs to someone else must have left the
// list before this runs.
void ParticleSwarm::clearList() {
    List<ParticleSwarm*>& list = swarms();
    while (List<ParticleSwarm*>::Node* n = list.first()) {
        ParticleSwarm* swarm = n->element;
        swarm->node = nullptr;
        list.removeNode(n, false);
        delete swarm;
    }
    SceneryDevice::release(vertexBuffer());
}

ParticleSwarm::ParticleSwarm(bool listOwns) : listOwned(listOwns ? 1 : 0) { node = swarms().pushBack(this); }

ParticleSwarm::~ParticleSwarm() {
    texture.release();
    if (node) {
        node->remove(false);
        node = nullptr;
    }
    pointers.freeData();
}
