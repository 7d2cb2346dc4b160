// The icons' motion per frame with plain desktop items: the room check, one save for icons that
// come to rest together, the upright blend and the Shift scaling.
#include "workspace/IconMover.h"

#include "workspace/DesktopItem.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using Item = Workspace::DesktopItem;
using Mover = Workspace::IconMover;

// Stands in for the physics. The maps are read with operator[], so an icon without an entry is
// neither idle nor outside the room, and a test sets only the flags it needs.
struct FakeBodies : Mover::Bodies {
    std::map<Item*, bool> idle;
    std::map<Item*, bool> outside;
    std::vector<Item*> noBody;
    std::vector<Item*> resets;
    int holds = 0;
    // Icons have a body unless they are listed in noBody, so most tests need no set-up for it.
    bool hasBody(Item* item) override {
        for (Item* i : noBody)
            if (i == item) return false;
        return true;
    }
    bool isIdle(Item* item) override { return idle[item]; }
    bool isOutsideRoom(Item* item) override { return outside[item]; }
    // Records the call and moves the icon to a default pose at the origin, so a reset also changes
    // the position that the stillness check works with.
    void resetToThrowInPoint(Item* item) override {
        resets.push_back(item);
        item->setPose(matrix4d());
    }
    // Hands the pose on to the item, so getPose() shows where the body was last held.
    void holdPose(Item* item, const matrix4d& pose) override {
        ++holds;
        item->setPose(pose);
    }
};

// The position sits in row 3 of the matrix; the rotation stays the default, which is upright.
matrix4d at(float x, float y, float z) {
    matrix4d m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// owned keeps the items alive and items is the plain pointer list the mover takes. The items share
// one name and path, so only their addresses tell them apart.
struct Room {
    std::vector<std::unique_ptr<Item>> owned;
    Mover::Items items;
    explicit Room(int n) {
        for (int i = 0; i < n; ++i) {
            owned.emplace_back(new Item("i", "C:\\d\\i", Item::file));
            items.push_back(owned.back().get());
        }
    }
};

TEST(IconMover, IconsComingToRestInOneFrameGiveOneSave) {
    Room room(3);
    FakeBodies bodies;
    Mover mover;
    // Rows: the idle flags of the three icons in one frame, and whether that frame saves.
    const struct {
        bool a, b, c, save;
    } frames[] = {
        {true, true, true, false},     // new icons count as resting already
        {false, false, false, false},  // thrown
        {false, false, false, false},
        {true, true, false, true},     // two stop together: one save
        {true, true, false, false},
        {true, true, true, true},      // the last one stops
        {true, true, true, false},
    };
    int saves = 0;
    // A frame saves when at least one icon has gone from moving to idle since the frame before,
    // however many did. In the fourth row two icons stop and give one save; in the fifth they
    // merely stay at rest, and the moving third icon does not matter.
    for (const auto& f : frames) {
        bodies.idle[room.items[0]] = f.a;
        bodies.idle[room.items[1]] = f.b;
        bodies.idle[room.items[2]] = f.c;
        // Must be called once per frame, as the mover compares the idle flags with those of its
        // previous call.
        const bool save = mover.updateRotations(room.items, 1.0f, bodies);
        EXPECT_EQ(save, f.save);
        saves += save;
    }
    EXPECT_EQ(saves, 2);
}

TEST(IconMover, IconsOutsideTheRoomGoBackAndStillnessIsMeasuredFromTheRoomCheck) {
    Room room(2);
    FakeBodies bodies;
    Mover mover;
    room.items[0]->setPose(at(1, 2, 3));
    room.items[1]->setPose(at(50, 2, 3));
    // The flag decides, not the position of 50, since the fake answers isOutsideRoom() from its
    // map.
    bodies.outside[room.items[1]] = true;
    mover.keepInRoom(room.items, bodies);
    ASSERT_EQ(bodies.resets, std::vector<Item*>{room.items[1]});
    // Being sent back from x = 50 to the origin happens inside keepInRoom() and is not taken for
    // motion; only what moves after that call counts.
    EXPECT_TRUE(mover.isStill(room.items));
    const struct {
        float dx;
        bool still;
    } rows[] = {{0.001f, true}, {-0.0012f, true}, {0.0014f, false}, {-0.002f, false}};
    for (const auto& r : rows) {
        // Takes the reference positions for this row. The icon was put back to x = 1 at the end of
        // the row before, so the shifts do not add up. The limit lies between 0.0012 and 0.0014,
        // in both directions.
        mover.keepInRoom(room.items, bodies);
        room.items[0]->setPose(at(1 + r.dx, 2, 3));  // the physics step moves it
        EXPECT_EQ(mover.isStill(room.items), r.still) << r.dx;
        room.items[0]->setPose(at(1, 2, 3));
    }
}

TEST(IconMover, TheUprightBlendHoldsTheBodyFifteenFramesAndNeverCountsAsStill) {
    Room room(2);
    FakeBodies bodies;
    bodies.noBody.push_back(room.items[1]);
    Mover mover;
    matrix4d tilted;
    tilted.setRotationX(90.0f);
    tilted.m[3][2] = 7.0f;
    room.items[0]->setPose(tilted);
    mover.rotateToStandard(room.items[0], bodies);
    mover.rotateToStandard(room.items[1], bodies);  // no body: no blend
    EXPECT_FALSE(mover.isBlending(room.items[1]));
    int frames = 0;
    // The calls follow the order within a frame: room check, rotation, then the stillness
    // question. The limit of 100 stops a blend that would not end.
    while (mover.isBlending(room.items[0]) && frames < 100) {
        mover.keepInRoom(room.items, bodies);
        mover.updateRotations(room.items, 1.0f, bodies);
        // After the first frame the blend turns the icon without moving it, so a check of
        // positions alone would call it still. The running blend has to count by itself, and that
        // includes the frame in which it ends.
        EXPECT_FALSE(mover.isStill(room.items)) << frames;
        ++frames;
    }
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(bodies.holds, 15);
    const matrix4d end = room.items[0]->getPose();
    // A tilt of 90 degrees starts with 0 in this entry and upright means 1. The height below
    // differs by a single lift of 0.01, not by one per frame.
    EXPECT_NEAR(end.m[1][1], 1.0f, 1e-5f);
    EXPECT_NEAR(end.m[3][2], 7.0f - 0.01f, 1e-5f);
}

TEST(IconMover, ShiftScalingFollowsTheCursorWithinTheSizeRange) {
    Room room(2);
    Mover mover;
    Item* a = room.items[0];
    Item* b = room.items[1];  // selected but not scaling
    // The cursor given here is the point from which the first move is measured.
    mover.setScaling(a, true, vec2d(100, 100));
    const struct {
        float x, y, size;
    } moves[] = {
        {110, 110, 0.85f},  // 10 right and 10 down cancel out
        {110, 60, 1.35f},   // 50 up grows by 0.5
        {300, 60, 2.0f},    // never beyond 2.0
        {0, 400, 0.5f},     // never below 0.5
    };
    // Each move is measured from the cursor of the one before. From (110, 110) to (110, 60) is 50
    // up and adds 0.5; from there to (300, 60) adds 1.9, and 3.25 is held at 2.0. The last move
    // would take away 6.4 and stops at 0.5.
    for (const auto& m : moves) {
        mover.updateScaling(room.items, vec2d(m.x, m.y));
        EXPECT_NEAR(a->getSize(), m.size, 1e-5f) << m.x << "," << m.y;
        EXPECT_FLOAT_EQ(b->getSize(), 0.85f);
    }
    // After this the far move to (1000, 0), which would have made the icon grow to 2.0, leaves its
    // size at 0.5.
    mover.setScaling(a, false, vec2d());
    mover.updateScaling(room.items, vec2d(1000, 0));
    EXPECT_NEAR(a->getSize(), 0.5f, 1e-5f);
}

TEST(IconMover, ADestroyedIconLeavesNoMotionState) {
    Mover mover;
    auto* item = new Item("x", "C:\\d\\x", Item::file);
    mover.setScaling(item, true, vec2d());
    ASSERT_TRUE(mover.isScaling(item));
    const Item* gone = item;
    delete item;
    // The item is gone, so the pointer serves only as a key and must not be followed. A state left
    // behind would be inherited by a new icon that happens to be allocated at the same address.
    EXPECT_FALSE(mover.isScaling(const_cast<Item*>(gone)));
}

}  // namespace
