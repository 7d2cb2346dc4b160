// Where icons enter the room: consecutive floor slots for an ordered first run, and the throw-in
// point (two percentages of the room's floor plan, the "TakenInPoint" setting) for icons that
// arrive later or left the room. One object, reached through IconGrid::get.
#pragma once

#include "base/BoundingBox.h"
#include "base/vec2d.h"
#include "base/vec3d.h"

class IconGrid {
public:
    // Height between two layers of slots; an icon block is far thinner.
    static constexpr float kLayerHeight = 0.5f;
    // Distance the slots and the throw-in point keep from the walls.
    static constexpr float kWallMargin = 0.5f;
    static constexpr float kThrowInHeight = 6.5f;

    static IconGrid& get();

    // The room's inner box: the throw-in point is placed inside it, and slot columns that would
    // lie beyond its width start a new layer over the first columns instead.
    void setRoom(const BoundingBox& inner);
    // Stores the layout, then places the throw-in point from the current "TakenInPoint".
    void setup(const vec3d& origin, const vec2d& spacing, int iconsPerColumn, int secondCount);
    // The next free slot; slots are never reused.
    vec3d nextSlot();
    // Percentages of the floor plan; values outside 0..100 are clamped.
    void updateThrowInPoint(int px, int py);
    const vec3d& getThrowInPoint() const { return throwInPoint; }
    // Back to the state before setup (all zero).
    void reset();

private:
    IconGrid() = default;

    vec3d origin;
    vec3d throwInPoint;
    vec2d spacing;
    int iconsPerColumn = 0;
    int secondCount = 0;
    int nextIndex = 0;
    BoundingBox room;
    bool hasRoom = false;
};
