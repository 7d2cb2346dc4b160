// The selection's press, lasso and release rules against a workspace of icons at known screen
// positions, and icons destroyed while the selection points at them.
#include "workspace/DesktopItem.h"
#include "workspace/IconReferences.h"
#include "workspace/Selection.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using Workspace = ::Workspace;
using Selection = Workspace::Selection;
using Item = Workspace::DesktopItem;

// An icon that tells the holders of icon pointers when it goes, as the room's icons do.
class TestIcon : public Item {
public:
    // The path is built from the name, which is what the test of the selected paths compares
    // against.
    TestIcon(const std::string& name, int type = file) : Item(name.c_str(), ("C:\\Desktop\\" + name).c_str(), type) {}
    // Runs while the item part of the object still exists, so the holders drop their pointers
    // before the icon is gone.
    ~TestIcon() override { Workspace::IconReferences::forget(this); }
};

// Plays the workspace for the selection: it answers from values the test sets and records what it
// is told. The icons are borrowed; the fixture owns them.
class FakeOwner : public Selection::Owner {
public:
    std::vector<Item*> icons;
    std::map<Item*, vec2d> screen;
    std::set<Item*> flagged;
    std::vector<Item*> released;
    Selection::Hit nextHit = Selection::hitNothing;
    int rightUps = 0;

    const std::vector<Item*>& getIconList() override { return icons; }
    // The point is ignored: a test chooses what a press lands on through nextHit. It gives only
    // the kind of hit, so a press on an icon also needs setTargetIcon beforehand.
    Selection::Hit pick(const vec2d&) override { return nextHit; }
    vec2d screenPosition(Item* icon) override { return screen[icon]; }
    void setSelected(Item* icon, bool on) override {
        if (on) flagged.insert(icon);
        else flagged.erase(icon);
    }
    // A list, not a set, so that an icon released twice would show up in the count.
    void releaseIcon(Item* icon) override { released.push_back(icon); }
    void onRightButtonUp() override { ++rightUps; }
};

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three icons in a row at y = 100, one far below.
        const char* names[] = {"a.txt", "b.txt", "c.txt", "d.txt"};
        const vec2d at[] = {{100, 100}, {200, 100}, {300, 100}, {200, 400}};
        for (int i = 0; i < 4; ++i) {
            icons.push_back(std::make_unique<TestIcon>(names[i]));
            owner.icons.push_back(icons.back().get());
            owner.screen[icons.back().get()] = at[i];
        }
    }

    Item* icon(int i) { return icons[i].get(); }

    // A lasso dragged through the points with the left button, released at the end.
    void drag(const std::vector<vec2d>& path, bool ctrl) {
        selection.onLeftButtonDown(path.front(), ctrl);
        // The two flags are the current state of the left and right buttons. The right one stays
        // true here because false makes the selection call onRightButtonUp. A path of one point
        // skips the loop and is a plain click.
        for (size_t i = 1; i < path.size(); ++i) selection.update(path[i], true, true);
        selection.onLeftButtonUp(ctrl);
    }
    // A rectangle around the first three icons.
    static std::vector<vec2d> aroundRow() { return {{50, 50}, {350, 50}, {350, 150}, {50, 150}, {50, 60}}; }

    void expectSelected(std::vector<int> which) {
        std::vector<Item*> expected;
        for (int i : which) expected.push_back(icon(i));
        // The list is compared in order, so tests also fix the sequence in which icons were added;
        // the flags are compared as a set, without order.
        EXPECT_EQ(expected, selection.getIcons());
        EXPECT_EQ(std::set<Item*>(expected.begin(), expected.end()), owner.flagged) << "flags follow the list";
    }

    std::vector<std::unique_ptr<TestIcon>> icons;
    FakeOwner owner;
    // Holds a reference to the owner, so it must be declared after it: members are destroyed in
    // reverse order, and the selection goes first.
    Selection selection{owner};
};

TEST_F(SelectionTest, ALassoSelectsTheIconsInsideItsHull) {
    // The rectangle spans x 50 to 350 and y 50 to 150, which takes in the icons at x = 100, 200
    // and 300 and leaves out the one at y = 400.
    drag(aroundRow(), false);
    expectSelected({0, 1, 2});
    EXPECT_EQ(Selection::idle, selection.getState());
    EXPECT_EQ(0, selection.getDrawnCount());
    EXPECT_EQ(0, selection.getLassoPointCount());

    // A new lasso without Ctrl replaces the selection.
    drag({{150, 350}, {250, 350}, {250, 450}, {150, 450}}, false);
    expectSelected({3});
}

TEST_F(SelectionTest, ClicksAndShortLassosOnEmptySpace) {
    struct Case {
        const char* what;
        std::vector<vec2d> path;
        bool ctrl;
        std::vector<int> after;
    };
    // A lasso needs three points to enclose an area. In the last row the cursor gets at most 2
    // pixels from the press along either axis, too little to add a point, so it ends like a click.
    const Case cases[] = {
        {"a click clears", {{500, 500}}, false, {}},
        {"a click with Ctrl keeps", {{500, 500}}, true, {0, 1}},
        {"two points select nothing and clear", {{40, 40}, {400, 200}}, false, {}},
        {"moves of 2 pixels make no points", {{40, 40}, {41, 41}, {42, 42}, {41, 40}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a and b selected, whatever the case before it left behind.
        selection.clear();
        selection.add(icon(0));
        selection.add(icon(1));
        drag(c.path, c.ctrl);
        expectSelected(c.after);
    }
}

TEST_F(SelectionTest, ACtrlLassoTogglesAgainstTheSelectionBeforeIt) {
    // The order matters for the result: a is dropped, d keeps its place at the front, and b and c
    // are appended behind it, giving 3, 1, 2.
    selection.add(icon(0));
    selection.add(icon(3));
    drag(aroundRow(), true);
    // a was selected and is inside: off; b and c on; d outside: kept.
    expectSelected({3, 1, 2});
}

TEST_F(SelectionTest, AThreePointLassoWorksInEitherDirectionAndDrawsOneTriangle) {
    for (bool clockwise : {true, false}) {
        selection.clear();
        std::vector<vec2d> path = {{150, 50}, {250, 50}, {200, 160}};
        // Swapping the last two points reverses the winding but keeps the triangle. At y = 100 it
        // spans about x = 173 to 227, so only the icon at x = 200 is inside.
        if (!clockwise) std::swap(path[1], path[2]);
        selection.onLeftButtonDown(path[0], false);
        selection.update(path[1], true, true);
        selection.update(path[2], true, true);
        // The drawn count is in vertices: three make the one filled triangle. The outline has four
        // dots, the three points and the first again.
        EXPECT_EQ(3, selection.getDrawnCount());
        ASSERT_EQ(4u, selection.getDots().size());
        EXPECT_EQ(selection.getDots().front().x, selection.getDots().back().x) << "the outline is closed";
        EXPECT_EQ(1.0f, selection.getDots()[1].rhw);
        // Checked before the button goes up: the lasso already selects while it is being dragged.
        expectSelected({1});
        selection.onLeftButtonUp(false);
    }
}

TEST_F(SelectionTest, AReleaseOutsideTheWindowEndsTheLassoOrTheGrab) {
    selection.onLeftButtonDown(vec2d(50, 50), false);
    selection.update(vec2d(350, 50), true, true);
    selection.update(vec2d(350, 150), true, true);
    EXPECT_EQ(Selection::lasso, selection.getState());
    // No onLeftButtonUp arrives in this case; the update notices that the left button is no longer
    // held and finishes the lasso itself.
    selection.update(vec2d(350, 150), false, true);  // the button went up outside
    EXPECT_EQ(Selection::idle, selection.getState());
    EXPECT_EQ(0, selection.getDrawnCount());

    selection.clear();
    selection.add(icon(0));
    owner.nextHit = Selection::hitIcon;
    // The target must be set before the press, because the hit alone does not say which icon was
    // grabbed.
    selection.setTargetIcon(icon(0));
    selection.onLeftButtonDown(vec2d(100, 100), false);
    EXPECT_EQ(Selection::pressed, selection.getState());
    selection.update(vec2d(120, 100), true, false);
    EXPECT_EQ(1, owner.rightUps) << "the right button's flag is cleared while the left is held";
    // The same path for a grab: the selected icon is released once and the target is dropped, just
    // as the state returns to idle.
    selection.update(vec2d(120, 100), false, false);
    EXPECT_EQ(Selection::idle, selection.getState());
    EXPECT_EQ(std::vector<Item*>{icon(0)}, owner.released);
    EXPECT_EQ(nullptr, selection.getTargetIcon());
}

TEST_F(SelectionTest, TheReleaseOfAPressOnAnIconSettlesTheCtrlToggle) {
    struct Case {
        const char* what;
        bool selectedBefore, ctrl;
        bool selectedAfter;
    };
    const Case cases[] = {
        {"plain click keeps the selection", true, false, true},
        {"Ctrl on a selected icon deselects it", true, true, false},
        {"Ctrl on an unselected icon adds it", false, true, true},
    };
    owner.nextHit = Selection::hitIcon;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selection.clear();
        // The record of releases grows across cases, so it is emptied before the count below is
        // taken.
        owner.released.clear();
        // b is a bystander: the toggle of a must leave it selected in each case.
        selection.add(icon(1));
        if (c.selectedBefore) selection.add(icon(0));
        selection.setTargetIcon(icon(0));
        selection.onLeftButtonDown(vec2d(100, 100), c.ctrl);
        selection.onLeftButtonUp(c.ctrl);
        EXPECT_EQ(c.selectedAfter, selection.isSelected(icon(0)));
        EXPECT_EQ(c.selectedAfter, owner.flagged.count(icon(0)) == 1);
        EXPECT_TRUE(selection.isSelected(icon(1)));
        // Every grab ends, the toggled icon's included when it was carried.
        EXPECT_EQ(c.selectedBefore || c.selectedAfter ? 2u : 1u, owner.released.size());
    }
}

TEST_F(SelectionTest, PathsLeaveDesktopSymbolsOut) {
    TestIcon computer("My Computer", Item::myComputer);
    selection.add(icon(2));
    selection.add(&computer);
    selection.add(icon(0));
    std::vector<String> paths;
    selection.getSelectedPaths(paths);
    ASSERT_EQ(2u, paths.size());
    EXPECT_STREQ("C:\\Desktop\\c.txt", paths[0].c_str());
    EXPECT_STREQ("C:\\Desktop\\a.txt", paths[1].c_str());
}

TEST_F(SelectionTest, ADestroyedIconLeavesTheListsTheRunningLassoAndTheTarget) {
    // Hovering an icon made it the target; it is selected and saved in a running Ctrl lasso
    // drawn away from every icon.
    selection.add(icon(0));
    selection.setTargetIcon(icon(0));
    selection.onLeftButtonDown(vec2d(500, 500), true);
    selection.update(vec2d(600, 500), true, true);
    selection.update(vec2d(600, 600), true, true);
    icons[0].reset();
    EXPECT_EQ(nullptr, selection.getTargetIcon());
    EXPECT_TRUE(selection.getIcons().empty());
    // The lasso's next point starts again from the saved list; its end traces the names.
    selection.update(vec2d(500, 600), true, true);
    EXPECT_TRUE(selection.getIcons().empty()) << "the destroyed icon came back from the saved list";
    selection.onLeftButtonUp(true);

    selection.setTargetIcon(icon(1));
    owner.nextHit = Selection::hitWastebasket;
    selection.onLeftButtonDown(vec2d(10, 10), true);
    selection.onLeftButtonUp(true);
    EXPECT_FALSE(selection.isSelected(icon(1))) << "the basket's release toggles no icon";
    EXPECT_TRUE(owner.released.empty());

    // removeIcon (the icon's own call) clears the target too.
    selection.setTargetIcon(icon(2));
    selection.removeIcon(icon(2));
    EXPECT_EQ(nullptr, selection.getTargetIcon());
}

}  // namespace
