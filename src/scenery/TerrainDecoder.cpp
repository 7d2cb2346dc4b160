// Decoding the terrain's height grid: every grid cell is a bicubic Bezier patch whose control
// points come from its 4 x 4 neighbouring heights (the corners, and the inner points moved by a
// sixth of the neighbouring differences, so neighbouring patches join smoothly), evaluated at 8
// sub-steps per cell. Decoded blocks are kept in a cache of at most 257 blocks that replaces the
// block filled longest ago.
#include "scenery/CTerrain.h"

namespace {

float bernstein(int k, float u) {
    const float v = 1.0f - u;
    switch (k) {
    case 0: return v * v * v;
    case 1: return 3.0f * u * v * v;
    case 2: return 3.0f * u * u * v;
    default: return u * u * u;
    }
}

// Catmull-Rom neighbours p0..p3 (the cell runs from p1 to p2) as the four Bezier control values.
void toBezier(const float p[4], float out[4]) {
    out[0] = p[1];
    out[1] = p[1] + (p[2] - p[0]) / 6.0f;
    out[2] = p[2] - (p[3] - p[1]) / 6.0f;
    out[3] = p[2];
}

}  // namespace

void CTerrain::buildBasisTables() {
    const int n = kSubSteps + 1;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            float* table = new float[n * n];
            for (int r = 0; r < n; ++r)
                for (int s = 0; s < n; ++s)
                    table[r * n + s] = bernstein(j, float(r) / kSubSteps) * bernstein(i, float(s) / kSubSteps);
            basisTables[j * 4 + i] = table;
        }
    }
}

float CTerrain::gridHeight(int x, int z) const {
    if (!heightGrid || gridSamples <= 0) return 0.0f;
    x = x < 0 ? 0 : (x >= gridSamples ? gridSamples - 1 : x);
    z = z < 0 ? 0 : (z >= gridSamples ? gridSamples - 1 : z);
    return heightGrid[z * gridSamples + x] * kHeightUnit;
}

namespace {

// The 16 control values of the patch of grid cell (cellX, cellZ), rows along z.
void controlPoints(const CTerrain& terrain, float (*height)(const CTerrain&, int, int), int cellX,
                   int cellZ, float control[4][4]) {
    float rows[4][4];
    for (int j = 0; j < 4; ++j) {
        float p[4];
        for (int i = 0; i < 4; ++i) p[i] = height(terrain, cellX - 1 + i, cellZ - 1 + j);
        toBezier(p, rows[j]);
    }
    for (int i = 0; i < 4; ++i) {
        const float p[4] = {rows[0][i], rows[1][i], rows[2][i], rows[3][i]};
        float column[4];
        toBezier(p, column);
        for (int j = 0; j < 4; ++j) control[j][i] = column[j];
    }
}

}  // namespace

// The grid accessor for controlPoints (gridHeight is private).
struct TerrainGrid {
    static float height(const CTerrain& terrain, int x, int z) { return terrain.gridHeight(x, z); }
    static void control(const CTerrain& terrain, int cellX, int cellZ, float out[4][4]) {
        controlPoints(terrain, &TerrainGrid::height, cellX, cellZ, out);
    }
};

void CTerrain::decodeBlock(int blockIndex, float out[kBlockSamples][kBlockSamples]) {
    if (!basisTables[0]) buildBasisTables();
    const int n = blocksPerSide > 0 ? blocksPerSide : 1;
    const int blockX = blockIndex / n;
    const int blockZ = n - 1 - blockIndex % n;
    const int stride = kSubSteps + 1;
    for (int cz = 0; cz < kBlockCells; ++cz) {
        for (int cx = 0; cx < kBlockCells; ++cx) {
            float control[4][4];
            TerrainGrid::control(*this, blockX * kBlockCells + cx, blockZ * kBlockCells + cz, control);
            // The last patch of a row or column also gives the block's closing samples.
            const int rows = cz == kBlockCells - 1 ? kSubSteps + 1 : kSubSteps;
            const int columns = cx == kBlockCells - 1 ? kSubSteps + 1 : kSubSteps;
            for (int r = 0; r < rows; ++r) {
                for (int s = 0; s < columns; ++s) {
                    float value = 0.0f;
                    for (int k = 0; k < 16; ++k) value += control[k / 4][k % 4] * basisTables[k][r * stride + s];
                    out[cz * kSubSteps + r][cx * kSubSteps + s] = value;
                }
            }
        }
    }
}

const float* CTerrain::blockSamples(int blockIndex) {
    if (blockIndex < 0 || blockIndex >= blocksPerSide * blocksPerSide) return nullptr;
    if (blockTable && blockTable[blockIndex].samples) return blockTable[blockIndex].samples;
    for (List<CacheEntry*>::Node* n = cache.first(); n; n = n->next)
        if (n->element->blockIndex == blockIndex) return &n->element->samples[0][0];

    const uint32_t now = clock ? clock() : 0;
    CacheEntry* entry = nullptr;
    if (cache.getCount() < kCacheLimit) {
        entry = cache.pushBack(new CacheEntry())->element;
    } else {
        // The entry filled longest ago (ages by unsigned difference, so the clock's wrap is harmless).
        uint32_t oldest = 0;
        for (List<CacheEntry*>::Node* n = cache.first(); n; n = n->next) {
            const uint32_t age = now - n->element->lastUse;
            if (!entry || age > oldest) {
                entry = n->element;
                oldest = age;
            }
        }
    }
    decodeBlock(blockIndex, entry->samples);
    entry->blockIndex = blockIndex;
    entry->lastUse = now;
    return &entry->samples[0][0];
}

float CTerrain::sampleAt(int sx, int sz) {
    const int n = blocksPerSide;
    const int span = kBlockCells * kSubSteps;
    int blockX = sx / span, blockZ = sz / span;
    if (blockX >= n) blockX = n - 1;
    if (blockZ >= n) blockZ = n - 1;
    const int column = sx - blockX * span, row = sz - blockZ * span;
    const int index = n * (blockX + 1) - blockZ - 1;
    if (blockTable && blockTable[index].samples) return blockTable[index].samples[row * kBlockSamples + column];
    for (List<CacheEntry*>::Node* e = cache.first(); e; e = e->next)
        if (e->element->blockIndex == index) return e->element->samples[row][column];

    // Not decoded: the one patch value, without filling the cache.
    if (!basisTables[0]) buildBasisTables();
    const int cellX = column / kSubSteps < kBlockCells ? column / kSubSteps : kBlockCells - 1;
    const int cellZ = row / kSubSteps < kBlockCells ? row / kSubSteps : kBlockCells - 1;
    const int s = column - cellX * kSubSteps, r = row - cellZ * kSubSteps;
    float control[4][4];
    TerrainGrid::control(*this, blockX * kBlockCells + cellX, blockZ * kBlockCells + cellZ, control);
    float value = 0.0f;
    for (int k = 0; k < 16; ++k) value += control[k / 4][k % 4] * basisTables[k][r * (kSubSteps + 1) + s];
    return value;
}
