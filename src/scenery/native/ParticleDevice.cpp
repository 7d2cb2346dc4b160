// The native build has no device: the particle buffers cannot be made.
#include "scenery/ParticleDevice.h"

namespace {

class NoDevice : public ParticleDevice {
public:
    long createVertexBuffer(uint32_t, uint32_t, uint32_t, uint32_t, IDirect3DVertexBuffer9** out) override {
        if (out) *out = nullptr;
        return static_cast<long>(0x8876086Cu);  // D3DERR_INVALIDCALL
    }
    IDirect3DIndexBuffer9* createRepeatedIndexBuffer(Array<int16_t>&, int) override { return nullptr; }
};

}  // namespace

ParticleDevice& ParticleDevice::platform() {
    static NoDevice none;
    return none;
}
