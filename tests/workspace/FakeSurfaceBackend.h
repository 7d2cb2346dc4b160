// A room backend for the portable tests: records each draw as a line of text. Installed for the
// lifetime of the object.
#pragma once

#include "base/matrix4d.h"
#include "base/polygon3d.h"
#include "workspace/SurfaceBackend.h"

#include <string>
#include <vector>

class FakeSurfaceBackend : public Workspace::SurfaceBackend {
public:
    FakeSurfaceBackend() { use(this); }
    ~FakeSurfaceBackend() override { use(nullptr); }

    std::vector<std::string> calls;
    std::vector<int> polygonSizes;
    int32_t edge = 0;
    matrix4d frameWorld;

    void beginRoom(const Buffers&, const Material&, bool user) override {
        calls.push_back(user ? "begin user" : "begin built-in");
    }
    void drawRoom(const Buffers&, StructTexture&, const matrix4d* m, int32_t start, int32_t triangles) override {
        calls.push_back("room " + std::to_string(start) + "+" + std::to_string(triangles) +
                        (m ? " scaled " + std::to_string(int(m->m[0][0])) : ""));
    }
    void endRoom(bool user) override { calls.push_back(user ? "end user" : "end built-in"); }
    void beginLights() override { calls.push_back("lights"); }
    void drawLitRoom(const Buffers&) override { calls.push_back("lit"); }
    void drawShadowPolygons(polygon3d* polygons, int32_t count) override {
        calls.push_back("shadow");
        for (int32_t i = 0; i < count; ++i) polygonSizes.push_back(polygons[i].count);
    }
    void endLights() override { calls.push_back("end lights"); }
    void drawPictureFrame(const Buffers&, int32_t triangles, const matrix4d& world, StructTexture&,
                          StructTexture*) override {
        frameWorld = world;
        calls.push_back("frame " + std::to_string(triangles));
    }
    void release(Buffers& buffers) override { buffers = Buffers(); }
    int32_t maxTextureEdge() override { return edge; }
};
