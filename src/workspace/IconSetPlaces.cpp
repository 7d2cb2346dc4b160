// Where the icon set puts entering icons: random first-run poses kept apart from each other, and
// the free places of a lattice around the throw-in point.
#include "workspace/IconSet.h"

#include "workspace/DesktopItem.h"
#include "workspace/IconGrid.h"

#include <algorithm>
#include <cmath>

using IconSet = Workspace::IconSet;
using DesktopItem = Workspace::DesktopItem;

namespace {

// Farther than this from the throw-in point a body is outside any room.
constexpr float kFarAway = 1000.0f;

float distance(const vec3d& a, const vec3d& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

float IconSet::random01() {
    // xorshift32: the same sequence on every platform.
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

vec3d IconSet::randomPosition() {
    // Uniform in the cube, but never closer than the spacing to an icon placed in the same
    // frame: overlapping bodies would be pushed apart violently. A full cube grows a little.
    float half = kRandomHalfEdge;
    vec3d p;
    for (int attempt = 0;; ++attempt) {
        p.set((random01() * 2.0f - 1.0f) * half, (random01() * 2.0f - 1.0f) * half,
              (random01() * 2.0f - 1.0f) * half);
        bool free = true;
        for (const vec3d& q : randomBatch)
            if (distance(p, q) < kSpawnSpacing) {
                free = false;
                break;
            }
        if (free || attempt > 400) break;
        if (attempt % 20 == 19) half *= 1.1f;
    }
    randomBatch.push_back(p);
    return p;
}

std::vector<IconSet::Spot> IconSet::spreadSpots(const vec3d& centre, const BoundingBox* room) {
    constexpr int kReach = 24;
    const float margin = kSpawnSpacing / 2.0f;
    std::vector<Spot> spots;
    for (int j = -kReach; j <= kReach; ++j)
        for (int i = -kReach; i <= kReach; ++i) {
            const float x = centre.x + i * kSpawnSpacing, y = centre.y + j * kSpawnSpacing;
            if (room && (x < room->min.x + margin || x > room->max.x - margin || y < room->min.y + margin ||
                         y > room->max.y - margin))
                continue;
            spots.push_back({i, j});
        }
    // Nearest first; ties in a fixed order so every platform spreads alike.
    std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return a.i * a.i + a.j * a.j < b.i * b.i + b.j * b.j;
    });
    if (spots.empty() || spots[0].i != 0 || spots[0].j != 0) spots.insert(spots.begin(), {0, 0});
    return spots;
}

int IconSet::layersInRoom(const vec3d& centre, const BoundingBox& room) {
    return std::max(1, static_cast<int>((centre.z - (room.min.z + kSpawnSpacing / 2.0f)) / kSpawnLayer) + 1);
}

vec3d IconSet::spotPoint(const vec3d& centre, const std::vector<Spot>& spots, int k, const BoundingBox* room) {
    if (k <= 0) return centre;
    const int perLayer = static_cast<int>(spots.size());
    const int layer = k / perLayer;
    const Spot& s = spots[size_t(k % perLayer)];
    float z = centre.z - kSpawnLayer * layer;
    if (room) {
        // Layers below the floor start again from the top, shifted by half a step.
        const int layers = layersInRoom(centre, *room);
        z = centre.z - kSpawnLayer * (layer % layers) - (layer / layers % 2) * kSpawnLayer * 0.5f;
    }
    return vec3d(centre.x + s.i * kSpawnSpacing, centre.y + s.j * kSpawnSpacing, z);
}

vec3d IconSet::spreadPoint(const vec3d& centre, int k, const BoundingBox* room) {
    if (k <= 0) return centre;
    return spotPoint(centre, spreadSpots(centre, room), k, room);
}

vec3d IconSet::freeThrowInPoint(const DesktopItem* entering) const {
    const vec3d centre = IconGrid::get().getThrowInPoint();
    const BoundingBox* box = hasRoom ? &room : nullptr;
    // Where the bodies near the point are (bodies far away, or lost to a broken pose, take no
    // place): a place is free when none of them is nearer than the spacing across and than half
    // a layer up or down, as the places themselves lie (the second round of layers lies half a
    // layer below the first).
    std::vector<vec3d>& near = nearBodies;
    near.clear();
    for (const DesktopItem* icon : icons) {
        if (icon == entering) continue;
        const matrix4d pose = icon->getPose();
        const vec3d p(pose.m[3][0], pose.m[3][1], pose.m[3][2]);
        if (std::fabs(p.x - centre.x) < kFarAway && std::fabs(p.y - centre.y) < kFarAway &&
            std::fabs(p.z - centre.z) < kFarAway)
            near.push_back(p);
    }
    const float across = kSpawnSpacing * 0.999f, up = kSpawnLayer * 0.5f * 0.999f;
    const auto isFree = [&](const vec3d& p) {
        for (const vec3d& q : near) {
            const float dx = p.x - q.x, dy = p.y - q.y;
            if (std::fabs(p.z - q.z) < up && dx * dx + dy * dy < across * across) return false;
        }
        return true;
    };
    if (isFree(centre)) return centre;
    // The lattice follows the point and the room, which seldom change.
    const auto same = [](const vec3d& a, const vec3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    if (!spotsMade || !same(spotsCentre, centre)) {
        spots = spreadSpots(centre, box);
        spotsCentre = centre;
        spotsMade = true;
    }
    // Every place taken, up to the ceiling twice over (a room full of icons in the air): the point
    // itself.
    const int layers = box ? layersInRoom(centre, *box) : 8;
    const int tries = int(spots.size()) * layers * 2;
    // Within a frame the places before the last one found stay taken (nothing moved them): the
    // search goes on from there, and comes round to them last.
    for (int n = 0; n < tries - 1; ++n) {
        const int k = 1 + (searchFrom - 1 + n) % (tries - 1);
        const vec3d p = spotPoint(centre, spots, k, box);
        if (isFree(p)) {
            searchFrom = k;
            return p;
        }
    }
    return centre;
}
