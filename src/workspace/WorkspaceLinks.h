// What the workspace's parts ask of the workspace, answered in one place: the selection its
// icons, pick and projection; the icon set new icons, a redraw when icons change and the button
// releases a move's dialogs swallow; the icons their mouse events and the scene of their
// reflections; the icon motion the icons' bodies and the room; the camera views the camera, the
// picture frame and the cursor; the deletion its frame, the mutes and the releases; the room the
// reflections of a new look. Every member is pure virtual in its interface, and each part gets
// this object at its construction (or with each call), so a part left unconnected does not
// build. One object per workspace, so the workspace itself stays a plain class.
#pragma once

#include "workspace/ApplicationLink.h"
#include "workspace/CameraViews.h"
#include "workspace/DeleteSelection.h"
#include "workspace/Icon.h"
#include "workspace/IconSet.h"
#include "workspace/IconMover.h"
#include "workspace/Selection.h"
#include "workspace/Surface.h"
#include "workspace/Workspace.h"

class GrabEntity;

class Workspace::Links : public Workspace::Selection::Owner,
                         public Workspace::IconSet::Owner,
                         public Workspace::Icon::Listener,
                         public Workspace::Icon::Environment,
                         public Workspace::IconMover::Bodies,
                         public CameraViews::Listener,
                         public Workspace::DeleteSelection::Hooks,
                         public Workspace::Surface::Listener {
public:
    explicit Links(Workspace& workspace) : workspace(workspace) {}

    // The room's icon of a desktop item; null for an item that is not one.
    static Icon* iconOf(DesktopItem* item);
    // The icon as the grab carries it; null for an icon that cannot be carried.
    static GrabEntity* grabOf(DesktopItem* item);

    // Selection::Owner
    const std::vector<DesktopItem*>& getIconList() override;
    Selection::Hit pick(const vec2d& cursor) override;
    vec2d screenPosition(DesktopItem* icon) override;
    void setSelected(DesktopItem* icon, bool selected) override;
    void releaseIcon(DesktopItem* icon) override;
    void onRightButtonUp() override;

    // IconSet::Owner: the room's icons, and a redraw when they change (releaseButtons below).
    DesktopItem* makeItem(const String& name, const String& path, int type, const matrix4d& pose) override;
    void onIconsChanged() override;

    // Icon::Listener and Icon::Environment: the icons' mouse events go to the workspace; their
    // reflections show the room and the picture frame.
    void onIconMouseEvent(Icon& icon, int32_t event, const vec3d& hitPoint) override;
    void renderIconEnvironment() override;

    // IconMover::Bodies
    bool hasBody(DesktopItem* item) override;
    bool isIdle(DesktopItem* item) override;
    bool isOutsideRoom(DesktopItem* item) override;
    void resetToThrowInPoint(DesktopItem* item) override;
    void holdPose(DesktopItem* item, const matrix4d& pose) override;

    // CameraViews::Listener
    void startMove(int32_t view) override;
    void prepareIdleView() override;
    void showCursor(bool show) override;
    void releaseIdleView() override;

    // DeleteSelection::Hooks, over the icons being deleted (the selection when the deletion
    // started, kept alive meanwhile).
    void drawFrame() override;
    void muteWastebasket(bool mute) override;
    void muteItem(int index, bool mute) override;
    // The shell's dialogs (a deletion's, a move's) swallowed the button releases.
    void releaseButtons() override;
    std::vector<DesktopItem*> deleting;

    // Surface::Listener: the icons reflect the new look at once, and the window shows it.
    void onLookChanged() override;

private:
    Workspace& workspace;
};
