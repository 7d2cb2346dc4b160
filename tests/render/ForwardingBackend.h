// A backend that hands every call to the platform's, installed for the lifetime of the object:
// a test derives from it and overrides only the device answers it changes, so a real device
// (under Wine) keeps doing everything else.
#pragma once

#include "render/PresentParameters.h"
#include "render/RenderBackend.h"

class ForwardingBackend : public RenderBackend {
public:
    ForwardingBackend() { RenderBackend::use(this); }
    ~ForwardingBackend() override { RenderBackend::use(nullptr); }

    bool hasDevice() override { return platform().hasDevice(); }
    void setTransform(int state, const matrix4d& m) override { platform().setTransform(state, m); }
    void setRangeFog(bool enabled) override { platform().setRangeFog(enabled); }
    void setLight(const Light& light) override { platform().setLight(light); }
    void bindRenderTarget(IDirect3DSurface9* colour, IDirect3DSurface9* depth) override {
        platform().bindRenderTarget(colour, depth);
    }
    void queryWindow(int& width, int& height, int& bitsPerPixel) override {
        platform().queryWindow(width, height, bitsPerPixel);
    }
    long present() override { return platform().present(); }
    long testCooperativeLevel() override { return platform().testCooperativeLevel(); }
    long resetDevice(const PresentParameters& parameters) override { return platform().resetDevice(parameters); }
    void sleep(unsigned milliseconds) override { platform().sleep(milliseconds); }
    void releaseDefaultTargets() override { platform().releaseDefaultTargets(); }
    void acquireDefaultTargets() override { platform().acquireDefaultTargets(); }
    void setDefaultStates() override { platform().setDefaultStates(); }
    long checkCubeAutoMipmaps() override { return platform().checkCubeAutoMipmaps(); }
    bool separateAlphaBlend() override { return platform().separateAlphaBlend(); }
};
