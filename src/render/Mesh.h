// The indexed triangle mesh over a vertex layout V: vertices and 16-bit indices in block-grown
// arrays, a name, a format, a bounding box and a texture. Loaders and builders append through the MeshTools
// slots; the mesh then becomes device buffers (the room, the picture frame) or a mesh group
// (entities). The builders for rectangles and frame bars are in MeshBuilders.h.
#pragma once

#include "base/DynArray.h"
#include "base/String.h"
#include "base/matrix4d.h"
#include "base/vec2d.h"
#include "base/vec3d.h"
#include "render/MeshBuffers.h"
#include "render/MeshTools.h"
#include "render/StructTexture.h"
#include "render/VertexData.h"

#include <cstdint>
#include <cstring>

template <typename V>
class Mesh : public MeshTools {
public:
    Mesh(uint32_t format, const String& name) : format(format), name(name) {}
    ~Mesh() override { clear(); }

    // The mesh becomes a user of the other handle's texture.
    void setTexture(const StructTexture& other) override { textureHandle = other; }
    StructTexture* texture() override { return &textureHandle; }
    void setBounds(const BoundingBox& box) override { boundingBox = box; }
    BoundingBox* bounds() override { return &boundingBox; }
    VertexInterface& vertex(int i) override {
        VertexData<V>& v = vertices[i];
        v.bind(format);
        return v;
    }
    int* vertexCountRef() override { return &vertexCount; }
    short& index(int i) override { return indices[i]; }
    short* indexData() override { return indices.getData(); }
    int* indexCountRef() override { return &indexCount; }

    uint32_t getFormat() const { return format; }
    const String& getName() const { return name; }
    int getVertexCount() const { return vertexCount; }
    int getIndexCount() const { return indexCount; }

    // Frees the vertex and index storage, empties the counts and lets the texture go (the default
    // texture shows until another is set); name, format and box stay.
    void clear() {
        vertices.freeData();
        indices.freeData();
        vertexCount = 0;
        indexCount = 0;
        textureHandle.release();
    }

    // Grows the box (from what it holds) over every vertex in use, then centres it.
    void computeBounds() {
        for (int i = 0; i < vertexCount; ++i) {
            const vec3d& p = vertex(i).getPosition();
            boundingBox.min.minimize(p);
            boundingBox.max.maximize(p);
        }
        boundingBox.updateCentre();
    }

    // Bytes of the vertices in use in a vertex buffer: the stride is the size of V.
    int vertexBufferSize() const { return vertexCount * static_cast<int>(sizeof(V)); }
    int indexBufferSize() const { return indexCount * static_cast<int>(sizeof(short)); }
    // Writes the payloads of the vertices in use, one after the other, to target.
    void copyVertices(void* target) {
        unsigned char* out = static_cast<unsigned char*>(target);
        for (int i = 0; i < vertexCount; ++i) std::memcpy(out + i * sizeof(V), &vertices[i].payload, sizeof(V));
    }

    // Device buffers of the vertices and indices in use (usage and pool as D3DUSAGE / D3DPOOL
    // values); the caller owns them. Null when there is no device or the device refuses.
    IDirect3DVertexBuffer9* createVertexBuffer(uint32_t usage, uint32_t pool) {
        return MeshBuffers::createVertexBuffer(vertexBufferSize(), usage, format, pool, &fillVertices, this);
    }
    IDirect3DIndexBuffer9* createIndexBuffer(uint32_t usage, uint32_t pool) {
        return MeshBuffers::createIndexBuffer(indexBufferSize(), usage, pool, indices.getData());
    }

    // A textured rectangle with centre, normal n and up direction u (right = n x u), flat or with
    // corners rounded by rounding / 2 in k arc steps; see MeshBuilders.h.
    void addBox(const vec3d& centre, const vec3d& n, const vec3d& u, const vec2d& size, float rounding,
                uint32_t segments, int addIndices, int singleVertices);
    // addBox with centre = row 3, normal = row 2 and up = row 1 of m.
    void addBoxFromMatrix(const matrix4d& m, const vec2d& size, float rounding, uint32_t segments,
                          int addIndices, int singleVertices);
    // One mitred bar of a picture frame: length dims.y along axis, a rounded profile of width
    // dims.x and height dims.z, its ends turned by the mitre angles (degrees).
    void addFrameBar(const vec3d& position, const vec3d& axis, const vec3d& sideAxis, const vec3d& dims,
                     const vec2d& mitre1, const vec2d& mitre2, float rounding, uint32_t segments, int noCaps);

private:
    static void fillVertices(void* target, void* mesh) { static_cast<Mesh*>(mesh)->copyVertices(target); }

    // Writes vertex vertexCount and counts it.
    void appendVertex(const vec3d& position, const vec3d& normal, const vec2d& texCoord) {
        VertexInterface& v = vertex(vertexCount++);
        if (vec3d* p = v.positionPtr()) *p = position;
        if (vec3d* n = v.normalPtr()) *n = normal;
        if (vec2d* t = v.texCoordPtr()) *t = texCoord;
    }
    void appendIndex(int i) { indices[indexCount++] = static_cast<short>(i); }
    void setNormal(int i, const vec3d& normal) {
        if (vec3d* n = vertex(i).normalPtr()) *n = normal;
    }

    uint32_t format;
    String name;
    DynArray<VertexData<V>> vertices{64};
    DynArray<short> indices{64};
    int vertexCount = 0;
    int indexCount = 0;
    BoundingBox boundingBox;
    StructTexture textureHandle;
};

#include "render/MeshBuilders.h"
