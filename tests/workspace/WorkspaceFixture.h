// A whole desktop for native tests: the Workspace with its init, updates, frames, input, keys
// and menus, on the in-memory shell (FakeShell), the fake window system (FakeWindowSystem), an
// application that records what the workspace asks of it (the pointer shapes, frames drawn at
// once) and may hold a tips balloon over part of the view, the native
// render stand-in and a real Bullet world on a clock the test advances. The program's
// resources (the icon block, the baskets, the sounds, the language texts) are read from the
// repository's resource folder. Nothing is shown and nothing is heard; what the desktop asked of
// the shell and of the windows is recorded.
//
//     TEST_F(WorkspaceTest, ...) {
//         start({{"a.txt", false}, {"Pictures", true}});
//         settle();
//         rightClick(icon("a.txt"));
//         ASSERT_EQ(windows.menus.size(), 1u);
//     }
#pragma once

#include "FakeShell.h"
#include "FakeWindowSystem.h"

#include "ResourceIds.h"
#include "base/Language.h"
#include "base/Resource.h"
#include "base/native/RegistryStore.h"
#include "physics/EntityPhysics.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "workspace/ApplicationLink.h"
#include "workspace/DesktopItem.h"
#include "workspace/Icon.h"
#include "workspace/IconGrid.h"
#include "workspace/MenuCommands.h"
#include "workspace/Selection.h"
#include "workspace/Surface.h"
#include "workspace/Workspace.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class WorkspaceTest : public ::testing::Test {
protected:
    // The application around the workspace: what it was asked, in order.
    struct FakeApplication : Workspace::ApplicationLink {
        std::vector<int> cursors;  // every pointer shape set
        int framesDrawn = 0;
        // What drawing a frame at once does (the fixture draws the workspace).
        std::function<void()> onFrame;
        // The tips balloon's rectangle in client pixels; empty: no balloon.
        int tipsLeft = 0, tipsTop = 0, tipsRight = 0, tipsBottom = 0;
        void setCursor(int kind) override { cursors.push_back(kind); }
        void drawFrame() override {
            ++framesDrawn;
            if (onFrame) onFrame();
        }
        bool isOverTips(int32_t x, int32_t y) override {
            return x >= tipsLeft && x < tipsRight && y >= tipsTop && y < tipsBottom;
        }
    };

    static constexpr uint32_t kWidth = 1024;
    static constexpr uint32_t kHeight = 768;
    // One pass of the main loop, in milliseconds of both clocks.
    static constexpr uint32_t kPassMs = 33;
    static constexpr const char* kUserDesktop = "C:\\users\\me\\Desktop";
    static constexpr const char* kCommonDesktop = "C:\\users\\Public\\Desktop";

    static int64_t& ticks() {
        static int64_t value = 0;
        return value;
    }
    static int64_t frequency() { return 1000; }
    static int64_t counter() { return ticks(); }
    static uint32_t milliseconds() { return uint32_t(ticks()); }

    void SetUp() override {
        RegistryStore::reset();
        Resource::setModule(const_cast<char*>(VELDANA_RESOURCE_FOLDER));
        Language& language = Language::get();
        language.clear();
        const int english = language.addLanguage("English");
        language.loadFromResource(IDR_LANGUAGE_ENGLISH, english);
        language.setCurrent(english);
        savedWidth = CD3D::backBufferWidth;
        savedHeight = CD3D::backBufferHeight;
        CD3D::backBufferWidth = kWidth;
        CD3D::backBufferHeight = kHeight;
        ticks() = 0;
        Entity::Physics::initWorld(FrameTimer::Clock{frequency, counter, milliseconds});
        windows.moveTo(int(kWidth / 2), 20);
    }

    void TearDown() override {
        if (workspace && workspace->isInitialised()) workspace->free();
        workspace.reset();
        Entity::Physics::freeWorld();
        IconGrid::get().reset();
        CD3D::backBufferWidth = savedWidth;
        CD3D::backBufferHeight = savedHeight;
        Language::get().clear();
        Resource::setModule(nullptr);
        RegistryStore::reset();
    }

    // The user's desktop folder with these entries (name, is a folder), an empty common one,
    // and the workspace built and initialised on them: on this first run in grid order.
    void start(const std::vector<std::pair<std::string, bool>>& entries) {
        shell.addFolder(Workspace::Shell::kDesktopDirectory, kUserDesktop, entries);
        shell.addFolder(Workspace::Shell::kDesktop, kUserDesktop, {});
        shell.addFolder(Workspace::Shell::kCommonDesktopDirectory, kCommonDesktop, {});
        workspace.reset(new Workspace(application));
        workspace->init();
        application.onFrame = [this] { drawFrame(); };
    }

    // One pass of the main loop: the clocks move on, the workspace updates and a frame is drawn.
    void pass() {
        ticks() += kPassMs;
        windows.clock += kPassMs;
        workspace->update(windows.readPointer());
        drawFrame();
    }
    void drawFrame() {
        workspace->render();
        ++frames;
    }
    // Passes until the room is at rest (bounded).
    void settle(int most = 900) {
        for (int i = 0; i < most && (i < 2 || !workspace->isResting()); ++i) pass();
        ASSERT_TRUE(workspace->isResting()) << "the room did not come to rest";
    }

    Workspace::DesktopItem* icon(const std::string& name) const {
        for (Workspace::DesktopItem* item : workspace->getIcons())
            if (name == item->getName().c_str()) return item;
        ADD_FAILURE() << "no icon " << name;
        return nullptr;
    }
    Workspace::Icon* roomIcon(const std::string& name) const { return dynamic_cast<Workspace::Icon*>(icon(name)); }
    std::vector<Workspace::DesktopItem*> selected() const { return workspace->getSelection().getIcons(); }

    // Where an item's centre is on the screen, in client pixels, with the camera as it stands.
    static FakeWindowSystem::Point pixelOf(const Workspace::DesktopItem* item) {
        const matrix4d pose = item->getPose();
        const vec3d at = vec3d(pose.m[3][0], pose.m[3][1], pose.m[3][2]).project(Camera::get().viewProjection);
        return FakeWindowSystem::Point{int(at.x * float(kWidth)), int(at.y * float(kHeight))};
    }
    void pointAt(const Workspace::DesktopItem* item) {
        const FakeWindowSystem::Point p = pixelOf(item);
        windows.moveTo(p.x, p.y);
    }

    // A menu's command of the desktop as the window procedure carries it out (WM_COMMAND, through
    // the command table); the application's own (rename dialog, settings ...) are not the
    // workspace's.
    void command(uint32_t id) {
        struct DesktopCommands : MenuCommands::Handler {
            Workspace& workspace;
            uint32_t id;
            DesktopCommands(Workspace& workspace, uint32_t id) : workspace(workspace), id(id) {}
            void notTheDesktops() { ADD_FAILURE() << "command " << id << " is not the desktop's"; }
            void exit() override { notTheDesktops(); }
            void showKeyboardDialog() override { notTheDesktops(); }
            void showNextTip() override { notTheDesktops(); }
            void showInfoDialog() override { notTheDesktops(); }
            void showSettings() override { notTheDesktops(); }
            void showRenameDialog() override { notTheDesktops(); }
            void toggleShowFilename() override { workspace.toggleSelectionShowFilename(); }
            void setWastebasketStyle(int style) override { workspace.setWastebasketStyle(style); }
            void setStandardSize() override { workspace.setSelectionStandardSize(); }
            void rotateToStandard() override { workspace.rotateSelectionToStandard(); }
        } commands(*workspace, id);
        EXPECT_TRUE(MenuCommands::execute(id, commands)) << "command " << id;
    }

    // The window procedure's calls for the buttons: each message updates the workspace at once.
    void leftClick() {
        workspace->onLeftButtonDown();
        workspace->update();
        workspace->onLeftButtonUp();
        workspace->update();
    }
    void rightClick() {
        workspace->onRightButtonDown();
        workspace->update();
        workspace->onRightButtonUp();
        workspace->update();
        workspace->onContextMenu();
    }
    void leftClick(const Workspace::DesktopItem* item) {
        pointAt(item);
        leftClick();
    }
    void rightClick(const Workspace::DesktopItem* item) {
        pointAt(item);
        rightClick();
    }

    FakeShell shell;
    FakeWindowSystem windows;
    FakeApplication application;
    std::unique_ptr<Workspace> workspace;
    int frames = 0;

private:
    uint32_t savedWidth = 0;
    uint32_t savedHeight = 0;
};
