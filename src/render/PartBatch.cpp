// PartBatcher: which parts share a draw call, and their world-space vertex copies.
#include "render/PartBatch.h"

#include "render/MeshGroup.h"

#include <cstring>

namespace {

// Entries of parts no batching asked for in this many batchings go (parts that left the scene).
constexpr uint64_t kCacheAge = 256;

constexpr int32_t kCullNone = 1;
constexpr int32_t kCullClockwise = 2;
// Twice the signed area (in normalised device units, 2 across the viewport) below which a
// triangle is left to the device: far above the rounding of the device's own set-up.
constexpr float kSureArea = 1e-5f;
// A corner this close to the eye plane or behind it keeps the triangle for the device's clipping.
constexpr float kNearW = 1e-4f;
// How far outside a projector's square (in texture units) a triangle must lie to be left out:
// beyond the half texel the filter reaches of maps with eight texels on an edge and more.
constexpr float kSquareMargin = 1.0f / 16.0f;

bool sameTexture(const StructTexture& a, const StructTexture& b) { return a.getStored() == b.getStored(); }

bool sameMatrix(const matrix4d& a, const matrix4d& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

}  // namespace

bool PartBatcher::isBatchable(const Part& part) {
    const MeshGroup* group = part.group;
    return !part.clipPlaneEnabled && group && group->vertexBuffer && group->indexBuffer && group->vertexCount > 0 &&
           group->vertices.size() == static_cast<size_t>(group->vertexCount) &&
           group->indices.size() >= static_cast<size_t>(group->triangleCount) * 3 &&
           static_cast<size_t>(group->vertexCount) <= kMaxVertices;
}

int PartBatcher::cullClass(const Part& part) { return part.twoSided ? 2 : part.reversedCull ? 1 : 0; }

bool PartBatcher::drawsAlike(const Part& a, const Part& b) {
    if (cullClass(a) != cullClass(b) || a.alphaTest != b.alphaTest || a.alphaRef != b.alphaRef ||
        a.srcBlend != b.srcBlend || a.destBlend != b.destBlend || a.zWrite != b.zWrite ||
        a.fogEnabled != b.fogEnabled || a.alphaBlend != b.alphaBlend || a.alpha != b.alpha ||
        a.mipBias != b.mipBias || a.addressMode != b.addressMode || a.borderColor.value != b.borderColor.value ||
        a.preDrawCallback != b.preDrawCallback || a.postDrawCallback != b.postDrawCallback)
        return false;
    if (std::memcmp(&a.material, &b.material, sizeof a.material) != 0) return false;
    for (int stage = 0; stage < 4; ++stage)
        if (!sameTexture(a.textures[stage], b.textures[stage])) return false;
    return true;
}

const std::vector<PartBatcher::Vertex>& PartBatcher::worldVertices(const Part& part) {
    Cached& entry = cache[&part];
    entry.used = batchings;
    const MeshGroup& group = *part.group;
    const matrix4d& m = *part.drawMatrix;
    if (entry.groupSerial == group.serial && sameMatrix(entry.matrix, m) &&
        entry.vertices.size() == group.vertices.size())
        return entry.vertices;
    ++copies;
    entry.groupSerial = group.serial;
    entry.matrix = m;
    // Normals go through the inverse transpose of the upper 3 x 3: with points as rows,
    // n' = n * inverse(M)^T, so n'_j = sum over i of n_i * inverse(M)[j][i].
    matrix4d inverse;
    inverse.setInverse(m);
    entry.vertices.resize(group.vertices.size());
    for (size_t i = 0; i < group.vertices.size(); ++i) {
        const Vertex& from = group.vertices[i];
        Vertex& to = entry.vertices[i];
        const vec3d& p = from.position;
        to.position = vec3d(p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]);
        const vec3d& n = from.normal;
        to.normal = vec3d(n.x * inverse.m[0][0] + n.y * inverse.m[0][1] + n.z * inverse.m[0][2],
                          n.x * inverse.m[1][0] + n.y * inverse.m[1][1] + n.z * inverse.m[1][2],
                          n.x * inverse.m[2][0] + n.y * inverse.m[2][1] + n.z * inverse.m[2][2]);
        to.texCoord = from.texCoord;
    }
    return entry.vertices;
}

void PartBatcher::startBatching() {
    ++batchings;
    drawCount = 0;
    if (batchings % kCacheAge != 0) return;
    for (auto it = cache.begin(); it != cache.end();)
        it = batchings - it->second.used > kCacheAge ? cache.erase(it) : std::next(it);
}

PartBatcher::Draw& PartBatcher::newDraw(bool worldSpace) {
    if (drawCount == draws.size()) draws.emplace_back();
    Draw& draw = draws[drawCount++];
    draw.worldSpace = worldSpace;
    draw.parts.clear();
    draw.vertices.clear();
    draw.indices.clear();
    return draw;
}

int32_t PartBatcher::cullModeOf(const Part& part) const {
    if (part.twoSided) return kCullNone;
    return part.reversedCull ? current.reversedCullMode : current.cullMode;
}

bool PartBatcher::mayReachSquare(uint16_t a, uint16_t b, uint16_t c) const {
    const Projected& pa = textured[a];
    const Projected& pb = textured[b];
    const Projected& pc = textured[c];
    if (!pa.front || !pb.front || !pc.front) return true;
    const float low = -kSquareMargin, high = 1.0f + kSquareMargin;
    return !((pa.x < low && pb.x < low && pc.x < low) || (pa.x > high && pb.x > high && pc.x > high) ||
             (pa.y < low && pb.y < low && pc.y < low) || (pa.y > high && pb.y > high && pc.y > high));
}

namespace {

// (x / w, y / w) of a point through m, with the w of column `wColumn`.
void project(const vec3d& p, const matrix4d& m, int wColumn, float nearW, float& x, float& y, bool& front) {
    const float w = p.x * m.m[0][wColumn] + p.y * m.m[1][wColumn] + p.z * m.m[2][wColumn] + m.m[3][wColumn];
    front = w > nearW;
    if (!front) return;
    x = (p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0]) / w;
    y = (p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1]) / w;
}

}  // namespace

void PartBatcher::append(Draw& draw, Part& part) {
    const std::vector<Vertex>& world = worldVertices(part);
    const MeshGroup& group = *part.group;
    const uint16_t base = static_cast<uint16_t>(draw.vertices.size());
    draw.vertices.insert(draw.vertices.end(), world.begin(), world.end());
    draw.parts.push_back(&part);
    const size_t indexCount = static_cast<size_t>(group.triangleCount) * 3;
    const int32_t cull = cullModeOf(part);
    const bool culling = current.enabled && cull != kCullNone;
    const bool squared = current.enabled && square;
    if (!culling && !squared) {
        for (size_t i = 0; i < indexCount; ++i)
            draw.indices.push_back(static_cast<uint16_t>(base + group.indices[i]));
        return;
    }
    if (culling) {
        projected.resize(world.size());
        for (size_t i = 0; i < world.size(); ++i)
            project(world[i].position, current.viewProjection, 3, kNearW, projected[i].x, projected[i].y,
                    projected[i].front);
    }
    if (squared) {
        // Texture coordinates from the camera-space position: (s, t, q) = columns 0 to 2.
        textured.resize(world.size());
        for (size_t i = 0; i < world.size(); ++i)
            project(world[i].position, worldToTexture, 2, kNearW, textured[i].x, textured[i].y, textured[i].front);
    }
    // Counter-clockwise on the screen is a positive area with y up; the mode names the turn the
    // device culls.
    const float culledSign = cull == kCullClockwise ? -1.0f : 1.0f;
    for (size_t i = 0; i + 3 <= indexCount; i += 3) {
        const uint16_t a = group.indices[i], b = group.indices[i + 1], c = group.indices[i + 2];
        if (culling) {
            const Projected& pa = projected[a];
            const Projected& pb = projected[b];
            const Projected& pc = projected[c];
            if (pa.front && pb.front && pc.front) {
                const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
                if (area * culledSign > kSureArea) continue;
            }
        }
        if (squared && !mayReachSquare(a, b, c)) continue;
        draw.indices.push_back(static_cast<uint16_t>(base + a));
        draw.indices.push_back(static_cast<uint16_t>(base + b));
        draw.indices.push_back(static_cast<uint16_t>(base + c));
    }
}

template <typename Alike>
void PartBatcher::add(Part* part, Alike alike) {
    if (!isBatchable(*part)) {
        newDraw(false).parts.push_back(part);
        return;
    }
    const size_t vertexCount = static_cast<size_t>(part->group->vertexCount);
    // The latest open draw of alike parts with room for this one; a full one is followed by a
    // new draw at the end.
    for (size_t i = drawCount; i-- > 0;) {
        Draw& draw = draws[i];
        if (!draw.worldSpace || !alike(*draw.parts.front(), *part)) continue;
        if (draw.vertices.size() + vertexCount <= kMaxVertices) {
            append(draw, *part);
            return;
        }
        break;
    }
    append(newDraw(true), *part);
}

PartBatcher::Draws PartBatcher::meshPassDraws(const DrawList::Run& run) {
    startBatching();
    square = nullptr;
    for (Part* part : run.parts) add(part, &PartBatcher::drawsAlike);
    return finished();
}

PartBatcher::Draws PartBatcher::projectedDraws(const DrawList& list, const Projector* projector) {
    startBatching();
    square = projector && projector->leavesNoTraceOutside() ? projector : nullptr;
    if (square) worldToTexture = current.view * square->textureMatrix;
    const auto sameCull = [](const Part& a, const Part& b) { return cullClass(a) == cullClass(b); };
    for (const DrawList::Run& run : list.runs())
        for (Part* part : run.parts) add(part, sameCull);
    return finished();
}
