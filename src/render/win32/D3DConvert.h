// Conversions between the engine's portable device records and Direct3D 9's, with the constants
// of the portable code checked against d3d9.h.
#pragma once

#include "render/PresentParameters.h"
#include "render/RenderBackend.h"

#include <d3d9.h>

// Ties the engine's device constants to Direct3D 9's at compile time and converts its presentation
// parameters into the structure that Reset takes. The portable code holds plain numbers, and toD3D
// and the backend merely cast them, so a value that drifts from d3d9.h has to stop the build here.
static_assert(PresentParameters::kFormatA8R8G8B8 == D3DFMT_A8R8G8B8, "format value");
static_assert(PresentParameters::kFormatR5G6B5 == D3DFMT_R5G6B5, "format value");
static_assert(PresentParameters::kFormatD24S8 == D3DFMT_D24S8, "format value");
static_assert(PresentParameters::kFormatD16 == D3DFMT_D16, "format value");
static_assert(PresentParameters::kSwapEffectDiscard == D3DSWAPEFFECT_DISCARD, "swap effect");
static_assert(PresentParameters::kIntervalDefault == D3DPRESENT_INTERVAL_DEFAULT, "interval");
static_assert(PresentParameters::kIntervalImmediate == D3DPRESENT_INTERVAL_IMMEDIATE, "interval");
static_assert(RenderBackend::kTransformView == D3DTS_VIEW, "transform state");
static_assert(RenderBackend::kTransformProjection == D3DTS_PROJECTION, "transform state");
static_assert(RenderBackend::kTransformWorld == D3DTS_WORLD, "transform state");
// Failure HRESULTs are negative as a long, so the signed results of the backend can be compared
// directly with these constants.
static_assert(RenderBackend::kDeviceLost == D3DERR_DEVICELOST, "result value");
static_assert(RenderBackend::kDeviceNotReset == D3DERR_DEVICENOTRESET, "result value");
static_assert(RenderBackend::kInvalidCall == D3DERR_INVALIDCALL, "result value");

inline D3DPRESENT_PARAMETERS toD3D(const PresentParameters& p, HWND window) {
    D3DPRESENT_PARAMETERS d = {};
    d.BackBufferWidth = p.backBufferWidth;
    d.BackBufferHeight = p.backBufferHeight;
    d.BackBufferFormat = static_cast<D3DFORMAT>(p.backBufferFormat);
    d.BackBufferCount = p.backBufferCount;
    d.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(p.multiSampleType);
    d.MultiSampleQuality = p.multiSampleQuality;
    d.SwapEffect = static_cast<D3DSWAPEFFECT>(p.swapEffect);
    d.hDeviceWindow = window;
    d.Windowed = p.windowed;
    d.EnableAutoDepthStencil = p.enableAutoDepthStencil;
    d.AutoDepthStencilFormat = static_cast<D3DFORMAT>(p.autoDepthStencilFormat);
    d.Flags = p.flags;
    // Direct3D wants zero here for a windowed device; the value is copied as given, so the caller
    // has to supply it.
    d.FullScreen_RefreshRateInHz = p.fullScreenRefreshRate;
    d.PresentationInterval = p.presentationInterval;
    return d;
}

// Gives up one reference and clears the caller's own pointer, so a second call on the same pointer
// does nothing.
template <typename T>
void releaseCom(T*& object) {
    if (object) object->Release();
    object = nullptr;
}
