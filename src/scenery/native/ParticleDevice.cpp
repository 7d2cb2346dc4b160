// The native build has no device: the particle buffers cannot be made.
#include "scenery/ParticleSwarm.h"

namespace {

long deviceVertexBuffer(uint32_t, uint32_t, uint32_t, uint32_t, IDirect3DVertexBuffer9** out) {
    if (out) *out = nullptr;
    return static_cast<long>(0x8876086Cu);  // D3DERR_INVALIDCALL
}

IDirect3DIndexBuffer9* deviceIndexBuffer(Array<int16_t>&, int) { return nullptr; }

}  // namespace

ParticleSwarm::DeviceCalls& ParticleSwarm::deviceCalls() {
    static DeviceCalls calls{deviceVertexBuffer, deviceIndexBuffer};
    return calls;
}

void ParticleSwarm::useDeviceCalls() { deviceCalls() = DeviceCalls{deviceVertexBuffer, deviceIndexBuffer}; }
