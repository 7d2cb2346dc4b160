// The placement grid and the throw-in point.
#include "workspace/IconGrid.h"

#include "base/Log.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cmath>

IconGrid& IconGrid::get() {
    static IconGrid grid;
    return grid;
}

void IconGrid::reset() { *this = IconGrid(); }

void IconGrid::setRoom(const BoundingBox& inner) {
    room = inner;
    hasRoom = true;
}

void IconGrid::setup(const vec3d& origin_, const vec2d& spacing_, int perColumn, int second) {
    origin = origin_;
    spacing = spacing_;
    iconsPerColumn = perColumn;
    secondCount = second;
    const int32_t* percent = Settings::get().getThrowInPoint();
    updateThrowInPoint(percent[0], percent[1]);
}

vec3d IconGrid::nextSlot() {
    const int index = nextIndex++;
    const int perColumn = std::max(1, iconsPerColumn);
    int column = index / perColumn;
    const int row = index % perColumn;
    int layer = 0;
    if (hasRoom && spacing.x > 0.0f) {
        // Columns that fit between the first one and the far wall; later columns go on top of
        // the first ones, so a large ordered desktop is laid out in layers instead of being put
        // back onto the throw-in point all at once.
        const float room_ = room.max.x - kWallMargin - origin.x;
        const int columns = std::max(1, int(std::floor(room_ / spacing.x)) + 1);
        const int layers = std::max(1, int(std::floor((origin.z - room.min.z - kWallMargin) /
                                                      kLayerHeight)) + 1);
        layer = (column / columns) % layers;
        column %= columns;
    }
    // +z points down to the floor: higher layers have smaller z.
    return vec3d(origin.x + float(column) * spacing.x, origin.y - float(row) * spacing.y,
                 origin.z - float(layer) * kLayerHeight);
}

void IconGrid::updateThrowInPoint(int px, int py) {
    const int x = std::min(100, std::max(0, px));
    const int y = std::min(100, std::max(0, py));
    if (x != px || y != py)
        Log::info("IconGrid: throw-in point (%i, %i) percent lies outside the room, (%i, %i) used",
                  px, py, x, y);
    const float width = room.max.x - room.min.x;
    const float depth = room.max.y - room.min.y;
    throwInPoint.set((width - 2.0f * kWallMargin) * float(x) * 0.01f + room.min.x + kWallMargin,
                     (depth - 2.0f * kWallMargin) * float(y) * 0.01f + room.min.y + kWallMargin,
                     kThrowInHeight);
}
