// The whole desktop on the fixture: icons land on the floor, clicks select through the pick.
#include "workspace/WorkspaceFixture.h"

namespace {

TEST_F(WorkspaceTest, IconsComeToRestOnTheFloorAndAClickSelectsTheIconUnderTheCursor) {
    start({{"a.txt", false}, {"b.txt", false}, {"Pictures", true}});
    ASSERT_EQ(workspace->getIcons().size(), 3u);
    settle();
    const float floor = workspace->getSurface().getInnerBox().max.z;
    for (Workspace::DesktopItem* item : workspace->getIcons()) {
        EXPECT_NEAR(item->getPose().m[3][2], floor, 0.2f) << item->getName().c_str();
        EXPECT_NE(roomIcon(item->getName().c_str())->getPhysics(), nullptr);
    }

    leftClick(icon("b.txt"));
    EXPECT_EQ(selected(), std::vector<Workspace::DesktopItem*>{icon("b.txt")});
    windows.moveTo(int(kWidth / 2), 5);  // the back wall above the icons
    leftClick();
    EXPECT_TRUE(selected().empty());
}

}  // namespace
