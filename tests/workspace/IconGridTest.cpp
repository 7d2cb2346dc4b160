// The placement grid in the program's 4:3 room and the throw-in point.
#include "workspace/IconGrid.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// The room's inner box: 10 x aspect by 10 by 10 around (0, 0, 3.1), floor at z = 8.1.
BoundingBox room43() {
    BoundingBox box;
    // 13.3333 wide, so x runs from -6.6667 to 6.6667.
    const float w = 10.0f * 4.0f / 3.0f;
    box.min.set(-w / 2, -5.0f, -1.9f);
    box.max.set(w / 2, 5.0f, 8.1f);
    box.updateCentre();
    return box;
}

// The grid is one shared object, so it is reset first; otherwise slots handed out in an earlier
// test would shift these. The first slot's x is 1 - 6.6667 = -5.6667.
IconGrid& gridIn(const BoundingBox& room) {
    IconGrid& grid = IconGrid::get();
    grid.reset();
    grid.setRoom(room);
    const float w = room.max.x - room.min.x;
    grid.setup(vec3d(1.0f - w / 2, 4.5f, 8.0f), vec2d(1.5f, 1.0f), 10, 15);
    return grid;
}

void expectNear(const vec3d& got, float x, float y, float z) {
    EXPECT_NEAR(got.x, x, 1e-4f);
    EXPECT_NEAR(got.y, y, 1e-4f);
    EXPECT_NEAR(got.z, z, 1e-4f);
}

TEST(IconGrid, SlotsFillColumnsOfTenFromTheLeftWall) {
    IconGrid& grid = gridIn(room43());
    std::vector<vec3d> slots;
    // Slot 9 lies nine steps of 1.0 below the first, at 4.5 - 9 = -4.5. Slot 10 goes back to the
    // top and one step of 1.5 to the right, at -4.1667.
    for (int i = 0; i < 11; ++i) slots.push_back(grid.nextSlot());
    expectNear(slots[0], -5.6667f, 4.5f, 8.0f);
    expectNear(slots[9], -5.6667f, -4.5f, 8.0f);
    expectNear(slots[10], -4.1667f, 4.5f, 8.0f);
}

TEST(IconGrid, MoreIconsThanFitGetLayersInsideTheRoomNotOnePoint) {
    const BoundingBox room = room43();
    IconGrid& grid = gridIn(room);
    std::set<std::tuple<int, int, int>> distinct;
    // Twice the 10 x 15 given to setup, so the slots have to spread in depth as well.
    for (int i = 0; i < 300; ++i) {
        const vec3d slot = grid.nextSlot();
        EXPECT_LE(slot.x + IconGrid::kWallMargin, room.max.x) << i;
        EXPECT_GE(slot.z, room.min.z) << i;
        // Whole thousandths make the positions comparable in a set, and slots that practically
        // coincide count as one.
        distinct.insert({int(slot.x * 1000), int(slot.y * 1000), int(slot.z * 1000)});
    }
    EXPECT_EQ(distinct.size(), 300u);
}

TEST(IconGrid, ThrowInPointFollowsThePercentagesAndClampsThem) {
    const BoundingBox room = room43();
    IconGrid& grid = gridIn(room);
    // The percentages span the room less 0.5 at each wall: x from -6.1667 to 6.1667 and y from
    // -4.5 to 4.5, with 100 at the top of each range. Values outside 0 to 100 act as the nearer
    // end, so (150, -20) equals (100, 0).
    const float minX = room.min.x + 0.5f, maxX = room.max.x - 0.5f;
    const float minY = room.min.y + 0.5f, maxY = room.max.y - 0.5f;
    struct Case {
        int px, py;
        float x, y;
    } cases[] = {
        {50, 50, 0.0f, 0.0f},     {0, 100, minX, maxY},   {100, 0, maxX, minY},
        {150, -20, maxX, minY},   {-1, 101, minX, maxY},  {1000000, 50, maxX, 0.0f},
    };
    for (const Case& c : cases) {
        grid.updateThrowInPoint(c.px, c.py);
        SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
        expectNear(grid.getThrowInPoint(), c.x, c.y, 6.5f);
    }
}

TEST(IconGrid, SetupPlacesTheThrowInPointFromTheStoredSetting) {
    // No call to updateThrowInPoint comes before the check, so setup alone must have placed the
    // point: x = 2.4667 and y = 1.35.
    IconGrid& grid = gridIn(room43());
    // The setting's default (70, 65).
    expectNear(grid.getThrowInPoint(), 12.3333f * 0.7f - 6.1667f, 9.0f * 0.65f - 4.5f, 6.5f);
}

}  // namespace
