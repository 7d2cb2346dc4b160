// Deleting the selection from the whole desktop: what the user sees behind the shell's
// confirmation, the room's sounds muted while the shell works and afterwards as it decided, and
// the button the confirmation swallowed let go.
#include "workspace/WorkspaceFixture.h"

#include "physics/ContactSounds.h"
#include "workspace/GrabEntity.h"
#include "workspace/Wastebasket.h"

namespace {

constexpr uint32_t kDelete = 0x2E;

class DesktopDelete : public WorkspaceTest {
protected:
    static bool isMuted(Entity& entity) {
        auto* sounds = dynamic_cast<Entity::Physics::ContactSounds*>(entity.getPhysics()->getContactSounds());
        return sounds && sounds->getSounds().isMuted();
    }
    // Which of the room's sounds are muted, e.g. "basket a c".
    std::string muted() {
        std::string names = isMuted(workspace->getWastebasket()) ? "basket" : "";
        for (const char* name : {"a", "b", "c"})
            if (isMuted(*roomIcon(std::string(name) + ".txt"))) names += std::string(names.empty() ? "" : " ") + name;
        return names;
    }

    // a.txt and c.txt selected, then the Delete key; the shell answers as told. What the user
    // had in view and heard while the shell worked.
    std::string deleteTwo(bool cancelled) {
        start({{"a.txt", false}, {"b.txt", false}, {"c.txt", false}});
        settle();
        leftClick(icon("a.txt"));
        windows.hold(true, false);
        leftClick(icon("c.txt"));
        windows.hold(false, false);
        EXPECT_EQ(selected().size(), 2u);
        shell.operationsSucceed = !cancelled;
        shell.aborted = cancelled;
        std::string during;
        const int framesBefore = frames;
        shell.onOperation = [&](const FakeShell::Operation&) {
            during = (frames > framesBefore ? "frame, muted: " : "no frame, muted: ") + muted();
        };
        EXPECT_TRUE(workspace->onKeyDown(kDelete));
        const std::vector<std::string> paths{std::string(kUserDesktop) + "\\a.txt", std::string(kUserDesktop) + "\\c.txt"};
        EXPECT_EQ(shell.operations.size(), 1u);
        EXPECT_EQ(shell.operations.empty() ? std::vector<std::string>() : shell.operations[0].from, paths);
        return during;
    }
};

TEST_F(DesktopDelete, TheDeletedIconsStaySilentUntilTheyGo) {
    EXPECT_EQ(deleteTwo(false), "frame, muted: basket a c");
    EXPECT_EQ(muted(), "a c");
}

TEST_F(DesktopDelete, ACancelledDeletionGivesEverySoundBack) {
    EXPECT_EQ(deleteTwo(true), "frame, muted: basket a c");
    EXPECT_EQ(muted(), "");
}

// The shell's confirmation takes the button's release: once the deletion returns, the press it
// swallowed is let go and nothing stays carried.
TEST_F(DesktopDelete, TheReleasesTheShellsDialogsSwallowedAreLetGo) {
    start({{"a.txt", false}, {"b.txt", false}});
    settle();
    leftClick(icon("a.txt"));
    workspace->onLeftButtonDown();
    workspace->update();
    ASSERT_TRUE(workspace->isLeftButtonDown());
    ASSERT_TRUE(GrabEntity::isLeadingGrabbed());
    shell.aborted = true;
    shell.operationsSucceed = false;
    EXPECT_TRUE(workspace->onKeyDown(kDelete));
    EXPECT_EQ(shell.operations.size(), 1u);
    EXPECT_FALSE(workspace->isLeftButtonDown());
    EXPECT_FALSE(GrabEntity::isLeadingGrabbed());
}

}  // namespace
