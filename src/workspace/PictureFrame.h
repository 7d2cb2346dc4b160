// The idle view's picture: the desktop wallpaper in a mitred frame hanging on the room's +y wall.
// The frame is built around the wallpaper's proportions when the idle view starts and released
// when the camera has gone back; getViewMatrix is the camera pose that fits the picture's corners
// to the screen. One object, reached through PictureFrame::get.
//
// Geometry, fit and the load decisions are portable; the draw goes through the SurfaceBackend.
#pragma once

#include "base/BoundingBox.h"
#include "base/String.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "render/StructTexture.h"
#include "render/VertexFormats.h"
#include "workspace/SurfaceBackend.h"

#include <cstdint>

class EnvMap;
class Frustum;
template <typename V>
class Mesh;

class PictureFrame {
public:
    struct Vertex : MeshVertexLayout {
        static constexpr uint32_t format = VertexFormat::mesh;
    };

    // The picture is this wide in model units; its height follows the wallpaper's proportions.
    static constexpr float kPictureWidth = 10.0f;

    static PictureFrame& get();
    ~PictureFrame();
    PictureFrame(const PictureFrame&) = delete;
    PictureFrame& operator=(const PictureFrame&) = delete;

    void setMatrix(const matrix4d& m) { world = m; }
    const matrix4d& getMatrix() const { return world; }

    // True when the desktop has a wallpaper whose size can be read: the idle view starts only
    // for a picture the frame can be built around.
    bool hasWallpaper() const;
    static bool isUsableWallpaper(const String& path);

    // Builds the frame around the desktop's wallpaper (nothing when loaded); false when there is
    // no readable wallpaper, and the frame then stays unloaded.
    bool load();
    bool load(const String& path);
    // The frame's mesh for a picture of proportion k = height / width, placed by the world matrix.
    void buildMesh(Mesh<Vertex>& mesh, float k) const;

    // Draws the frame when loaded and not wholly outside the frustum.
    void render(const Frustum& view);
    void render();

    // The idle view's camera pose (one shared matrix, overwritten by the next call), for the
    // camera's field of view and the back buffer's size.
    const matrix4d& getViewMatrix(float fieldOfView, uint32_t width, uint32_t height) const;
    const matrix4d& getViewMatrix() const;

    void release();

    bool isLoaded() const { return loaded != 0; }
    int32_t getVertexCount() const { return vertexCount; }
    int32_t getTriangleCount() const { return triangleCount; }
    const vec3d* getCorners() const { return corners; }
    const BoundingBox& getBounds() const { return bounds; }
    StructTexture& getWallpaper() { return wallpaper; }
    // The environment map the bars mirror (the icons'), set by the workspace; without one the
    // bars show their tint alone.
    void setEnvironmentMap(EnvMap* map) { environmentMap = map; }

private:
    PictureFrame() = default;

    uint32_t vertexFormat = VertexFormat::mesh;
    int32_t loaded = 0;
    Workspace::SurfaceBackend::Buffers buffers;
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
    vec3d corners[4];
    StructTexture wallpaper;
    BoundingBox bounds;
    matrix4d world;
    EnvMap* environmentMap = nullptr;
};
