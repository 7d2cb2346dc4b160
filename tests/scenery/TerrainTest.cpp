// The terrain: the empty terrain's answers and release trace, projector registrations, and the
// decoder, cache and both queries on height grids made here.
#include "scenery/CTerrain.h"

#include "base/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// World height of one step of the 16-bit grid values.
constexpr float kUnit = CTerrain::kHeightUnit;

// An n x n block terrain of the given side, centred on the origin, with grid heights h(x, z).
void load(CTerrain& terrain, int n, float side, const std::function<uint16_t(int, int)>& h) {
    // With 4 cells to a block, n = 3 gives 13 samples a side, because neighbouring blocks share
    // the samples on their common edge. blockLimit is the last valid block index, here 8, not the
    // count.
    terrain.blocksPerSide = n;
    terrain.blockLimit = n * n - 1;
    terrain.gridSamples = n * CTerrain::kBlockCells + 1;
    terrain.heightGrid = new uint16_t[terrain.gridSamples * terrain.gridSamples];
    for (int z = 0; z < terrain.gridSamples; ++z)
        for (int x = 0; x < terrain.gridSamples; ++x) terrain.heightGrid[z * terrain.gridSamples + x] = h(x, z);
    // Both heights stay 0, so the box places the terrain on x and z only; the ground itself comes
    // from the grid.
    terrain.box.min = vec3d(-side / 2, 0, -side / 2);
    terrain.box.max = vec3d(side / 2, 0, side / 2);
    terrain.blockTable = new CTerrain::BlockRecord[n * n];
}

uint16_t flat(int, int) { return 1280; }  // 1280 x unit = 5.0000384

// Each reading is one higher than the last, so no two cache fills get the same time and the oldest
// entry is unambiguous. Tests set it back to 0 before use.
uint32_t fakeTime = 0;
uint32_t fakeClock() { return fakeTime++; }

using Samples = float[CTerrain::kBlockSamples][CTerrain::kBlockSamples];

}  // namespace

TEST(TerrainTest, EmptyTerrainAnswersNothingAndTracesItsRelease) {
    LogCapture log;
    // Taken before the calls so that the end of the test can show that each trace level opened was
    // closed again, even on the path that reports an error.
    const int depth = Log::getDepth();
    CTerrain& terrain = CTerrain::get();
    EXPECT_FALSE(terrain.isLoaded());
    vec3d start(0, 10, 0), end(0, -10, 0);
    float distance = 123.0f;
    // A miss must leave both outputs alone: the end point stays at -10 and the distance keeps its
    // marker value.
    EXPECT_EQ(terrain.intersectRay(&start, &end, &distance, 2), 0);
    EXPECT_EQ(end.y, -10.0f);
    EXPECT_EQ(distance, 123.0f);

    CTerrain::TriangleQuery query;
    query.box.min = vec3d(-100, -100, -100);
    query.box.max = vec3d(100, 100, 100);
    // The 3 stands for vertices another source has already put in; an empty terrain must neither
    // add to nor reset them.
    query.vertexCount = 3;
    terrain.collectTriangles(query);
    EXPECT_EQ(query.vertexCount, 3);
    EXPECT_EQ(query.triangleCount, 0);

    // The second call starts from what the first one left, and must be just as harmless.
    terrain.free();
    terrain.free();
    EXPECT_TRUE(log.contains("|CTerrain::free()\n"));
    EXPECT_TRUE(log.contains("|->Error: No Terrain Available\n"));
    EXPECT_EQ(Log::getDepth(), depth);
}

TEST(TerrainTest, ProjectorRegistrations) {
    CTerrain terrain;
    Projector* const known = reinterpret_cast<Projector*>(0x10);
    Projector* const unknown = reinterpret_cast<Projector*>(0x20);
    terrain.registerProjector(known);
    // Registering twice is not filtered: it makes two separate registrations for one projector.
    terrain.registerProjector(known);

    // A place (a block) the first registration falls on.
    List<ProjectorLink*> place;
    ProjectorLink* placePointer = nullptr;
    ProjectorLink* link = new ProjectorLink();
    link->node = place.pushBack(link);
    link->backPointer = &placePointer;
    placePointer = link;
    // Only the first registration gets a link, which later tells the two apart.
    terrain.registrations.first()->element->links.pushBack(link);

    terrain.unregisterEntity(unknown);
    EXPECT_EQ(terrain.registrations.getCount(), 2);
    EXPECT_EQ(place.getCount(), 1);

    terrain.unregisterEntity(known);
    // One call removes one registration, not all that match. It was the first, because the one
    // left has no links and the place is empty.
    EXPECT_EQ(terrain.registrations.getCount(), 1);
    EXPECT_EQ(place.getCount(), 0);
    EXPECT_EQ(placePointer, nullptr);
    EXPECT_EQ(terrain.registrations.first()->element->links.getCount(), 0);
}

TEST(TerrainTest, DecodedBlocksPassThroughTheGridHeightsInBlockOrder) {
    CTerrain terrain;
    const int n = 3;
    load(terrain, n, 96.0f, [](int x, int z) { return static_cast<uint16_t>(100 * x + 1000 * z + (x * z) % 7); });
    for (int b = 0; b < n * n; ++b) {
        Samples samples;
        terrain.decodeBlock(b, samples);
        // Blocks are numbered along z first and from the far row down. With n = 3, block 0 is
        // column 0, row 2; block 1 is column 0, row 1; block 5 is column 1, row 0.
        const int bx = b / n, bz = n - 1 - b % n;
        for (int cz = 0; cz <= 4; ++cz)
            for (int cx = 0; cx <= 4; ++cx) {
                const int gx = bx * 4 + cx, gz = bz * 4 + cz;
                // Samples are indexed by z, then x, with 8 steps to a grid cell, so cell corner 4
                // is sample 32. The weights 100 for x and 1000 for z make swapped axes or a wrong
                // block show up.
                EXPECT_FLOAT_EQ(samples[cz * 8][cx * 8], terrain.heightGrid[gz * terrain.gridSamples + gx] * kUnit)
                    << "block " << b << " corner " << cx << "," << cz;
            }
    }
}

TEST(TerrainTest, PatchesReproduceAnEvenSlopeAwayFromTheBorder) {
    CTerrain terrain;
    load(terrain, 2, 64.0f, [](int x, int) { return static_cast<uint16_t>(256 * x); });
    Samples samples;
    terrain.decodeBlock(0, samples);  // block column 0, grid cells 0 to 3 on x
    // Starts at column 8 because the cell before it lacks a true left neighbour. Further in, the
    // curve must give the straight line: column 12 is 1.5 cells, so 384 height units.
    for (int column = 8; column <= 32; ++column)
        for (int row = 0; row < CTerrain::kBlockSamples; row += 4)
            EXPECT_NEAR(samples[row][column], column / 8.0f * 256 * kUnit, 1e-4f) << column;
    // The border cell uses the clamped neighbour: it still starts and ends at the grid heights.
    EXPECT_FLOAT_EQ(samples[0][0], 0.0f);
}

TEST(TerrainTest, TrianglesInsideTheQueryBox) {
    CTerrain terrain;
    load(terrain, 1, 32.0f, flat);  // one block, one sample per unit
    terrain.heightScale = 2.0f;
    CTerrain::TriangleQuery query;
    // The box is widened to whole samples: 2.5 to 4.5 on x becomes columns 2 to 5, and 1.2 to 2.2
    // on z becomes rows 1 to 3.
    query.box.min = vec3d(-16 + 2.5f, 0, -16 + 1.2f);
    query.box.max = vec3d(-16 + 4.5f, 20, -16 + 2.2f);
    query.vertexCount = 5;  // appended after what the query holds
    query.triangleCount = 2;
    terrain.collectTriangles(query);
    // Columns 2 to 5 and rows 1 to 3: 12 samples, 3 x 2 sub-cells of two triangles.
    EXPECT_EQ(query.vertexCount, 5 + 12);
    EXPECT_EQ(query.triangleCount, 2 + 12);
    // The first new vertex is column 2, row 1, at -16 + 2 and -16 + 1. The last, number 16, is
    // column 5, row 3, at -11 and -13.
    EXPECT_FLOAT_EQ(query.vertices[5].x, -14.0f);
    EXPECT_FLOAT_EQ(query.vertices[5].z, -15.0f);
    // heightScale applies on top of the unit, so the ground at about 5 comes out at about 10.
    EXPECT_NEAR(query.vertices[5].y, 1280 * kUnit * 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(query.vertices[16].x, -11.0f);
    EXPECT_FLOAT_EQ(query.vertices[16].z, -13.0f);
    for (int i = 2; i < query.triangleCount; ++i) {
        // Numbers continue from the triangles already held, so they equal the index in the whole
        // query.
        EXPECT_EQ(query.numbers[i], i);
        const CTerrain::Triangle& t = query.triangles[i];
        for (int k = 0; k < 3; ++k) {
            // Indices refer to the query's whole vertex array: the 12 new vertices are 5 to 16,
            // and a missing offset would give values below 5.
            EXPECT_GE(t.indices[k], 5);
            EXPECT_LT(t.indices[k], 17);
        }
        // The cross product of the two edges from the first corner depends on the winding, so an
        // upward normal proves the corner order.
        const vec3d normal = (query.vertices[t.indices[1]] - query.vertices[t.indices[0]])
                                 .cross(query.vertices[t.indices[2]] - query.vertices[t.indices[0]]);
        EXPECT_GT(normal.y, 0.0f) << "triangle " << i << " faces up";
    }

    // Each box misses on one axis: its bottom at 10.011 is just over the ground at about 10.0001,
    // or it lies beyond the terrain's edges at 16 and -16.
    struct Case {
        const char* name;
        vec3d min, max;
    } nothing[] = {
        {"box above the ground", vec3d(-4, 10.01f + 0.001f, -4), vec3d(4, 20, 4)},
        {"box beyond +x", vec3d(17, 0, -4), vec3d(20, 20, 4)},
        {"box beyond -z", vec3d(-4, 0, -40), vec3d(4, 20, -17)},
    };
    for (const Case& c : nothing) {
        CTerrain::TriangleQuery empty;
        empty.box.min = c.min;
        empty.box.max = c.max;
        terrain.collectTriangles(empty);
        EXPECT_EQ(empty.vertexCount, 0) << c.name;
        EXPECT_EQ(empty.triangleCount, 0) << c.name;
    }
}

TEST(TerrainTest, CacheKeepsAtMost257BlocksAndReplacesTheOneFilledLongestAgo) {
    CTerrain terrain;
    // 17 x 17 makes 289 blocks, more than the cache can hold, so it can be made to overflow.
    load(terrain, 17, 17 * 32.0f, [](int x, int z) { return static_cast<uint16_t>(x + 100 * z); });
    // Set before the first fill, so that every entry is stamped by the counter.
    terrain.clock = fakeClock;
    fakeTime = 0;
    for (int b = 0; b < CTerrain::kCacheLimit; ++b) terrain.blockSamples(b);
    EXPECT_EQ(terrain.cache.getCount(), CTerrain::kCacheLimit);

    // Searches the list directly; asking blockSamples would load the block and change the very
    // state under test.
    auto cached = [&](int index) {
        for (auto* n = terrain.cache.first(); n; n = n->next)
            if (n->element->blockIndex == index) return true;
        return false;
    };
    terrain.blockSamples(0);  // a hit does not renew its time
    // Blocks 0 to 256 fill the cache, so 257 pushes one out. Had the hit above renewed block 0,
    // block 1 would have gone instead.
    terrain.blockSamples(257);
    EXPECT_EQ(terrain.cache.getCount(), CTerrain::kCacheLimit);
    EXPECT_FALSE(cached(0));
    EXPECT_TRUE(cached(1));
    // Block 1 is now the oldest fill, while 257 is the newest and must survive.
    terrain.blockSamples(258);
    EXPECT_FALSE(cached(1));
    EXPECT_TRUE(cached(257));

    // Samples held in the block table come first; the cache is not touched.
    static Samples own = {};
    own[0][0] = -7.0f;
    terrain.blockTable[2].samples = &own[0][0];
    EXPECT_EQ(terrain.blockSamples(2)[0], -7.0f);
    // Index 289 is one past blockLimit, which is 288, and gets null instead of samples.
    EXPECT_EQ(terrain.blockSamples(17 * 17), nullptr);
    // Takes the static array out of the table again before the terrain is destroyed, as it was not
    // allocated with new.
    terrain.blockTable[2].samples = nullptr;
}

TEST(TerrainTest, RayWalkFindsTheFirstHit) {
    CTerrain terrain;
    // 2 x 2 blocks of 32 units; flat at 5, with a raised square (height 20) over grid x 5 to 6.
    load(terrain, 2, 64.0f, [](int x, int) { return static_cast<uint16_t>(x >= 5 && x <= 6 ? 5120 : 1280); });
    const float low = 1280 * kUnit;

    // All five levels must find the same point, since the ground around x = -20.5 is flat and well
    // away from the raised square.
    for (int level = 0; level <= 4; ++level) {
        // Set up afresh in each round, because a hit overwrites end with the point found.
        vec3d start(-20.5f, 50, 3.25f), end(-20.5f, -50, 3.25f);
        float distance = 0.0f;
        ASSERT_EQ(terrain.intersectRay(&start, &end, &distance, level), 1) << level;
        EXPECT_NEAR(end.y, low, 1e-3f);
        EXPECT_NEAR(end.x, -20.5f, 1e-4f);
        EXPECT_NEAR(distance, 50 - low, 0.05f);
        EXPECT_NEAR(CTerrain::hitNormal().y, 1.0f, 1e-5f);
    }

    // From outside the square, falling slowly along +x: the flat ground would be reached at
    // x = 20, but the raised part (grid x 5 to 6 is world x 8 to 16 and higher) is hit first.
    vec3d start(-40, 30, -3), end(40, 10, -3);
    float distance = 0.0f;
    // The ray drops 1 for every 4 units of x. At x = 8 it is at 30 - 48 / 4 = 18, already under
    // the raised height of about 20, so it must have hit by then.
    ASSERT_EQ(terrain.intersectRay(&start, &end, &distance, 3), 1);
    EXPECT_LT(end.x, 16.0f);
    EXPECT_GT(end.y, low + 1.0f);
    // The distance counts from the given start at x = -40, not from where the ray enters the
    // terrain at x = -32.
    const vec3d travelled = end - vec3d(-40, 30, -3);
    EXPECT_NEAR(distance, std::sqrt(travelled.dot(travelled)), 0.05f);

    struct Case {
        const char* name;
        vec3d start, end;
    } misses[] = {
        {"above everything", vec3d(-30, 40, 0), vec3d(30, 39, 0)},
        {"from below (one-sided)", vec3d(-20, -10, 0), vec3d(-20, 3, 0)},
        {"both ends beyond one side", vec3d(40, 50, 0), vec3d(50, -50, 0)},
        {"beside the square", vec3d(-40, 50, 40), vec3d(40, -50, 40)},
        {"ends above the ground", vec3d(-20, 50, 0), vec3d(-20, 6, 0)},
    };
    for (const Case& c : misses) {
        // Works on copies, since the query takes pointers and may write through them; the original
        // end is needed to check that a miss left it alone.
        vec3d s = c.start, e = c.end;
        float d = -1.0f;
        EXPECT_EQ(terrain.intersectRay(&s, &e, &d, 2), 0) << c.name;
        EXPECT_EQ(e.y, c.end.y) << c.name;
    }
}
