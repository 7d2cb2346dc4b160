// The engine's one Direct3D 9 wrapper: the IDirect3D9 object and the device, the display settings
// and present parameters, the adapter's mode list, the default render target and depth surface,
// the projection and view matrix stacks, the texture-size limits, and the engine's start-up
// (init), device-loss recovery (reset) and shutdown (free).
//
// The mode list, present parameters, matrix stacks, present and the reset sequence are portable
// and reach the device through RenderBackend; what needs the Direct3D objects themselves is
// defined in win32/.
#pragma once

#include "base/Array.h"
#include "base/matrix4d.h"
#include "render/PresentParameters.h"

#include <cstdint>

class Material;
struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DSurface9;
struct IDirect3DIndexBuffer9;
struct _D3DCAPS9;
struct HWND__;
struct HICON__;

class CD3D {
public:
    struct DisplaySettings {
        int32_t width;
        int32_t height;
        int32_t windowed;
        int32_t trueColor;
        int32_t multiSampleType;
        int32_t multiSampleQuality;
        int32_t vsync;
        DisplaySettings();
    };

    struct DisplayMode {
        int32_t width;
        int32_t height;
    };

    struct TextureLimits {
        int32_t maxTextureEdge;
        int32_t shadowBaseEdge;
    };

    // The start-up and shutdown steps of the modules built on top of the engine (fonts and
    // widgets, particles and the other scenery, physics, audio). The program fills them in
    // before init; init and free call them at their fixed places (win32/EngineLifecycle.cpp).
    // A step left null is skipped.
    struct ModuleSteps {
        using Step = void (*)();
        Step initFonts = nullptr;       // the font renderer's buffers
        Step initParticles = nullptr;   // the particle buffers
        Step initPhysics = nullptr;     // the physics world
        Step removeWidgets = nullptr;   // the widget list is emptied, the widgets stay
        Step freeFonts = nullptr;       // the font buffers and every registered font
        Step freeScenery = nullptr;     // particles, terrain, sky, sun sprites, object list,
                                        // meadow, level-of-detail sprites
        Step freeWater = nullptr;
        Step freePhysics = nullptr;     // the physics world
        Step freeAudio = nullptr;       // the audio system
        Step releaseInput = nullptr;    // the input holder
    };

    static constexpr int kStackCapacity = 32;
    // Tries of one reset (80 ms apart) before it is left to the next checkDevice.
    static constexpr int kResetTries = 25;
    static constexpr unsigned kResetWaitMs = 80;

    IDirect3DDevice9* device;
    DisplaySettings displaySettings;
    PresentParameters presentParameters;
    DisplayMode* modes;
    uint32_t modeCount;
    matrix4d worldMatrix;
    TextureLimits textureLimits;
    int32_t clampTextures;
    int32_t resetting;
    matrix4d* projectionStack[kStackCapacity];
    matrix4d* viewStack[kStackCapacity];
    int32_t projectionCount;
    int32_t viewCount;
    HWND__* window;
    IDirect3D9* direct3D;
    IDirect3DSurface9* defaultRenderTarget;
    IDirect3DSurface9* defaultDepthSurface;
    int32_t cullMode;
    int32_t reversedCullMode;
    uint32_t hiddenGroups;
    // User clip planes in use: a part with a clip plane takes the next one for its draw.
    int32_t clipPlaneCount = 0;
    // Set when a reset could not be completed; checkDevice tries again, present waits.
    int32_t resetPending;
    ModuleSteps moduleSteps;

    static uint32_t backBufferWidth;
    static uint32_t backBufferHeight;
    static uint32_t backBufferFormat;
    static int32_t backBufferWindowed;
    static float backBufferAspect;

    static CD3D& get();
    static IDirect3DDevice9* getDevice() { return get().device; }

    // --- Windows only (win32/) ---
    // owner: the window that a failure's message box stands over.
    bool initDirect3D(HWND__* owner = nullptr);
    void releaseDirect3D();
    void enumerateModes();
    HWND__* init(HICON__* icon, DisplaySettings& settings, const char* title, HWND__* window,
                 bool newLog);
    void free();
    void setDefaultStates();
    void acquireDefaultTargets();
    const _D3DCAPS9& getCaps() const;
    // Null (and a trace line) when the buffer cannot be created or filled.
    IDirect3DIndexBuffer9* createRepeatedIndexBuffer(Array<int16_t>& pattern, int copies);
    void applyWorldTransform();
    void setMaterial(const Material& material);
    void enableReflectionTexCoords(int stage);
    void disableReflectionTexCoords(int stage);
    void setProjectiveTextureStage(int stage);

    // --- portable ---
    // Keeps each width x height once, in the order of first appearance.
    void setModes(const DisplayMode* list, int count);
    void releaseModes();
    // A size the mode list does not hold becomes the first listed one (640 x 480 without list).
    void correctResolution(DisplaySettings& settings) const;
    // The present parameters for settings (a windowed device takes the window's client size and
    // colour depth); also sets the engine-wide back-buffer values.
    PresentParameters buildPresentParameters(DisplaySettings settings);

    // Present; a lost device is reset. Nothing happens while a reset is pending.
    void present();
    // Tests the device; a lost device is reset, a pending reset is tried once more.
    void checkDevice();
    // Releases every default-pool resource, resets the device and re-creates them. Bounded:
    // false, with the reset left pending, when the device could not be reset within the given
    // tries, the window has no client area or the device reported an unexpected error.
    bool reset() { return runReset(kResetTries); }
    bool runReset(int tries);
    // Whether a frame can be drawn now. A pending reset is tried once more first: while the
    // loop draws every pass (a button held, the room moving) it never reaches checkDevice.
    bool readyToDraw();
    bool isResetting() const { return resetting != 0; }
    bool isResetPending() const { return resetPending != 0; }

    TextureLimits* getTextureLimits() { return &textureLimits; }
    void enableTextureClamp() { clampTextures = 1; }
    void disableTextureClamp() { clampTextures = 0; }

    // The index pattern repeated copies times, each copy offset by the largest entry + 1.
    // out holds pattern size x copies entries. Returns the entries written.
    static int fillRepeatedIndices(Array<int16_t>& pattern, int copies, uint16_t* out);

    // The matrix is set at once and stays referenced until it is popped. A push onto a full
    // stack and a pop of the base entry are refused with a trace line.
    bool pushProjection(matrix4d& m);
    bool pushView(matrix4d& m);
    bool popProjection();
    bool popView();

private:
    CD3D();
    CD3D(const CD3D&) = delete;
    CD3D& operator=(const CD3D&) = delete;
    void rebuildAfterReset();
    // The engine modules that start with the device and end with it, in their fixed order.
    void startEngineModules();
    void stopEngineModules();
};
