// Off-screen rendering: the pool of render textures, one per (width, height, kind), each with a
// system-memory twin the processor can lock, one depth surface shared by all of them, and the
// stack of bound colour and depth targets that lets a pass restore the previous ones.
//
// The pool entries and the shared depth surface live in the default pool and are registered
// with DefaultPool, so a device reset releases and re-creates them; the lock twins stay.
#pragma once

#include "base/List.h"
#include "render/DefaultPool.h"
#include "render/StructTexture.h"

struct IDirect3DSurface9;

class RenderTexture : public DefaultPool::Object {
public:
    static constexpr int kKindShadow = 0;
    static constexpr int kKindEnvironment = 1;
    static constexpr int kStackCapacity = 32;
    static constexpr int kSharedDepthEdge = 512;

    struct TargetPair {
        IDirect3DSurface9* colour;
        IDirect3DSurface9* depth;
    };

    int width;
    int height;
    int kind;
    // "Render Texture": width x height, 1 level, render target, A8R8G8B8, default pool.
    StructTexture colourTexture;
    // "Render Lock Texture": the same size in system memory.
    StructTexture lockTexture;
    IDirect3DSurface9* colourSurface;
    IDirect3DSurface9* lockSurface;

    ~RenderTexture() override;

    // The pool owns its entries, in creation order.
    static List<RenderTexture*>& pool();
    // The entry of exactly this size and kind, created (with the shared depth surface) when
    // missing.
    static RenderTexture* getEntry(int width, int height, int kind);
    static void freePool();

    // The 512 x 512 depth surface of every pool target; created on first need.
    static IDirect3DSurface9* sharedDepth();
    static bool createSharedDepth();
    static void releaseSharedDepth();

    // Binds the pair and pushes it; refused (trace line, nothing bound) when the stack is full.
    static bool useRenderTarget(IDirect3DSurface9* colour, IDirect3DSurface9* depth);
    // Pops the top pair and binds the one below; the base entry is never popped.
    static bool usePrevRenderTarget();
    // Entry 0 = the device's own targets, count 1 (after device creation and every reset).
    static void setBaseTarget(IDirect3DSurface9* colour, IDirect3DSurface9* depth);
    static void clearTargetStack();
    static int getTargetCount();
    static const TargetPair& getTarget(int index);

    // DefaultPool::Object: the colour texture and its surface.
    void releaseDefault() override;
    bool recreateDefault() override;
    bool holdsDefault() const override { return !colourTexture.isDefault() || colourSurface; }

private:
    RenderTexture(int width, int height, int kind);
    // Windows: the Direct3D objects (win32/); native: nothing is created. A texture that cannot
    // be created leaves its handle on the default texture and its surface null, so nothing is
    // ever bound as a target that is not one.
    bool createColour();
    void releaseColour();
    bool createLock();
    void releaseLock();
};
