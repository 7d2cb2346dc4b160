// Mesh parts that draw alike, gathered into one draw call each. Under a software device every
// draw call costs far more than the vertices it carries, and a desktop full of icons made one
// call per icon in every pass; the batcher copies each part's vertices into world space (kept
// while the part's matrix stays) and lays alike parts one after the other, so the device gets
// one call per set of alike parts with an identity world matrix.
//
// A part with a clip plane keeps its own call with its own matrix. Every other part is drawn
// from its world-space copy in every pass, even alone, so the mesh pass and the projector pass
// put exactly the same depths down for it (the projector pass draws over the mesh pass at equal
// depth).
//
// Back faces are left out of the world-space draws: a software device spends most of a frame
// setting up triangles, about half of a closed mesh faces away, and the device would drop them
// only after that set-up. Only triangles the device would surely cull go (clearly turned away
// in the current view, every corner in front of the eye); the rest stay for the device to decide.
// A projector that leaves no trace outside its square (the shadows) likewise gets no triangle
// that lies wholly outside it: in a pile every icon receives the shadows of the icons above,
// and most of a receiver's triangles lie beside a caster's small square.
#pragma once

#include "base/matrix4d.h"
#include "render/DrawList.h"
#include "render/EntityMeshPart.h"
#include "render/Projector.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class PartBatcher {
public:
    using Part = Entity::MeshPart;
    using Vertex = Entity::MeshVertex;

    // One draw call: either one part with its own matrix and buffers (worldSpace false), or the
    // world-space vertices and indices of one or more alike parts, drawn with the first part's
    // states.
    struct Draw {
        bool worldSpace = false;
        std::vector<Part*> parts;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };

    // The draws of one batching, valid until the next one.
    struct Draws {
        const Draw* first;
        size_t count;
        const Draw* begin() const { return first; }
        const Draw* end() const { return first + count; }
        size_t size() const { return count; }
        const Draw& operator[](size_t i) const { return first[i]; }
    };

    // The view the next batchings draw in. D3DCULL values: 1 none, 2 clockwise, 3 counter-
    // clockwise; a part takes the reversed mode when it asks for it, none when two-sided.
    struct Culling {
        bool enabled = false;
        matrix4d view;
        matrix4d viewProjection;
        int32_t cullMode = 3;
        int32_t reversedCullMode = 2;
    };
    void setCulling(const Culling& culling) { current = culling; }

    // Draws index their vertices with 16 bits.
    static constexpr size_t kMaxVertices = 65535;

    // The part can be drawn from a world-space copy: no clip plane, and its group holds the
    // buffers and their copies in memory.
    static bool isBatchable(const Part& part);
    // The states the mesh pass sets for a part are the same for both: cull, blend, alpha, depth
    // and fog flags, sampler values, material, the four textures and the draw callbacks.
    static bool drawsAlike(const Part& a, const Part& b);
    // The cull mode class of the projector pass (two-sided, reversed, normal).
    static int cullClass(const Part& part);

    // The mesh pass of one run: alike parts share a draw; the draws come in the order their first
    // part comes in the run, and parts keep their run order inside a draw.
    Draws meshPassDraws(const DrawList::Run& run);
    // One projector's parts of the projector pass (every run): the projector pass only sets the
    // cull mode per part, so parts of one cull class share a draw. With a view known, a projector
    // that leaves no trace outside its square gets only the triangles that may reach into it.
    Draws projectedDraws(const DrawList& list, const Projector* projector = nullptr);

    // The world-space copy of the part's vertices: positions through its draw matrix, normals
    // through the inverse transpose (what the device does with a world matrix).
    const std::vector<Vertex>& worldVertices(const Part& part);

    // World-space copies made since the start (a part at rest is copied once).
    uint64_t copiesMade() const { return copies; }
    size_t cachedParts() const { return cache.size(); }

private:
    struct Cached {
        uint32_t groupSerial = 0;
        matrix4d matrix;
        std::vector<Vertex> vertices;
        uint64_t used = 0;
    };

    template <typename Alike>
    void add(Part* part, Alike alike);
    void append(Draw& draw, Part& part);
    // Whether the triangle may touch the square of the projector in use (see projectedDraws).
    bool mayReachSquare(uint16_t a, uint16_t b, uint16_t c) const;
    void startBatching();
    Draw& newDraw(bool worldSpace);
    // The D3DCULL value the device uses for the part.
    int32_t cullModeOf(const Part& part) const;
    Draws finished() const { return Draws{draws.data(), drawCount}; }

    // Reused from batching to batching, so the vertex arrays keep their room.
    std::vector<Draw> draws;
    size_t drawCount = 0;
    std::unordered_map<const Part*, Cached> cache;
    Culling current;
    // Screen positions (x / w, y / w) of one part's vertices; w <= 0 marks a corner behind the eye.
    struct Projected {
        float x, y;
        bool front;
    };
    std::vector<Projected> projected;
    // The projector of the projected draws being made (null: none to test against) and its
    // texture coordinates (s / q, t / q) of one part's vertices; front false: q too small.
    const Projector* square = nullptr;
    matrix4d worldToTexture;
    std::vector<Projected> textured;
    uint64_t batchings = 0;
    uint64_t copies = 0;
};
