// The terrain's two queries: the triangles inside a box for the physics, and the first hit of a
// segment for picking, found by walking the cells the segment crosses.
#include "scenery/CTerrain.h"

#include "base/Math.h"

#include <cmath>

namespace {

// Both queries treat the terrain as a square centred on the origin and split each height cell
// along the same diagonal. collectTriangles copies samples of whole blocks into the caller's
// arrays. intersectRay clips the segment to the square, then lets cellHit test one cell after
// another, with heights from sampleAt; the normal of the hit is left in hitNormal().
int clampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

// Appends to the query: the counts are advanced, not reset, and the caller's arrays must have room
// for the samples and triangles of the overlapped blocks.
void CTerrain::collectTriangles(TriangleQuery& query) {
    if (!blockTable || blocksPerSide <= 0) return;
    const int n = blocksPerSide;
    const float side = box.max.x - box.min.x;
    const float t = side / n;
    // Written as a negation so that a NaN width is refused as well.
    if (!(t > 0.0f)) return;
    const BoundingBox& q = query.box;

    // box.max serves as half the side, shifting coordinates to start at zero. With side 1000 and
    // 10 blocks, x = -120 gives (500 - 120) / 100, so block 3.
    int x0 = static_cast<int>((box.max.x + q.min.x) / t), x1 = static_cast<int>((box.max.x + q.max.x) / t);
    int z0 = static_cast<int>((box.max.z + q.min.z) / t), z1 = static_cast<int>((box.max.z + q.max.z) / t);
    // Refused when both ends lie beyond the same edge; a box larger than the terrain passes and is
    // clamped.
    if ((x0 < 0 && x1 < 0) || (x0 >= n && x1 >= n) || (z0 < 0 && z1 < 0) || (z0 >= n && z1 >= n)) return;
    x0 = clampInt(x0, 0, n - 1);
    x1 = clampInt(x1, 0, n - 1);
    z0 = clampInt(z0, 0, n - 1);
    z1 = clampInt(z1, 0, n - 1);

    const float step = t / (kBlockSamples - 1);
    // The lower bound is converted to unscaled sample units once, so samples are compared without
    // multiplying: 10 at scale 2 becomes 5.
    const float threshold = heightScale != 0.0f ? q.min.y / heightScale : 0.0f;
    for (int bx = x0; bx <= x1; ++bx) {
        // Blocks are numbered column by column with z running backwards. For n = 4, bx = 1, z0 = 1
        // the index is 6, and the next bz is block 5, hence the --index.
        int index = n * (bx + 1) - z0 - 1;
        if (index > blockLimit) index = blockLimit;
        for (int bz = z0; bz <= z1; ++bz, --index) {
            // A later call may refill the cache entry behind this pointer, so the samples are
            // copied out before the next block is fetched.
            const float* samples = blockSamples(index);
            if (!samples) continue;
            const float originX = -0.5f * side + bx * t;
            const float originZ = -0.5f * side + bz * t;
            // Ranges are half open, and the added one below keeps the sample at or past the far
            // side. At step 2, offsets 5 to 9 give c0 = 2 and c1 = 6: samples 2 to 5, covering 4
            // to 10.
            const int c0 = clampInt(static_cast<int>((q.min.x - originX) / step), 0, kBlockSamples - 1);
            const int c1 = clampInt(static_cast<int>(std::ceil((q.max.x - originX) / step)) + 1, 0, kBlockSamples);
            const int r0 = clampInt(static_cast<int>((q.min.z - originZ) / step), 0, kBlockSamples - 1);
            const int r1 = clampInt(static_cast<int>(std::ceil((q.max.z - originZ) / step)) + 1, 0, kBlockSamples);
            if (c1 <= c0 || r1 <= r0) continue;
            auto at = [samples](int r, int c) { return samples[r * kBlockSamples + c]; };
            if (heightScale != 0.0f && at(r0, c0) < threshold && at(r0, c1 - 1) < threshold &&
                at(r1 - 1, c0) < threshold && at(r1 - 1, c1 - 1) < threshold)
                continue;

            // Each block gets its own vertices, so its indices start after those already stored.
            const int base = query.vertexCount;
            const int width = c1 - c0;
            for (int r = r0; r < r1; ++r)
                for (int c = c0; c < c1; ++c)
                    query.vertices[query.vertexCount++] =
                        vec3d(originX + c * step, at(r, c) * heightScale, originZ + r * step);
            for (int r = 0; r + 1 < r1 - r0; ++r) {
                for (int c = 0; c + 1 < width; ++c) {
                    // Matches the row-by-row order of the vertices. With base 0 and width 4, r = 1
                    // and c = 2 give 6, 7, 10 and 11.
                    const int v00 = base + r * width + c, v10 = v00 + 1, v01 = v00 + width, v11 = v01 + 1;
                    // Both triangles face up (+y).
                    query.triangles[query.triangleCount] = Triangle{{v00, v01, v11}};
                    query.numbers[query.triangleCount] = query.triangleCount;
                    ++query.triangleCount;
                    query.triangles[query.triangleCount] = Triangle{{v00, v11, v10}};
                    query.numbers[query.triangleCount] = query.triangleCount;
                    ++query.triangleCount;
                }
            }
        }
    }
}

namespace {

// One-sided segment-triangle test: only triangles whose upper side faces the segment's start.
bool triangleHit(const vec3d& origin, const vec3d& direction, const vec3d& c0, const vec3d& c1,
                 const vec3d& c2, float& t) {
    const vec3d e1 = c1 - c0, e2 = c2 - c0;
    const vec3d p = direction.cross(e2);
    const float det = e1.dot(p);
    // The determinant is positive only when the direction runs against the normal e1 x e2;
    // parallel and back-facing triangles stop here.
    if (det <= 1e-12f) return false;
    const vec3d s = origin - c0;
    // u and v stay multiplied by det and are compared with det, which delays the division until
    // the hit lies inside the triangle.
    const float u = s.dot(p);
    if (u < 0.0f || u > det) return false;
    const vec3d q = s.cross(e1);
    const float v = direction.dot(q);
    if (v < 0.0f || u + v > det) return false;
    t = e2.dot(q) / det;
    // The direction is the full segment, not a unit vector, so 0 to 1 spans it from start to end.
    return t >= 0.0f && t <= 1.0f;
}

// Clips the parameter range [t0, t1] of origin + t x delta to low <= coordinate <= high.
bool clipAxis(float origin, float delta, float low, float high, float& t0, float& t1) {
    // A segment parallel to the limits is inside or outside as a whole, and the division below
    // would be by zero.
    if (delta == 0.0f) return origin >= low && origin <= high;
    // From -30 with delta 40 and limits -10 to 10, this gives a = 0.5 and b = 1.
    float a = (low - origin) / delta, b = (high - origin) / delta;
    if (a > b) std::swap(a, b);
    // The range is only ever narrowed, so calls for several axes can share it.
    if (a > t0) t0 = a;
    if (b < t1) t1 = b;
    return t0 <= t1;
}

}  // namespace

bool CTerrain::cellHit(int cellX, int cellZ, int cellsPerSide, const vec3d& start, const vec3d& direction,
                       float& t) {
    const float side = box.max.x - box.min.x;
    const float size = side / cellsPerSide;
    // For intersectRay's cell counts this is kSubSteps halved once per detail level: 8 samples at
    // level 0, 4 at level 1.
    const int step = kBlockCells * kSubSteps * blocksPerSide / cellsPerSide;  // samples per cell
    vec3d corner[2][2];  // [z][x]
    for (int dz = 0; dz < 2; ++dz)
        for (int dx = 0; dx < 2; ++dx)
            corner[dz][dx] = vec3d(-0.5f * side + (cellX + dx) * size,
                                   sampleAt((cellX + dx) * step, (cellZ + dz) * step) * heightScale,
                                   -0.5f * side + (cellZ + dz) * size);
    // Starts above 1, the largest value triangleHit accepts, so it also marks a miss.
    float best = 2.0f, candidate;
    vec3d normal;
    if (triangleHit(start, direction, corner[0][0], corner[1][0], corner[1][1], candidate) && candidate < best) {
        best = candidate;
        normal = (corner[1][0] - corner[0][0]).cross(corner[1][1] - corner[0][0]);
    }
    if (triangleHit(start, direction, corner[0][0], corner[1][1], corner[0][1], candidate) && candidate < best) {
        best = candidate;
        normal = (corner[1][1] - corner[0][0]).cross(corner[0][1] - corner[0][0]);
    }
    if (best > 1.0f) return false;
    t = best;
    const float length = std::sqrt(normal.dot(normal));
    // Shared state, written on a hit only; a miss leaves the earlier normal in place.
    hitNormal() = length > 0.0f ? normal * (1.0f / length) : vec3d(0.0f, 1.0f, 0.0f);
    return true;
}

// Returns 1 and moves *end to the hit, or 0 with *end unchanged. Once clipping succeeds, a miss
// leaves the clipped length in *distance; earlier exits do not touch it.
int CTerrain::intersectRay(vec3d* start, vec3d* end, float* distance, int detailLevel) {
    if (!blockTable || !start || !end || blocksPerSide <= 0) return 0;
    const int level = detailLevel > kMaxDetail ? kMaxDetail : (detailLevel < 0 ? 0 : detailLevel);
    const int cells = blocksPerSide * (kBlockCells << level);
    const float side = box.max.x - box.min.x;
    if (!(side > 0.0f)) return 0;
    const float half = 0.5f * side, size = side / cells;

    const vec3d delta = *end - *start;
    float t0 = 0.0f, t1 = 1.0f;
    if (!clipAxis(start->x, delta.x, -half, half, t0, t1) || !clipAxis(start->z, delta.z, -half, half, t0, t1))
        return 0;
    const vec3d from = *start + delta * t0;
    const vec3d to = *start + delta * t1;
    const vec3d direction = to - from;
    const float clippedLength = Math::fastSqrt(direction.dot(direction));
    if (distance) *distance = clippedLength;

    auto cellOf = [&](float coordinate) {
        // A point exactly on the far edge would get index cells, so the clamp puts it in the last
        // cell.
        return clampInt(static_cast<int>(std::floor((coordinate + half) / size)), 0, cells - 1);
    };
    int cx = cellOf(from.x), cz = cellOf(from.z);
    const int endX = cellOf(to.x), endZ = cellOf(to.z);
    const int stepX = direction.x > 0.0f ? 1 : -1, stepZ = direction.z > 0.0f ? 1 : -1;
    // Tolerance for rounding, so a crossing at a cell corner is not missed by both edge tests.
    const float widen = 0.001f;

    // A straight path crosses at most 2 * (cells - 1) inner borders, so the limit ends the walk
    // without cutting it short.
    for (int guard = 0; guard < 2 * cells + 2; ++guard) {
        float t;
        // Cells are tested in walking order, so the first hit ends the search.
        if (cellHit(cx, cz, cells, from, direction, t)) {
            *end = from + direction * t;
            if (distance) {
                // Measured from the caller's start, not from the clipped one.
                const vec3d travelled = *end - *start;
                *distance = Math::fastSqrt(travelled.dot(travelled));
            }
            return 1;
        }
        const float x0 = -half + cx * size - widen, x1 = -half + (cx + 1) * size + widen;
        const float z0 = -half + cz * size - widen, z1 = -half + (cz + 1) * size + widen;
        bool moved = false;
        // The z border is tried first and taken when the path meets it within the cell's x extent.
        // In a cell from 0 to 10 on both axes, from (2, 2) along (4, 20), it meets z = 10 at x =
        // 3.6, so cz advances.
        if (direction.z != 0.0f) {
            const float edge = -half + (stepZ > 0 ? cz + 1 : cz) * size;
            const float x = from.x + (edge - from.z) / direction.z * direction.x;
            if (x >= x0 && x <= x1) {
                cz += stepZ;
                // Stepping past the segment's last cell means a miss.
                if ((stepZ > 0 && cz > endZ) || (stepZ < 0 && cz < endZ)) return 0;
                moved = true;
            }
        }
        if (!moved && direction.x != 0.0f) {
            const float edge = -half + (stepX > 0 ? cx + 1 : cx) * size;
            const float z = from.z + (edge - from.x) / direction.x * direction.z;
            if (z >= z0 && z <= z1) {
                cx += stepX;
                if ((stepX > 0 && cx > endX) || (stepX < 0 && cx < endX)) return 0;
                moved = true;
            }
        }
        // A vertical segment has no border to cross, so it ends here after its single cell.
        if (!moved) return 0;
    }
    return 0;
}
