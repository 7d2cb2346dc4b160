// The native build has no device: its room backend draws nothing and holds no buffers.
#include "workspace/SurfaceBackend.h"

namespace {
class NoSurfaceDevice : public Workspace::SurfaceBackend {
public:
    void beginRoom(const Buffers&, const Material&, bool) override {}
    void drawRoom(const Buffers&, StructTexture&, const matrix4d*, int32_t, int32_t) override {}
    void endRoom(bool) override {}
    void beginLights() override {}
    void drawLitRoom(const Buffers&) override {}
    void drawShadowPolygons(polygon3d*, int32_t) override {}
    void endLights() override {}
    void drawPictureFrame(const Buffers&, int32_t, const matrix4d&, StructTexture&, StructTexture*) override {}
    void release(Buffers& buffers) override { buffers = Buffers(); }
    int32_t maxTextureEdge() override { return 0; }
};
}  // namespace

Workspace::SurfaceBackend& Workspace::SurfaceBackend::platform() {
    static NoSurfaceDevice backend;
    return backend;
}
