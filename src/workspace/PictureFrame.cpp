// The picture frame's geometry, loading, drawing order and view fit.
#include "workspace/PictureFrame.h"

#include "base/Log.h"
#include "render/Bitmap.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/EnvMap.h"
#include "render/Frustum.h"
#include "render/Mesh.h"
#include "workspace/PictureFramePlatform.h"

namespace {
// Bars 0.65 wide and 0.4 deep; their length grows by 0.65 x 0.71 so that the mitres meet.
constexpr float kBarWidth = 0.65f;
constexpr float kBarDepth = 0.4f;
constexpr float kMitreOverlap = 0.65f * 0.71f;
constexpr float kBarRounding = 0.4f;
constexpr float kNormalThreshold = 0.12f;
}  // namespace

PictureFrame& PictureFrame::get() {
    static PictureFrame frame;
    return frame;
}

PictureFrame::~PictureFrame() { release(); }

bool PictureFrame::isUsableWallpaper(const String& path) {
    if (path.isEmpty()) return false;
    int w = 0, h = 0;
    CImage::Bitmap::getResolution(path, w, h);
    return w > 0 && h > 0;
}

bool PictureFrame::hasWallpaper() const { return isUsableWallpaper(PictureFramePlatform::wallpaperPath()); }

bool PictureFrame::load() { return load(PictureFramePlatform::wallpaperPath()); }

void PictureFrame::buildMesh(Mesh<Vertex>& mesh, float k) const {
    const float height = kPictureWidth * k;
    const vec3d vertical(kBarWidth, height + kMitreOverlap, kBarDepth);
    const vec3d horizontal(kBarWidth, kPictureWidth + kMitreOverlap, kBarDepth);
    const float hv = (height + kMitreOverlap) / 2.0f - 0.000001f;
    const float hh = (kPictureWidth + kMitreOverlap) / 2.0f - 0.000001f;
    const vec3d side(0, 0, 1), alongY(0, 1, 0), alongX(1, 0, 0);
    mesh.addFrameBar(vec3d(-hh, 0, 0), alongY, side, vertical, vec2d(0, -45), vec2d(0, 45), kBarRounding, 3, 1);
    mesh.addFrameBar(vec3d(hh, 0, 0), alongY, side, vertical, vec2d(0, 45), vec2d(0, -45), kBarRounding, 3, 1);
    mesh.addFrameBar(vec3d(0, -hv, 0), alongX, side, horizontal, vec2d(0, 45), vec2d(0, -45), kBarRounding, 3, 1);
    mesh.addFrameBar(vec3d(0, hv, 0), alongX, side, horizontal, vec2d(0, -45), vec2d(0, 45), kBarRounding, 3, 1);
    mesh.addBox(vec3d(0, 0, 0), vec3d(0, 0, 1), vec3d(0, -1, 0), vec2d(kPictureWidth, height), 0, 3, 1, 1);
}

bool PictureFrame::load(const String& path) {
    if (loaded) return true;
    int w = 0, h = 0;
    if (!path.isEmpty()) CImage::Bitmap::getResolution(path, w, h);
    // Either side 0 (no wallpaper, an unknown format or a damaged header) builds no frame: the
    // proportion h / w would be infinite or zero.
    if (w <= 0 || h <= 0) {
        Log::write("PictureFrame::load(): the wallpaper \"%s\" has no readable size (%i x %i), no frame\n",
                   path.c_str(), w, h);
        return false;
    }
    const float k = static_cast<float>(h) / static_cast<float>(w);

    Mesh<Vertex> mesh(vertexFormat, "Picture Frame Mesh");
    buildMesh(mesh, k);
    MeshTools::transform(mesh, world);
    const int n = mesh.getVertexCount();
    for (int i = 0; i < 4; ++i) corners[i] = mesh.vertex(n - 4 + i).getPosition();
    MeshTools::buildTriangleTree(mesh);
    MeshTools::computeNormals(mesh, kNormalThreshold);
    mesh.setTree(nullptr);

    Workspace::SurfaceBackend& backend = Workspace::SurfaceBackend::current();
    // D3DUSAGE_WRITEONLY in D3DPOOL_MANAGED.
    buffers.vertices = mesh.createVertexBuffer(8, StructTexture::poolManaged);
    buffers.indices = mesh.createIndexBuffer(8, StructTexture::poolManaged);
    buffers.vertexCount = n;
    vertexCount = n;
    triangleCount = mesh.getIndexCount() / 3;
    bounds = *mesh.bounds();

    // The picture keeps its full resolution when the device takes a texture of its size; a larger
    // one is scaled down by the engine's usual size clamp instead of failing to load.
    const int32_t maxEdge = backend.maxTextureEdge();
    const bool fits = maxEdge <= 0 || (w <= maxEdge && h <= maxEdge);
    if (!fits) {
        Log::write("PictureFrame::load(): the wallpaper is %i x %i, larger than the device's %i, it is scaled down\n",
                   w, h, static_cast<int>(maxEdge));
    }
    CD3D& d3d = CD3D::get();
    if (fits) d3d.disableTextureClamp();
    wallpaper.load(path);
    d3d.enableTextureClamp();
    loaded = 1;
    return true;
}

void PictureFrame::render(const Frustum& view) {
    if (!loaded || Frustum::testBox(bounds, view) == Frustum::kOutside) return;
    // The vertices were moved into the room when the frame was built: drawn with the identity, or
    // the frame's placement would be applied twice and the picture would face away behind the wall.
    StructTexture* reflection = environmentMap ? &EnvMap::getTexture(environmentMap) : nullptr;
    Workspace::SurfaceBackend::current().drawPictureFrame(buffers, triangleCount, matrix4d(), wallpaper,
                                                          reflection);
}

void PictureFrame::render() { render(Camera::get().frustum); }

const matrix4d& PictureFrame::getViewMatrix(float fieldOfView, uint32_t width, uint32_t height) const {
    static matrix4d pose;
    matrix4d rotation;
    rotation.m[1][1] = 0.0f;
    rotation.m[1][2] = 1.0f;
    rotation.m[2][1] = -1.0f;
    rotation.m[2][2] = 0.0f;
    matrix4d projection;
    // An empty back buffer (no device yet) takes the 4:3 default rather than dividing by zero.
    const float aspect = width > 0 && height > 0 ? static_cast<float>(height) / static_cast<float>(width) : 0.75f;
    projection.setPerspective(fieldOfView, aspect, 0.5f, 40.0f);
    Frustum frustum;
    Frustum::fromMatrix(rotation * projection, frustum);
    for (int p = 2; p <= 5; ++p) {
        Plane& plane = frustum.planes[p];
        plane.setPoint(corners[0]);
        for (int c = 1; c < 4; ++c) {
            if (plane.classify(corners[c]) == Plane::kBehind) plane.setPoint(corners[c]);
        }
    }
    const matrix4d& fit = Frustum::visibleRect(frustum);
    pose.setIdentity();
    pose.m[1][1] = 0.0f;
    pose.m[1][2] = -1.0f;
    pose.m[2][1] = 1.0f;
    pose.m[2][2] = 0.0f;
    pose.m[3][0] = fit.m[3][0];
    pose.m[3][1] = fit.m[3][1];
    pose.m[3][2] = fit.m[3][2];
    return pose;
}

const matrix4d& PictureFrame::getViewMatrix() const {
    return getViewMatrix(Camera::get().fieldOfView, CD3D::backBufferWidth, CD3D::backBufferHeight);
}

void PictureFrame::release() {
    if (!loaded) return;
    Workspace::SurfaceBackend::current().release(buffers);
    wallpaper.release();
    vertexCount = triangleCount = 0;
    loaded = 0;
}
