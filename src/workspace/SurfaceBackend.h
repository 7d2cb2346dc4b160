// The device side of the room and of the picture frame hanging in it. The room decides what is
// drawn in which order (portable, Surface.cpp, RoomLighting.cpp, PictureFrame.cpp); a backend only
// sets the states and issues the draws. The Windows build draws on the engine's Direct3D 9 device;
// the native build's backend (native/NoSurfaceDevice.cpp) draws nothing, and tests install a fake
// that records the calls.
#pragma once

#include "workspace/Workspace.h"

#include <cstdint>

class Material;
class StructTexture;
class matrix4d;
class polygon3d;
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

class Workspace::SurfaceBackend {
public:
    // Device buffers of a mesh in the room's 32-byte vertex layout.
    struct Buffers {
        IDirect3DVertexBuffer9* vertices = nullptr;
        IDirect3DIndexBuffer9* indices = nullptr;
        int32_t vertexCount = 0;
    };

    virtual ~SurfaceBackend() = default;

    // The backend in use: the one installed by use(), else the platform's.
    static SurfaceBackend& current();
    // Installs a backend (tests); null goes back to the platform's.
    static void use(SurfaceBackend* backend);
    static SurfaceBackend& platform();

    // World matrix identity, the room's buffers and material bound. User textures are scaled by
    // texture matrices (2-component texture transform); the built-in ones clamp in u and v.
    virtual void beginRoom(const Buffers& room, const Material& material, bool userTextures) = 0;
    // triangles from startIndex with the texture on stage 0 and, when given, its texture matrix;
    // depth test and writes off for the draw, in a scene of its own.
    virtual void drawRoom(const Buffers& room, StructTexture& texture, const matrix4d* textureMatrix,
                          int32_t startIndex, int32_t triangles) = 0;
    // Texture transform off or wrapping in u and v again.
    virtual void endRoom(bool userTextures) = 0;

    // Stage 0 set up for projected textures before the light pass.
    virtual void beginLights() = 0;
    // The whole room once more with the states the applied light projector left (its blend
    // decides how the light adds to the room), depth off, in one scene.
    virtual void drawLitRoom(const Buffers& room) = 0;
    // Shadow polygons as triangle fans (fewer than 3 points draw nothing), depth off, one scene.
    virtual void drawShadowPolygons(polygon3d* polygons, int32_t count) = 0;
    // The projector states back to their defaults.
    virtual void endLights() = 0;

    // The picture frame: the bars (all but the last 4 vertices and 2 triangles) tinted and
    // mirroring the reflection (an environment map; null: the tint alone), then the picture quad
    // with the wallpaper, in one scene.
    virtual void drawPictureFrame(const Buffers& frame, int32_t triangleCount, const matrix4d& world,
                                  StructTexture& wallpaper, StructTexture* reflection) = 0;
    // Releases the device buffers and empties the record.
    virtual void release(Buffers& buffers) = 0;
    // The largest texture edge the device takes; 0 when there is no device.
    virtual int32_t maxTextureEdge() = 0;
};

