// The device operations that the portable engine code (camera, light, matrix and render-target
// stacks, present and reset, the entity render's passes, debug drawing) calls. The Windows build
// hands them to the Direct3D 9 device; the native build has a backend that does nothing, and
// tests install a fake that records the calls or plays a device's answers. The values are
// Direct3D 9's own (checked against d3d9.h in the Windows build).
#pragma once

#include <cstdint>
#include <vector>

class ColorARGB;
class DrawList;
class Light;
class OrientedBox;
class matrix4d;
class polygon3d;
class vec3d;
struct IDirect3DSurface9;
struct ProjectedDrawList;

struct PresentParameters;

class RenderBackend {
public:
    // D3DTRANSFORMSTATETYPE values.
    static constexpr int kTransformView = 2;
    static constexpr int kTransformProjection = 3;
    static constexpr int kTransformWorld = 256;

    // HRESULT values of TestCooperativeLevel, Present and Reset.
    static constexpr long kOk = 0;
    static constexpr long kDeviceLost = static_cast<long>(0x88760868u);
    static constexpr long kDeviceNotReset = static_cast<long>(0x88760869u);
    static constexpr long kInvalidCall = static_cast<long>(0x8876086Cu);

    virtual ~RenderBackend() = default;

    // The backend in use: the one installed by use(), else the platform's.
    static RenderBackend& current();
    // Installs a backend (tests); null goes back to the platform's.
    static void use(RenderBackend* backend);
    static RenderBackend& platform();

    virtual bool hasDevice() { return false; }
    virtual void setTransform(int transformState, const matrix4d& m) { (void)transformState, (void)m; }
    virtual void setRangeFog(bool enabled) { (void)enabled; }
    // Light 0 becomes this directional light and is enabled.
    virtual void setLight(const Light& light) { (void)light; }
    virtual void bindRenderTarget(IDirect3DSurface9* colour, IDirect3DSurface9* depth) {
        (void)colour, (void)depth;
    }

    // The window's client size and the colour depth of its device context (bits per pixel).
    virtual void queryWindow(int& clientWidth, int& clientHeight, int& bitsPerPixel) {
        clientWidth = clientHeight = 0;
        bitsPerPixel = 32;
    }

    virtual long present() { return kOk; }
    virtual long testCooperativeLevel() { return kOk; }
    virtual long resetDevice(const PresentParameters& parameters) {
        (void)parameters;
        return kOk;
    }
    virtual void sleep(unsigned milliseconds) { (void)milliseconds; }
    // The device's own back buffer and depth surface as the engine holds them between resets.
    virtual void releaseDefaultTargets() {}
    virtual void acquireDefaultTargets() {}
    // The default pipeline state after creation and every reset.
    virtual void setDefaultStates() {}

    // The entity render's mesh pass: each run's buffers bound once, each part drawn with its own
    // states, then the states that parts change put back to the engine's defaults.
    virtual void drawMeshPass(const DrawList& list) { (void)list; }
    // The projector pass: per projector its render callback (when set), then its parts drawn once
    // more with it; afterwards the projector defaults and the default cull mode.
    virtual void drawProjectorPass(const std::vector<ProjectedDrawList>& projected) { (void)projected; }

    // Debug drawing: the twelve edges of an oriented box in one colour, and a polygon as a
    // triangle fan (nothing with fewer than 3 points) inside the caller's scene.
    virtual void drawBoxOutline(const OrientedBox& box, const ColorARGB& colour) { (void)box, (void)colour; }
    virtual void drawPolygonFan(polygon3d& polygon) { (void)polygon; }
    // Lines (two points each) in one colour with the device's world matrix, in a scene of their own.
    virtual void drawLineList(const vec3d* points, int lines, const ColorARGB& colour) {
        (void)points, (void)lines, (void)colour;
    }

    // CheckDeviceFormat of an X8R8G8B8 cube render target with automatic mipmaps: kOk when the
    // device builds a cube's mipmaps itself (the environment maps' choice of mode).
    virtual long checkCubeAutoMipmaps() { return kOk; }
    // Whether the device blends alpha separately (the blend set-up of the shadow projectors).
    virtual bool separateAlphaBlend() { return true; }
};
