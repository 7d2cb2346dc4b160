// The platform backend of the Windows build: the portable engine code's device calls go to the
// CD3D device. Every call is a no-op while there is no device.
#include "render/CD3D.h"
#include "render/Light.h"
#include "render/RenderBackend.h"
#include "render/win32/BackendDrawing.h"
#include "render/win32/D3DConvert.h"
#include "render/win32/PartDrawing.h"

#include <windows.h>

namespace {

class D3D9Backend : public RenderBackend {
public:
    bool hasDevice() override { return CD3D::getDevice() != nullptr; }

    void setTransform(int state, const matrix4d& m) override {
        IDirect3DDevice9* d = CD3D::getDevice();
        if (!d) return;
        // The cast needs matrix4d to have the memory layout of D3DMATRIX, sixteen consecutive
        // floats; a virtual method or a member placed before them would break it.
        d->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(state), reinterpret_cast<const D3DMATRIX*>(&m));
        // The pure device cannot be asked for its matrices; the entity passes cull with these.
        if (state == kTransformView) {
            view = m;
            viewKnown = true;
        } else if (state == kTransformProjection) {
            projection = m;
            projectionKnown = true;
        }
    }

    void setRangeFog(bool enabled) override {
        if (IDirect3DDevice9* d = CD3D::getDevice())
            d->SetRenderState(D3DRS_RANGEFOGENABLE, enabled ? TRUE : FALSE);
    }

    void setLight(const Light& light) override {
        IDirect3DDevice9* d = CD3D::getDevice();
        if (!d) return;
        // Position, range and attenuation stay zero, which is fine because a directional light has
        // no use for them.
        D3DLIGHT9 l = {};
        l.Type = D3DLIGHT_DIRECTIONAL;
        const vec3d direction = light.getDirection();
        l.Direction = D3DVECTOR{direction.x, direction.y, direction.z};
        l.Diffuse = D3DCOLORVALUE{light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a};
        l.Ambient = D3DCOLORVALUE{light.ambient.r, light.ambient.g, light.ambient.b, light.ambient.a};
        // Slot 0 is the one light used here, so each call replaces the light set before it.
        d->SetLight(0, &l);
        d->LightEnable(0, TRUE);
    }

    void bindRenderTarget(IDirect3DSurface9* colour, IDirect3DSurface9* depth) override {
        if (IDirect3DDevice9* d = CD3D::getDevice()) {
            // Setting render target 0 also resets the viewport to the whole of the new surface, so
            // a caller that wants a smaller viewport must set it afterwards.
            d->SetRenderTarget(0, colour);
            d->SetDepthStencilSurface(depth);
        }
    }

    void queryWindow(int& clientWidth, int& clientHeight, int& bitsPerPixel) override {
        HWND window = CD3D::get().window;
        // The zero rectangle makes the reported size 0 by 0 when there is no window.
        RECT client = {0, 0, 0, 0};
        if (window) GetClientRect(window, &client);
        clientWidth = client.right - client.left;
        clientHeight = client.bottom - client.top;
        // A null window yields the DC of the whole screen, so the colour depth can be known before
        // the window exists.
        HDC dc = GetDC(window);
        bitsPerPixel = dc ? GetDeviceCaps(dc, BITSPIXEL) : 0;
        if (dc) ReleaseDC(window, dc);
    }

    long present() override {
        IDirect3DDevice9* d = CD3D::getDevice();
        // The four nulls present the whole back buffer to the device's own window. With no device
        // the answer is kOk, so a missing device does not look like a lost one.
        return d ? d->Present(nullptr, nullptr, nullptr, nullptr) : kOk;
    }

    long testCooperativeLevel() override {
        IDirect3DDevice9* d = CD3D::getDevice();
        return d ? d->TestCooperativeLevel() : kOk;
    }

    long resetDevice(const PresentParameters& parameters) override {
        IDirect3DDevice9* d = CD3D::getDevice();
        // Unlike present, this reports failure without a device, so the caller cannot take it for
        // a finished reset.
        if (!d) return kInvalidCall;
        D3DPRESENT_PARAMETERS p = toD3D(parameters, CD3D::get().window);
        // A reset puts the device's matrices back to identity until the engine sets them again.
        viewKnown = projectionKnown = false;
        return d->Reset(&p);
    }

    void sleep(unsigned milliseconds) override { Sleep(milliseconds); }

    void releaseDefaultTargets() override {
        CD3D& d3d = CD3D::get();
        // Reset fails while references to the default surfaces are held, so this comes before
        // resetDevice and acquireDefaultTargets after it.
        releaseCom(d3d.defaultRenderTarget);
        releaseCom(d3d.defaultDepthSurface);
    }

    void acquireDefaultTargets() override { CD3D::get().acquireDefaultTargets(); }
    void setDefaultStates() override { CD3D::get().setDefaultStates(); }

    void drawMeshPass(const DrawList& list) override {
        if (IDirect3DDevice9* d = CD3D::getDevice()) {
            useCurrentView();
            ::drawMeshPass(d, list);
        }
    }
    void drawProjectorPass(const std::vector<ProjectedDrawList>& projected) override {
        if (IDirect3DDevice9* d = CD3D::getDevice()) {
            useCurrentView();
            ::drawProjectorPass(d, projected);
        }
    }
    void drawBoxOutline(const OrientedBox& box, const ColorARGB& colour) override {
        if (IDirect3DDevice9* d = CD3D::getDevice()) ::drawBoxOutline(d, box, colour);
    }
    void drawPolygonFan(polygon3d& polygon) override {
        if (IDirect3DDevice9* d = CD3D::getDevice()) ::drawPolygonFan(d, polygon);
    }
    void drawLineList(const vec3d* points, int lines, const ColorARGB& colour) override {
        if (IDirect3DDevice9* d = CD3D::getDevice()) ::drawLineList(d, points, lines, colour);
    }
    long checkCubeAutoMipmaps() override {
        IDirect3DDevice9* device = CD3D::getDevice();
        IDirect3D9* direct3D = CD3D::get().direct3D;
        bool own = false;
        if (!direct3D && device && SUCCEEDED(device->GetDirect3D(&direct3D))) own = true;
        if (!direct3D) return D3DERR_NOTAVAILABLE;
        const HRESULT hr = direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                                       D3DUSAGE_RENDERTARGET | D3DUSAGE_AUTOGENMIPMAP,
                                                       D3DRTYPE_CUBETEXTURE, D3DFMT_X8R8G8B8);
        if (own) direct3D->Release();
        return hr;
    }
    bool separateAlphaBlend() override {
        return CD3D::getDevice() && (CD3D::get().getCaps().PrimitiveMiscCaps & D3DPMISCCAPS_SEPARATEALPHABLEND) != 0;
    }

private:
    void useCurrentView() {
        PartBatcher::Culling culling;
        // Until both matrices have been set since the last reset, culling stays off and parts are
        // not rejected against stale planes.
        culling.enabled = viewKnown && projectionKnown;
        culling.view = view;
        // Direct3D multiplies row vectors from the left, so the view stands first in the product.
        culling.viewProjection = view * projection;
        culling.cullMode = CD3D::get().cullMode;
        culling.reversedCullMode = CD3D::get().reversedCullMode;
        partBatcher().setCulling(culling);
    }

    matrix4d view;
    matrix4d projection;
    bool viewKnown = false;
    bool projectionKnown = false;
};

}  // namespace

RenderBackend& RenderBackend::platform() {
    // Built on the first call and shared by every caller until the program exits.
    static D3D9Backend backend;
    return backend;
}
