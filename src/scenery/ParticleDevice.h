// The device calls the particle buffers are made with: CreateVertexBuffer on the engine's device
// and CD3D::createRepeatedIndexBuffer. The Windows build hands them to the engine; natively no
// buffer can be made; tests install a fake that records the calls.
#pragma once

#include "base/Array.h"

#include <cstdint>

struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

class ParticleDevice {
public:
    virtual ~ParticleDevice() = default;

    // The device in use: the one installed by use(), else the platform's.
    static ParticleDevice& current();
    // Installs a device (tests); null goes back to the platform's.
    static void use(ParticleDevice* device);
    static ParticleDevice& platform();

    // An HRESULT, the buffer in out.
    virtual long createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                    IDirect3DVertexBuffer9** out) = 0;
    // Null on failure.
    virtual IDirect3DIndexBuffer9* createRepeatedIndexBuffer(Array<int16_t>& pattern, int copies) = 0;
};
