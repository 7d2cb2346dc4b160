// The present parameters of the device in portable form: the fields of D3DPRESENT_PARAMETERS
// with Direct3D 9's values (the Windows build converts them and checks the constants against
// d3d9.h). The window handle is the device's window and is added on conversion.
#pragma once

#include <cstdint>

struct PresentParameters {
    // D3DFORMAT values.
    static constexpr uint32_t kFormatA8R8G8B8 = 21;
    static constexpr uint32_t kFormatR5G6B5 = 23;
    static constexpr uint32_t kFormatD24S8 = 75;
    static constexpr uint32_t kFormatD16 = 80;
    static constexpr uint32_t kSwapEffectDiscard = 1;
    static constexpr uint32_t kIntervalDefault = 0;
    static constexpr uint32_t kIntervalImmediate = 0x80000000u;

    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    uint32_t backBufferFormat = 0;
    uint32_t backBufferCount = 0;
    int32_t multiSampleType = 0;
    uint32_t multiSampleQuality = 0;
    uint32_t swapEffect = 0;
    int32_t windowed = 0;
    int32_t enableAutoDepthStencil = 0;
    uint32_t autoDepthStencilFormat = 0;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = 0;
};
