// The mouse on the desktop: presses, releases, double clicks and context-menu requests, the pick
// that hands them to the icon or the wastebasket under the cursor, the icons' mouse callback and
// the pointer shape over the room.
#include "workspace/Workspace.h"

#include "workspace/ApplicationLink.h"
#include "workspace/GrabEntity.h"
#include "workspace/Icon.h"
#include "workspace/IconMotion.h"
#include "workspace/IconMover.h"
#include "workspace/IconSet.h"
#include "workspace/Selection.h"
#include "workspace/Shell.h"
#include "workspace/DesktopSymbols.h"
#include "workspace/Wastebasket.h"
#include "workspace/WindowSystem.h"
#include "workspace/WorkspaceLinks.h"

#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/Scene.h"
#include "settings/Settings.h"

void Workspace::updatePickRay() { updatePickRay(WindowSystem::current().readPointer()); }

// The ray depends on the camera as well as the cursor, so it goes stale when either moves. A pick
// uses whatever ray was set last.
void Workspace::updatePickRay(const PointerReading& pointer) {
    input.setMousePosition(vec2d(float(pointer.clientX), float(pointer.clientY)));
    const Camera& camera = Camera::get();
    pickRay.fromScreenPoint(pointer.clientX, pointer.clientY, int(CD3D::backBufferWidth), int(CD3D::backBufferHeight),
                            camera.projection, camera.view);
}

Workspace::ViewRay Workspace::shownRay(int32_t clientX, int32_t clientY) const {
    const Camera& camera = Camera::get();
    const ShownCamera shown = drawnSinceInit ? shownCamera : ShownCamera{camera.position, camera.view, camera.projection};
    ViewRay ray{shown.eye, vec3d()};
    ray.direction.fromScreenPoint(clientX, clientY, int(CD3D::backBufferWidth), int(CD3D::backBufferHeight),
                                  shown.projection, shown.view);
    return ray;
}

Workspace::ViewRay Workspace::frameRay() const { return ViewRay{Camera::get().position, pickRay}; }

int32_t Workspace::pick(int32_t event, const ViewRay& ray) {
    int32_t type = 0;
    bool updateNow = false;
    {
        // Icons a callback's shell command removes stay alive until the pick is over.
        IconSet::Hold hold(*iconSet);
        const ViewRay outer = picking;
        picking = ray;
        vec3d start = ray.eye;
        vec3d end = start + ray.direction * kPickLength;
        updateGate.enterPick();
        const PickResult result = Scene::pick(&start, &end, nullptr, 0, 0, event);
        updateNow = updateGate.leavePick();
        picking = outer;
        if (result.kind == PickResult::kMeshPart && result.part && result.part->entity)
            type = result.part->entity->getType();
    }
    if (updateNow) update();
    return type;
}

void Workspace::onLeftButtonDown() {
    WindowSystem& system = WindowSystem::current();
    const KeyState keys = system.readKeys();
    const PointerReading pointer = system.readPointer();
    updatePickRay(pointer);
    input.onLeftButtonDown(keys, input.getMousePosition());
    // The press is recorded before this test, so the button state still matches the release that
    // follows a click on the balloon.
    if (isOverTipsBalloon(pointer)) return;
    selection->onLeftButtonDown(input.getMousePosition(), input.isCtrl());
}

// Ctrl is read at the release, not remembered from the press. The selection settles first, then
// the grabs, the basket and the scaling end; the input state is cleared last, so the left button
// still counts as down during these steps.
void Workspace::onLeftButtonUp() {
    selection->onLeftButtonUp(WindowSystem::current().readKeys().controlDown != 0);
    GrabEntity::endAll();
    wastebasket->end();
    for (DesktopItem* item : selection->getIcons()) mover->setScaling(item, false, input.getMousePosition());
    input.onLeftButtonUp();
}

void Workspace::onRightButtonDown() { input.onRightButtonDown(WindowSystem::current().readKeys()); }

void Workspace::onRightButtonUp() { input.onRightButtonUp(); }

void Workspace::onDoubleClick() {
    const PointerReading pointer = WindowSystem::current().readPointer();
    if (isOverTipsBalloon(pointer)) return;
    pick(eventOpen, shownRay(pointer.clientX, pointer.clientY));
}

void Workspace::onContextMenu() {
    WindowSystem& system = WindowSystem::current();
    const PointerReading pointer = system.readPointer();
    if (isOverTipsBalloon(pointer)) return;
    // The release of a lift asks for a menu; it must not open one.
    if (!input.takeMenuRequest()) return;
    updatePickRay(pointer);
    if (pick(eventMenu, shownRay(pointer.clientX, pointer.clientY)) != 0) return;
    selection->clear();
    system.showDesktopMenu(WindowSystem::Point{pointer.screenX, pointer.screenY});
    refresh(1);
}

void Workspace::startScaling() {
    for (DesktopItem* item : selection->getIcons()) mover->setScaling(item, true, input.getMousePosition());
}

void Workspace::onIconMouseEvent(Icon* icon, int32_t event, const vec3d& hitPoint) {
    selection->setTargetIcon(icon);
    if (PointerInput::replacesSelection(event, input.isCtrl(), icon->isSelected())) {
        selection->clear();
        selection->add(icon);
    }
    const vec3d eye = picking.eye;
    const vec3d ray = picking.direction;
    switch (event) {
        case eventPress: {
            if (input.isShift()) {
                startScaling();
                break;
            }
            vec3d local;
            icon->worldToLocal(local, hitPoint);
            const bool central = IconMotion::isCentralHit(icon->box, eye, ray);
            GrabEntity* leader = Links::grabOf(icon);
            if (leader) GrabEntity::begin(leader, local, central);
            for (DesktopItem* item : selection->getIcons())
                if (GrabEntity* selected = Links::grabOf(item)) selected->start();
            // A Ctrl-pressed icon is carried with the selection before the release selects it.
            if (leader && input.isCtrl() && !icon->isSelected()) leader->start();
            if (central) {
                icon->showSolidHighlight();
            } else {
                icon->showFrameHighlight();
            }
            break;
        }
        case eventMenu:
            // The update waits until the pick has returned (a menu command may remove this very
            // icon); the frame shows the new selection behind the modal menu.
            update();
            application.drawFrame();
            if (Settings::get().getDynMousePointer()) setPointer(WindowSystem::arrow);
            showIconMenu(icon);
            break;
        case eventOpen: {
            const std::vector<DesktopItem*> selected = selection->getIcons();
            for (DesktopItem* item : selected) openIcon(item);
            break;
        }
        case eventHover:
            setPointer(IconMotion::isCentralHit(icon->box, eye, ray) ? WindowSystem::move : WindowSystem::rotate);
            break;
        default:
            break;
    }
}

void Workspace::updatePointer(const PointerReading& pointer) {
    // Switched off, the pointer is the arrow again, not the last shape the setting showed.
    if (!Settings::get().getDynMousePointer()) {
        setPointer(WindowSystem::arrow);
        return;
    }
    if (input.isLeftButtonDown()) return;
    if (isOverTipsBalloon(pointer)) {
        setPointer(WindowSystem::arrow);
        return;
    }
    const int32_t hit = pick(eventHover, frameRay());
    if (hit != Icon::kEntityType) setPointer(WindowSystem::arrow);
}

void Workspace::openIcon(DesktopItem* item) {
    constexpr int kShowDefault = 10;  // SW_SHOWDEFAULT
    constexpr int kShowNormal = 1;    // SW_SHOWNORMAL
    Shell& shell = Shell::current();
    if (item->getType() == DesktopItem::folder)
        shell.execute("", Shell::normalisePath(item->getPath()) + "\\", "", kShowDefault);
    else if (item->getType() == DesktopItem::file)
        shell.execute("", Shell::normalisePath(item->getPath()), "", kShowDefault);
    else if (const DesktopSymbols::Item* special = DesktopSymbols::ofType(item->getType()))
        shell.execute("open", "explorer.exe", Shell::getSpecialItemPath(special->shellItem), kShowNormal);
}
