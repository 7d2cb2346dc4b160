// The Direct3D half of the device wrapper: the IDirect3D9 object, the mode list, device creation,
// the default pipeline state, the default targets, the repeated index buffer, the material and
// the texture-stage helpers.
#include "render/CD3D.h"

#include "base/Language.h"
#include "base/Log.h"
#include "base/UserMessage.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/RenderTexture.h"
#include "render/win32/D3DConvert.h"

#include <windows.h>

#include <cstring>
#include <vector>

// Brings up Direct3D and the device, then keeps the fixed-function pipeline in a known state.
// initDirect3D comes first, because init refuses to run without the interface it makes; init then
// finds or creates the window, creates the device, sets the default states, takes the default
// targets and starts the engine modules, in that order. The later helpers do nothing without a
// device. setMaterial passes a Material by cast, which is why its size is checked here; the order
// of its fields has to match too.
static_assert(sizeof(Material) == sizeof(D3DMATERIAL9), "Material must match D3DMATERIAL9");

namespace {

// One set of capabilities for the process. It is all zeros until initDirect3D fills it, so a
// feature test made earlier finds nothing supported.
D3DCAPS9& capsStorage() {
    static D3DCAPS9 caps = {};
    return caps;
}

const char* const kWindowClass = "Veldana Engine Window Class";

DWORD floatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Used for windowed mode only. Destroying the window posts the quit message, which ends a message
// loop built on GetMessage or PeekMessage.
LRESULT CALLBACK engineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

const _D3DCAPS9& CD3D::getCaps() const { return capsStorage(); }

bool CD3D::initDirect3D(HWND owner) {
    if (direct3D) return true;
    direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3D) {
        UserMessage::show(owner,
                          "Die Veldana-Engine basiert auf der neusten Technologie von DirectX 9.0c."
                          "\n\nBitte installieren sie DirectX 9.0c oder h\xF6her.",
                          "Info", MB_OK);
        return false;
    }
    direct3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &capsStorage());
    enumerateModes();
    return true;
}

void CD3D::releaseDirect3D() {
    releaseCom(direct3D);
    releaseModes();
}

// Reads the modes of the first adapter in the 32-bit X8R8G8B8 format and passes on their sizes
// alone. Direct3D lists a size once for each refresh rate, so 1024 x 768 at 60 and 75 Hz arrives
// here as two equal entries.
void CD3D::enumerateModes() {
    if (!direct3D) return;
    const UINT n = direct3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8);
    std::vector<DisplayMode> list;
    list.reserve(n);
    for (UINT j = 0; j < n; ++j) {
        D3DDISPLAYMODE mode = {};
        // A mode that cannot be read is skipped, so the list may be shorter than n.
        if (SUCCEEDED(direct3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, j, &mode)))
            list.push_back(DisplayMode{static_cast<int32_t>(mode.Width), static_cast<int32_t>(mode.Height)});
    }
    setModes(list.data(), static_cast<int>(list.size()));
}

HWND CD3D::init(HICON icon, DisplaySettings& settings, const char* title, HWND givenWindow,
                bool newLog) {
    if (newLog) Log::open("Protokoll.txt");
    Log::write("/////////////////////////////////////////////////////////////////////////////////\n");
    Log::write("****************************** Veldana Engine ***********************************\n");
    // One call, so a line of another thread cannot land inside the banner's line.
    Log::write("****************************** Version : %s ************************************\n",
               "4.0");
    Log::write("************************ Made for the Veldana desktop ***************************\n");
    Log::write("/////////////////////////////////////////////////////////////////////////////////\n\n\n");
    Log::enter("CD3D", "init");
    if (!direct3D) {
        Log::error("Direct3D was not initialized. Please call first CD3D::initDirect3D()!");
        return nullptr;
    }

    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!givenWindow) {
        Log::info("CreateWindowEx()");
        WNDCLASSA windowClass = {};
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = settings.windowed == 1 ? engineWindowProc : DefWindowProcA;
        windowClass.hInstance = instance;
        windowClass.hIcon = icon;
        windowClass.lpszClassName = kWindowClass;
        if (!RegisterClassA(&windowClass)) {
            Log::error("in RegisterClass(&wndClass)");
            return nullptr;
        }
        const DWORD style = settings.windowed == 1 ? 0x12CF0000 : 0x90000000;
        givenWindow = CreateWindowExA(0, kWindowClass, title ? title : "", style, 0, 0,
                                      settings.width, settings.height, nullptr, nullptr, instance,
                                      nullptr);
    }
    window = givenWindow;
    displaySettings = settings;
    correctResolution(settings);
    presentParameters = buildPresentParameters(settings);

    static const struct {
        DWORD flags;
        const char* text;
    } tries[] = {
        {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE | D3DCREATE_MULTITHREADED,
         "D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE"},
        {D3DCREATE_HARDWARE_VERTEXPROCESSING, "D3DCREATE_HARDWARE_VERTEXPROCESSING"},
        {D3DCREATE_MIXED_VERTEXPROCESSING, "D3DCREATE_MIXED_VERTEXPROCESSING"},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING, "D3DCREATE_SOFTWARE_VERTEXPROCESSING"},
    };
    const char* vertexProcessing = nullptr;
    for (const auto& t : tries) {
        D3DPRESENT_PARAMETERS p = toD3D(presentParameters, window);
        if (SUCCEEDED(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, window, t.flags, &p, &device))) {
            vertexProcessing = t.text;
            break;
        }
        device = nullptr;
    }
    if (!device) {
        const String& text = Language::get().getText("D3D_Init_Error");
        UserMessage::show(window, text.c_str(), Language::get().getText("Error").c_str(),
                          MB_ICONEXCLAMATION);
        Log::error("%s", text.c_str());
        return nullptr;
    }

    D3DADAPTER_IDENTIFIER9 identifier = {};
    direct3D->GetAdapterIdentifier(0, 0, &identifier);
    Log::info("Driver:           %s", identifier.Driver);
    Log::info("Description:      %s", identifier.Description);
    Log::info("DeviceName:       %s", identifier.DeviceName);
    Log::info("DriverVersion:    %i", static_cast<int>(identifier.DriverVersion.LowPart));
    Log::info("Vertexprocessing: %s", vertexProcessing);
    Log::info("Resolution:       %ix%i", static_cast<int>(backBufferWidth), static_cast<int>(backBufferHeight));
    Log::info(settings.trueColor ? "Color Resolution: 32Bit" : "Color Resolution: 16Bit");
    Log::info(settings.vsync ? "VSync:            Enabled" : "VSync:            Disabled");

    resetPending = 0;
    setDefaultStates();
    acquireDefaultTargets();
    startEngineModules();
    return window;
}

// Each successful Get call adds a reference that the engine must release, and the back buffer's
// must be gone before a device reset. The null checks keep a repeated call from overwriting a
// pointer still held; after a release the pointers must be null for this to fetch them again.
void CD3D::acquireDefaultTargets() {
    if (!device) return;
    if (!defaultRenderTarget) device->GetRenderTarget(0, &defaultRenderTarget);
    if (!defaultDepthSurface) device->GetDepthStencilSurface(&defaultDepthSurface);
}

// Sets the baseline that drawing code returns to after its own changes, as Billboard::render does
// with the blend factors. A default changed here must be changed in those places as well.
void CD3D::setDefaultStates() {
    IDirect3DDevice9* d = device;
    if (!d) return;
    Camera& camera = Camera::get();
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    d->SetRenderState(D3DRS_AMBIENT, 0xFF000000);
    // With alpha testing on, a pixel passes when its alpha is at least the reference value: with a
    // reference of 128, 128 passes and 127 does not.
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    for (DWORD sampler = 1; sampler <= 3; ++sampler) {
        d->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    }
    camera.setProjection();
    camera.update();
    d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    d->SetRenderState(D3DRS_FOGDENSITY, 0);
    if (camera.fogEnabled) {
        // The distances go over as float bits. Linear fog uses this start and end and ignores the
        // density.
        d->SetRenderState(D3DRS_FOGSTART, floatBits(camera.fogStart));
        d->SetRenderState(D3DRS_FOGEND, floatBits(camera.fogEnd));
        d->SetRenderState(D3DRS_FOGCOLOR, camera.fogColour.value | 0xFF000000u);
    }
    d->SetRenderState(D3DRS_RANGEFOGENABLE, camera.fogEnabled ? TRUE : FALSE);
    for (DWORD sampler = 0; sampler <= 2; ++sampler)
        d->SetSamplerState(sampler, D3DSAMP_MIPMAPLODBIAS, floatBits(camera.mipLodBias));
    Light::get().apply();
}

// Makes a 16-bit index buffer with room for the pattern repeated the given number of times and
// lets fillRepeatedIndices write it. The caller owns the returned buffer; null means bad input or
// a failed Direct3D call, and both are logged.
IDirect3DIndexBuffer9* CD3D::createRepeatedIndexBuffer(Array<int16_t>& pattern, int copies) {
    const int n = pattern.getSize();
    // The last test keeps the byte count within a signed 32-bit value by dividing instead of
    // multiplying. For 1000 copies the pattern may have up to 1073741 indices. Copies are checked
    // for zero first, since they are the divisor.
    if (!device || n <= 0 || copies <= 0 || n > 0x7FFFFFFF / 2 / copies) {
        Log::write("Error in CD3D::createRepeatedIndexBuffer(): no device or no pattern.\n");
        return nullptr;
    }
    const UINT bytes = static_cast<UINT>(n) * static_cast<UINT>(copies) * 2u;
    IDirect3DIndexBuffer9* buffer = nullptr;
    HRESULT hr = device->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                           D3DPOOL_MANAGED, &buffer, nullptr);
    if (FAILED(hr) || !buffer) {
        Log::write("Error in CD3D::createRepeatedIndexBuffer(): CreateIndexBuffer failed (0x%08lX).\n",
                   static_cast<unsigned long>(hr));
        return nullptr;
    }
    void* data = nullptr;
    // A size of 0 locks the whole buffer.
    hr = buffer->Lock(0, 0, &data, 0);
    if (FAILED(hr) || !data) {
        Log::write("Error in CD3D::createRepeatedIndexBuffer(): Lock failed (0x%08lX).\n",
                   static_cast<unsigned long>(hr));
        buffer->Release();
        return nullptr;
    }
    fillRepeatedIndices(pattern, copies, static_cast<uint16_t*>(data));
    buffer->Unlock();
    return buffer;
}

// The device keeps its own copy of the matrix, so a change to worldMatrix has no effect on drawing
// until this is called.
void CD3D::applyWorldTransform() {
    if (device) device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(&worldMatrix));
}

void CD3D::setMaterial(const Material& material) {
    if (device) device->SetMaterial(reinterpret_cast<const D3DMATERIAL9*>(&material));
}

// The stage takes its coordinates from the reflection vector in camera space instead of from the
// vertices. It has three components, as a cube map needs, and a texture matrix set for the stage
// can turn it into world space.
void CD3D::enableReflectionTexCoords(int stage) {
    if (!device) return;
    device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3);
    device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
}

void CD3D::disableReflectionTexCoords(int stage) {
    if (!device) return;
    device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    // Every stage goes back to coordinate set 0, whatever its number, so stage 1 then reads the
    // same set as stage 0.
    device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, 0);
}

// Prepares a stage to cast a texture onto geometry like a slide projector. The caller still has to
// set the stage's texture matrix, and has to put back the depth write, blending, addressing and
// fog changes made here, as this method has no counterpart that does.
void CD3D::setProjectiveTextureStage(int stage) {
    if (!device) return;
    device->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    // The texture matrix turns the camera-space position into three values and the first two are
    // divided by the third: (2, 1, 4) samples at (0.5, 0.25).
    device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED);
    // Points outside the image repeat its edge texels instead of tiling the picture.
    device->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    Camera::get().suspendFog(0);
}
