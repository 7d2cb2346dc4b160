// Carrying icons on the whole desktop: a drag moves the pressed icon across the floor and its new
// place is stored once it rests; a drop into the wastebasket deletes its file through the shell,
// and a cancelled deletion sends the icon upright to the throw-in point.
#include "workspace/WorkspaceFixture.h"

#include "base/Registry.h"
#include "workspace/DeleteSelection.h"
#include "workspace/GrabEntity.h"
#include "workspace/IconPositions.h"
#include "workspace/Wastebasket.h"

#include <algorithm>
#include <cmath>

namespace {

vec3d positionOf(const matrix4d& m) { return vec3d(m.m[3][0], m.m[3][1], m.m[3][2]); }

float across(const vec3d& a, const vec3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class DesktopDrag : public WorkspaceTest {
protected:
    static FakeWindowSystem::Point pixelAt(const vec3d& point) {
        const vec3d at = point.project(Camera::get().viewProjection);
        return FakeWindowSystem::Point{int(at.x * float(kWidth)), int(at.y * float(kHeight))};
    }

    // Presses the left button on the item (and the right one to lift it) and moves the pointer
    // as a user who watches the icon would: over 30 passes along the floor towards `to`, each
    // pass to where the grab's plane (its height as the grab holds it) is seen over the way
    // point, then on until the icon hangs over `to`.
    void carryTo(Workspace::DesktopItem* item, const vec3d& to, bool lift) {
        pointAt(item);
        workspace->onLeftButtonDown();
        workspace->update();
        ASSERT_TRUE(GrabEntity::isLeadingGrabbed()) << "the press grabbed nothing";
        if (lift) {
            workspace->onRightButtonDown();
            workspace->update();
        }
        const vec3d from = positionOf(item->getPose());
        const vec3d basket = positionOf(workspace->getWastebasket().world);
        for (int i = 0; i < 200; ++i) {
            const float share = std::min(1.0f, float(i) / 30.0f);
            const vec3d way = from + (to - from) * share;
            // The target stands above the grab's plane by the lift near the wastebasket.
            const vec3d at = positionOf(item->getPose());
            const float plane = GrabEntity::getTargetPoint().z +
                                (lift ? GrabEntity::basketLift(at.x - basket.x, at.y - basket.y) : 0.0f);
            const FakeWindowSystem::Point p = pixelAt(vec3d(way.x, way.y, plane));
            windows.moveTo(p.x, p.y);
            pass();
            if (share == 1.0f && across(positionOf(item->getPose()), to) < 0.3f) return;
        }
        ADD_FAILURE() << "the icon did not follow the pointer";
    }
    void dropIntoTheWastebasket(bool cancelled);
    void letGo() {
        workspace->onRightButtonUp();
        workspace->update();
        workspace->onLeftButtonUp();
        workspace->update();
    }
};

TEST_F(DesktopDrag, ADraggedIconLiesWhereItWasLetGoAndItsPlaceIsStored) {
    start({{"a.txt", false}, {"b.txt", false}});
    settle();
    const vec3d b = positionOf(icon("b.txt")->getPose());
    const float floor = workspace->getSurface().getInnerBox().max.z;
    // Along its row, away from b.txt, which lies in front of it.
    const vec3d to(0.0f, positionOf(icon("a.txt")->getPose()).y, floor);
    ASSERT_NO_FATAL_FAILURE(carryTo(icon("a.txt"), to, false));
    letGo();
    EXPECT_EQ(roomIcon("a.txt")->getSpring(), nullptr) << "a spring stays after the release";
    settle();

    const vec3d a = positionOf(icon("a.txt")->getPose());
    EXPECT_LT(across(a, to), 0.6f);
    EXPECT_NEAR(a.z, floor, 0.2f);
    EXPECT_LT(across(positionOf(icon("b.txt")->getPose()), b), 0.05f) << "the other icon moved";
    EXPECT_EQ(selected(), std::vector<Workspace::DesktopItem*>{icon("a.txt")});

    // Once its body sleeps, the store holds the place the icon came to rest at.
    for (int i = 0; i < 300 && !roomIcon("a.txt")->getPhysics()->isIdle(); ++i) pass();
    ASSERT_TRUE(roomIcon("a.txt")->getPhysics()->isIdle());
    Registry::Key key = Registry::openKey(Workspace::kRegistryName, false);
    ASSERT_NE(key, nullptr);
    Workspace::DesktopItem stored("a.txt", icon("a.txt")->getPath(), Workspace::DesktopItem::file);
    IconPositions(key).load({&stored});
    Registry::closeKey(key);
    EXPECT_LT(across(positionOf(stored.getPose()), a), 0.05f);
}

// Lifted over the wastebasket and let go, the icon falls in and the shell is asked to delete its
// file to the Recycle Bin; the shell answers as told.
void DesktopDrag::dropIntoTheWastebasket(bool cancelled) {
    start({{"a.txt", false}, {"b.txt", false}});
    settle();
    shell.aborted = cancelled;
    shell.operationsSucceed = !cancelled;
    ASSERT_NO_FATAL_FAILURE(carryTo(icon("a.txt"), positionOf(workspace->getWastebasket().world), true));
    letGo();
    for (int i = 0; i < 300 && shell.operations.empty(); ++i) pass();
    ASSERT_EQ(shell.operations.size(), 1u) << "no deletion asked for";
    EXPECT_EQ(shell.operations[0].operation, Workspace::Shell::opDelete);
    EXPECT_EQ(shell.operations[0].from, std::vector<std::string>{std::string(kUserDesktop) + "\\a.txt"});
}

TEST_F(DesktopDrag, AnIconDroppedIntoTheWastebasketIsDeletedThroughTheShell) {
    ASSERT_NO_FATAL_FAILURE(dropIntoTheWastebasket(false));
    EXPECT_EQ(shell.operations[0].flags, Workspace::DeleteSelection::kFlags);
}

// The user cancels the shell's confirmation: the icon goes upright to the throw-in point and the
// selection is cleared.
TEST_F(DesktopDrag, ACancelledDropSendsTheIconUprightToTheThrowInPoint) {
    ASSERT_NO_FATAL_FAILURE(dropIntoTheWastebasket(true));
    EXPECT_TRUE(selected().empty());
    const matrix4d pose = icon("a.txt")->getPose();
    EXPECT_LT(across(positionOf(pose), IconGrid::get().getThrowInPoint()), 1.5f);
    EXPECT_NEAR(pose.m[2][2], 1.0f, 0.01f) << "not upright";
}

}  // namespace
