// The particle buffers on the engine's device.
#include "scenery/ParticleSwarm.h"

#include "render/CD3D.h"

#include <d3d9.h>

static_assert(ParticleSwarm::kVertexFormat == (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1), "particle format");
static_assert(ParticleSwarm::kUsageDynamicWriteOnly == (D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY), "usage");
static_assert(ParticleSwarm::kPoolDefault == D3DPOOL_DEFAULT, "pool");

namespace {

long deviceVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                        IDirect3DVertexBuffer9** out) {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device) return D3DERR_INVALIDCALL;
    return device->CreateVertexBuffer(length, usage, format, static_cast<D3DPOOL>(pool), out, nullptr);
}

IDirect3DIndexBuffer9* deviceIndexBuffer(Array<int16_t>& pattern, int copies) {
    return CD3D::get().createRepeatedIndexBuffer(pattern, copies);
}

}  // namespace

ParticleSwarm::DeviceCalls& ParticleSwarm::deviceCalls() {
    static DeviceCalls calls{deviceVertexBuffer, deviceIndexBuffer};
    return calls;
}

void ParticleSwarm::useDeviceCalls() { deviceCalls() = DeviceCalls{deviceVertexBuffer, deviceIndexBuffer}; }
