// One frame of the workspace, in a fixed order: folders, refresh, idle view, camera, selection,
// drag, grab, scaling, room check, wastebasket, clock, delete request, physics, blends and rest,
// pointer, widgets, audio. Every step is safe to repeat: the update also runs inside the button
// messages.
#include "workspace/Workspace.h"

#include "workspace/ClipboardSnapshot.h"
#include "workspace/GrabEntity.h"
#include "workspace/Icon.h"
#include "workspace/IconLabel.h"
#include "workspace/IconMover.h"
#include "workspace/IconPositions.h"
#include "workspace/IconSet.h"
#include "workspace/Selection.h"
#include "workspace/Shell.h"
#include "workspace/Surface.h"
#include "workspace/Wastebasket.h"
#include "workspace/WindowSystem.h"
#include "workspace/WorkspaceLinks.h"

#include "audio/Audio.h"
#include "base/Log.h"
#include "render/CD3D.h"
#include "base/FrameTimer.h"
#include "physics/EntityPhysics.h"
#include "render/Camera.h"
#include "widgets/Widget.h"

#include <algorithm>

// The same guards as below, so that an update that does not run reads no pointer.
void Workspace::update() {
    if (initialised && updateGate.mayRun()) update(WindowSystem::current().readPointer());
}

void Workspace::update(const PointerReading& given) {
    // Before init there is no room, no view and no device to move anything in.
    if (!initialised) return;
    // Inside an icon's mouse callback the update waits until the pick has returned.
    if (!updateGate.mayRun()) return;
    PointerReading pointer = given;
    updateFolders();
    refresh(0);
    updateIdleView(pointer);
    updateCamera();
    updatePickRay(pointer);
    selection->update(input.getMousePosition(), input.isLeftButtonDown(), input.isRightButtonDown());
    input.updateDrag();
    updateMotion();
    FrameTimer::get().update();
    // The delete may have shown the shell's confirmation, whose own loop saw the pointer move.
    if (serveDeleteRequest()) pointer = WindowSystem::current().readPointer();
    stepPhysics();
    updateRest();
    updatePointer(pointer);
    updateWidgets(pointer);
    const Camera& camera = Camera::get();
    Audio::get().update(camera.position, camera.forward, camera.up);
}

// The folder watch's changes and the requests ask for a rescan, which the icon set carries out
// here; then the icons made at start-up get a share of their shell images.
void Workspace::updateFolders() {
    iconSet->pollWatch();
    if (rescanRequested) iconSet->requestRescan();
    // A rescan may take icons away or rename them without any icon moving: their places are
    // traced again once the room rests.
    if (iconSet->isRescanRequested()) placesTraceDue = true;
    iconSet->update();
    // The frame timer still holds the last pass's length here; the last walk is part of it.
    if (drawnSinceInit && iconSet->hasPendingImages())
        iconSet->loadPendingImages(std::clamp(1000.0 * double(FrameTimer::get().getFrameSeconds()) -
                                                  iconSet->getLastWalkMs(),
                                              kImageLoadMinMsPerUpdate, kImageLoadMaxMsPerUpdate));
    rescanRequested = 0;
}

// What the mouse and the room do to the objects before the physics step: the grab of the icons,
// the Shift scaling, the icons that left the room back at the throw-in point, the wastebasket
// (its own grab and its drops).
void Workspace::updateMotion() {
    GrabEntity::Frame frame;
    frame.eye = Camera::get().position;
    frame.ray = pickRay;
    frame.rightButton = input.isRightButtonDown();
    frame.dragged = input.isDragging();
    frame.wastebasket = wastebasket.get();
    frame.frameFactor = Widget::frameFactor();
    const BoundingBox& room = surface->getInnerBox();
    // The target follows the cursor with the highest lift of the selected icons.
    if (GrabEntity::isLeadingGrabbed() && GrabEntity::getLeadingType() == GrabEntity::kTypeIcon) {
        float lift = 0.0f;
        for (DesktopItem* item : selection->getIcons())
            if (Icon* icon = Links::iconOf(item)) lift = std::max(lift, icon->getLiftHeight());
        GrabEntity::updateTarget(lift, frame);
        GrabEntity::applyTargetToAll(room);
    }
    if (input.isShift()) mover->updateScaling(selection->getIcons(), input.getMousePosition());
    // The icon set's list may change while the icons are walked (a reset never removes one, but a
    // copy keeps the walk safe whatever a callback does).
    const std::vector<DesktopItem*> icons = iconSet->getIcons();
    mover->keepInRoom(icons, *links);
    wastebasket->update(room, input.isLeftButtonDown(), frame);
    if (wastebasket->takeDeleteRequest()) deleteRequested = 1;
}

void Workspace::stepPhysics() {
    // A few steps are taken after the room comes to rest: a basket let go in mid-air without
    // speed is still for one frame, and only a step shows it falls.
    quietSteps = isPhysicsAtRest() ? std::min(quietSteps + 1, kQuietSteps + 1) : 0;
    if (quietSteps <= kQuietSteps) Entity::Physics::advance();
    const matrix4d& basket = wastebasket->world;
    const vec3d basketAt(basket.m[3][0], basket.m[3][1], basket.m[3][2]);
    wastebasketStill = IconMotion::isStill(basketAt, wastebasketLastPosition);
    wastebasketLastPosition = basketAt;
}

// The icons' return to the upright pose; once one comes to rest every pose is saved and traced.
void Workspace::updateRest() {
    if (mover->updateRotations(iconSet->getIcons(), Widget::frameFactor(), *links)) {
        const IconPositions::Items items(iconSet->getIcons().begin(), iconSet->getIcons().end());
        iconPositions->save(items);
        wastebasket->savePose(registryKey);
        traceIconPlaces(false);
    } else if ((placesTraceDue || CD3D::backBufferWidth != tracedWidth || CD3D::backBufferHeight != tracedHeight) &&
               isPhysicsAtRest()) {
        // The room changed or is seen at a new size while nothing came to rest.
        traceIconPlaces(false);
    }
}

void Workspace::updateWidgets(const PointerReading& pointer) {
    WidgetPlatform::Input widgets;
    widgets.clientX = pointer.clientX;
    widgets.clientY = pointer.clientY;
    widgets.overDevice = pointer.overWindow;
    widgets.leftDown = pointer.leftDown;
    Widget::updateAll(widgets);
}

// Every icon's body asleep, the wastebasket still in the last step and nothing grabbed: a step
// would move nothing. Leaving it out also keeps the physics clock from stretching over the main
// loop's rests, so the first step after one simulates a frame, not the whole pause.
bool Workspace::isPhysicsAtRest() const {
    if (!wastebasketStill || GrabEntity::isLeadingGrabbed()) return false;
    for (DesktopItem* item : iconSet->getIcons())
        if (links->hasBody(item) && !links->isIdle(item)) return false;
    return true;
}

// Where each icon and the wastebasket rest on screen, in back-buffer pixels: the trace shows what the user sees.
void Workspace::traceIconPlaces(bool atClose) {
    placesTraceDue = false;
    tracedWidth = CD3D::backBufferWidth;
    tracedHeight = CD3D::backBufferHeight;
    const char* what = atClose ? "at close" : "rests";
    const matrix4d& viewProjection = Camera::get().viewProjection;
    for (DesktopItem* item : iconSet->getIcons()) {
        const matrix4d pose = item->getPose();
        const vec3d at = IconLabel::project(vec3d(pose.m[3][0], pose.m[3][1], pose.m[3][2]), viewProjection);
        Log::info("Icon %s: %s at %i, %i", what, item->getName().c_str(), int(at.x * float(CD3D::backBufferWidth)),
                  int(at.y * float(CD3D::backBufferHeight)));
    }
    const matrix4d& basket = wastebasket->world;
    const vec3d at = IconLabel::project(vec3d(basket.m[3][0], basket.m[3][1], basket.m[3][2]), viewProjection);
    const int x = int(at.x * float(CD3D::backBufferWidth)), y = int(at.y * float(CD3D::backBufferHeight));
    if (atClose)
        Log::info("Wastebasket at close: %i, %i", x, y);
    else
        Log::info("Wastebasket rests at %i, %i", x, y);
}

bool Workspace::serveDeleteRequest() {
    if (!deleteRequested) return false;
    const int answer = deleteSelected();
    if (answer == 1) returnSelectionToThrowInPoint();
    if (answer == 2) refresh(1);
    deleteRequested = 0;
    return true;
}

int Workspace::deleteSelected() {
    // A deletion already running keeps its own list of icons.
    if (DeleteSelection::isRunning()) return DeleteSelection::busyOrNothing;
    // The shell's dialogs pump messages: a change notification may take an icon away meanwhile,
    // and the releases may change the selection. The icons stay alive until the mutes are undone.
    IconSet::Hold hold(*iconSet);
    links->deleting = selection->getIcons();
    std::vector<DeleteSelection::Item> items;
    for (DesktopItem* item : links->deleting) {
        DeleteSelection::Item entry;
        entry.path = item->getPath();
        entry.special = item->isSpecial();
        items.push_back(entry);
    }
    const int answer = int(DeleteSelection::run(items, *links));
    links->deleting.clear();
    return answer;
}

void Workspace::refresh(int32_t force) {
    if (!refreshThrottle.isDue(WindowSystem::current().now(), force != 0)) return;
    iconSet->retryIncompleteListing();
    Shell& shell = Shell::current();
    const int32_t shown = shell.isExtensionShown() ? 1 : 0;
    if (shown != showExtensions) {
        showExtensions = shown;
        for (DesktopItem* item : iconSet->getIcons()) item->setPath(item->getPath());
        WindowSystem::current().invalidate();
    }
    // One read of the clipboard serves every icon; the icons are marked at every refresh, so an
    // icon that appeared since the clipboard changed gets its look too.
    clipboard->refresh();
    for (DesktopItem* item : iconSet->getIcons())
        if (Icon* icon = Links::iconOf(item)) icon->setCut(!icon->isSpecial() && clipboard->isCut(icon->getPath()));
    const int64_t count = shell.getRecycleBinCount();
    if (count >= 0 && wastebasket->setFill(float(count) * Wastebasket::kFillPerItem)) {
        Log::info("Wastebasket fill: %i items in the Recycle Bin", int(count));
        WindowSystem::current().invalidate();
    }
}
