// The particle buffers on the engine's device.
#include "scenery/ParticleDevice.h"
#include "scenery/ParticleSwarm.h"

#include "render/CD3D.h"

#include <d3d9.h>

// Gives the particle code a device that forwards both kinds of buffer request to CD3D. Usage,
// format and pool are passed on untranslated, so the asserts stop the build if ParticleSwarm's
// constants ever differ from the Direct3D values.
static_assert(ParticleSwarm::kVertexFormat == (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1), "particle format");
static_assert(ParticleSwarm::kUsageDynamicWriteOnly == (D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY), "usage");
static_assert(ParticleSwarm::kPoolDefault == D3DPOOL_DEFAULT, "pool");

namespace {

class EngineDevice : public ParticleDevice {
public:
    long createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                            IDirect3DVertexBuffer9** out) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        // With no device yet, the caller gets an ordinary Direct3D failure code, and out is not
        // written.
        if (!device) return D3DERR_INVALIDCALL;
        return device->CreateVertexBuffer(length, usage, format, static_cast<D3DPOOL>(pool), out, nullptr);
    }
    IDirect3DIndexBuffer9* createRepeatedIndexBuffer(Array<int16_t>& pattern, int copies) override {
        return CD3D::get().createRepeatedIndexBuffer(pattern, copies);
    }
};

}  // namespace

ParticleDevice& ParticleDevice::platform() {
    static EngineDevice engine;
    return engine;
}
