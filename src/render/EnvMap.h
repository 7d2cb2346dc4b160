// Environment maps: cube textures holding what the scene looks like from one point, for shiny
// objects to reflect. Kind 0 is a static managed cube texture ("EnvMap"); kind 1 ("Dyn Env Map")
// is a render-target cube texture that update redraws from a position, one face at a time,
// through the owner's render callback. The faces follow the camera: each face view is the
// camera's view rotation followed by the face rotation, so owners look the map up with
// camera-space reflection vectors. A dynamic map can carry a sky sprite with the sun texture,
// placed toward the light and drawn into each face after the scene.
//
// Mode 2 lets the device fill the mip levels; mode 1 renders each face once into a pool texture
// and fills the levels by drawing it as a shrinking screen quad; other modes draw level 0 only.
//
// Dynamic maps live in the default pool and are registered with DefaultPool: a device reset
// releases them and redraws them at once from their last position. An owner that passes a
// signature of the scene (EnvMapSignature) has its map redrawn only when the signature differs
// from the one of the last redraw. The gating, the mode choice, the face table and the sky
// placement are portable; the drawing is in win32/.
#pragma once

#include "base/List.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "render/DefaultPool.h"
#include "render/StructTexture.h"

#include <cstdint>

class Billboard;
class RenderTexture;
struct IDirect3DSurface9;

class EnvMap : public DefaultPool::Object {
public:
    using RenderCallback = void (*)();
    using Clock = uint32_t (*)();

    static constexpr int32_t kKindStatic = 0;
    static constexpr int32_t kKindDynamic = 1;
    static constexpr int32_t kModeLevelsFromPool = 1;
    static constexpr int32_t kModeAutoMipmaps = 2;
    // HRESULT values of RenderBackend::checkCubeAutoMipmaps (CheckDeviceFormat).
    static constexpr long kCheckOk = 0;
    static constexpr long kCheckNoAutoGen = 0x0876086F;
    static constexpr long kCheckNotAvailable = static_cast<long>(0x8876091Au);

    RenderCallback renderCallback;
    int32_t kind;
    int32_t mode = 0;
    int32_t edge = 0;
    int32_t levels = 0;
    vec3d position;
    RenderTexture* poolEntry = nullptr;
    IDirect3DSurface9* depthSurface = nullptr;
    StructTexture cubeTexture;
    uint32_t lastUpdate = 0;
    // Redraws of this map: other maps that show it count them in their signatures.
    uint32_t drawCount = 0;
    // The scene signature of the last redraw; none after a creation or a reset, which draw anew.
    uint64_t drawnSignature = 0;
    bool hasDrawnSignature = false;
    List<EnvMap*>::Node* listNode = nullptr;
    int32_t skyFlag;
    Billboard* skySprite = nullptr;
    StructTexture skyTexture;

    EnvMap(RenderCallback callback, int32_t kind, int32_t skyFlag);
    ~EnvMap() override;
    EnvMap(const EnvMap&) = delete;
    EnvMap& operator=(const EnvMap&) = delete;

    static void create(EnvMap* map, int32_t mode, int32_t edge, int32_t levels);
    // Redraws a dynamic map when at least interval ms passed since its last redraw (0: always).
    static void update(EnvMap* map, const vec3d& position, uint32_t interval);
    // As update, and only when the scene's signature differs from the one of the last redraw.
    static void update(EnvMap* map, const vec3d& position, uint32_t interval, uint64_t signature);
    static StructTexture& getTexture(EnvMap* map) { return map->cubeTexture; }
    // Releases the cube texture and the depth surface, leaves the map list, deletes the sprite.
    static void release(EnvMap* map);
    // After a device reset: the cube texture and depth surface again, then a redraw at once.
    static void recreate(EnvMap* map);
    // The engine's shutdown: every listed map lets go of its device objects; the list empties.
    static void freeAll();
    static List<EnvMap*>& instances();

    static void createSky(EnvMap* map);
    static void updateSky(EnvMap* map, const vec3d& position);
    static void drawSky(EnvMap* map);

    // --- the portable rules ---
    // True when a map of this kind and edge is due at time now (unsigned ms arithmetic).
    static bool isDue(int32_t kind, int32_t edge, uint32_t lastUpdate, uint32_t now, uint32_t interval);
    // Due by the interval and showing a scene other than the last redraw's (or none drawn yet).
    static bool isRedrawDue(const EnvMap& map, uint32_t now, uint32_t interval, uint64_t signature);
    // Mode 2 stays only when the device builds the mip chain of the format itself (D3D_OK); a
    // format that is usable without automatic mipmaps (D3DOK_NOAUTOGEN) or not at all takes
    // mode 1, which fills the levels itself.
    static int32_t chooseMode(int32_t mode, long checkResult);
    // The mip levels a cube texture of the edge gets for a levels request (0: the full chain).
    static int32_t levelCount(int32_t edge, int32_t levels);
    // Face rotations in Direct3D's cube-face order (+X, -X, +Y, -Y, +Z, -Z).
    static const matrix4d& faceRotation(int face);
    // Perspective of 90 degrees, aspect 1, near 0.5, far 1000.
    static const matrix4d& projection();
    // The view of a face: camera view x face rotation with the translation of the position.
    static matrix4d faceView(const matrix4d& cameraView, int face, const vec3d& position);
    // The sky sprite's world matrix and tint for a light vector and diffuse colour.
    static matrix4d skyMatrix(const vec3d& light, const vec3d& position);
    static uint32_t skyColour(float red, float green, float blue);

    // Redraws of every map since the start (six scene passes each: the frame cost of the maps).
    static uint32_t& redraws();

    // The millisecond clock of the redraw gating; null goes back to the platform's.
    static void useClock(Clock clock);

    // DefaultPool::Object (dynamic maps).
    void releaseDefault() override;
    bool recreateDefault() override;
    bool holdsDefault() const override;

    // True while the map's cube texture exists on the device.
    bool hasCubeTexture() const;

private:
    // Windows build: the cube texture (into the map's own stored record when it still has one,
    // as after a reset), the depth surface or pool entry of a dynamic map. Releasing keeps the
    // record, so the handles that show the map stay its users.
    static void createDeviceObjects(EnvMap* map);
    static void releaseDeviceObjects(EnvMap* map);
    static void redraw(EnvMap* map, const vec3d& position, uint32_t now);
    static void draw(EnvMap* map);
};
