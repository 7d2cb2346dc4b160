// The workspace's answers to its parts.
#include "workspace/WorkspaceLinks.h"

#include "workspace/GrabEntity.h"
#include "workspace/Icon.h"
#include "workspace/IconMotion.h"
#include "workspace/IconSet.h"
#include "workspace/PictureFrame.h"
#include "workspace/Surface.h"
#include "workspace/Wastebasket.h"
#include "workspace/WindowSystem.h"

#include "physics/ContactSounds.h"
#include "physics/EntityPhysics.h"
#include "render/CD3D.h"
#include "render/Camera.h"

using Links = Workspace::Links;

Workspace::Icon* Links::iconOf(DesktopItem* item) { return dynamic_cast<Icon*>(item); }

// Goes through Icon, so a desktop item of another class gives null here as well, and callers test
// the result before use.
GrabEntity* Links::grabOf(DesktopItem* item) {
    return iconOf(item);
}

// ---- Selection ----

const std::vector<Workspace::DesktopItem*>& Links::getIconList() { return workspace.iconSet->getIcons(); }

Workspace::Selection::Hit Links::pick(const vec2d& cursor) {
    const int32_t type = workspace.pick(eventPress, workspace.shownRay(int32_t(cursor.x), int32_t(cursor.y)));
    if (type == GrabEntity::kTypeWastebasket) return Selection::hitWastebasket;
    return type == Icon::kEntityType ? Selection::hitIcon : Selection::hitNothing;
}

// Row 3 of the pose holds the item's position. Its projection is in fractions of the back buffer,
// so 0.5 across a buffer 1024 wide gives pixel 512.
vec2d Links::screenPosition(DesktopItem* item) {
    const matrix4d pose = item->getPose();
    const vec3d p = vec3d(pose.m[3][0], pose.m[3][1], pose.m[3][2]).project(Camera::get().viewProjection);
    return vec2d(p.x * float(CD3D::backBufferWidth), p.y * float(CD3D::backBufferHeight));
}

void Links::setSelected(DesktopItem* item, bool selected) {
    if (Icon* icon = iconOf(item)) icon->setSelected(selected ? 1 : 0);
}

// Scaling ends for whatever item is passed; the grab and the highlight follow only when the item
// is an Icon.
void Links::releaseIcon(DesktopItem* item) {
    workspace.mover->setScaling(item, false, workspace.input.getMousePosition());
    if (GrabEntity* grab = grabOf(item)) grab->end();
    if (Icon* icon = iconOf(item)) icon->showSolidHighlight();
}

void Links::onRightButtonUp() { workspace.input.onRightButtonUp(); }

// ---- Icons ----

Workspace::DesktopItem* Links::makeItem(const String& name, const String& path, int type, const matrix4d& pose) {
    return new Icon(name, path, type, *this, pose);
}

void Links::onIconsChanged() { WindowSystem::current().invalidate(); }

void Links::onIconMouseEvent(Icon& icon, int32_t event, const vec3d& hitPoint) {
    workspace.onIconMouseEvent(&icon, event, hitPoint);
}

void Links::renderIconEnvironment() {
    workspace.surface->render(0);
    PictureFrame::get().render();
}

// ---- Bodies ----

bool Links::hasBody(DesktopItem* item) {
    Icon* icon = iconOf(item);
    return icon && icon->getPhysics();
}

// An icon without a body answers false, not true. That is why isPhysicsAtRest asks hasBody first:
// otherwise one such icon would keep the physics stepping for good.
bool Links::isIdle(DesktopItem* item) {
    Icon* icon = iconOf(item);
    return icon && icon->getPhysics() && icon->getPhysics()->isIdle();
}

bool Links::isOutsideRoom(DesktopItem* item) {
    Icon* icon = iconOf(item);
    return icon && IconMotion::isOutsideRoom(icon->box, workspace.surface->getInnerBox());
}

void Links::resetToThrowInPoint(DesktopItem* item) {
    Icon* icon = iconOf(item);
    if (!icon || !icon->getPhysics()) return;
    // Icons sent back together go to places of their own, as icons thrown in together do.
    IconMotion::resetToPoint(*icon->getPhysics(), workspace.iconSet->freeThrowInPoint(item));
}

// Velocity and angular momentum are cleared along with the new pose, or the next physics step
// would carry the body on with its old motion.
void Links::holdPose(DesktopItem* item, const matrix4d& pose) {
    Icon* icon = iconOf(item);
    if (!icon || !icon->getPhysics()) return;
    Entity::Physics& body = *icon->getPhysics();
    body.setTransform(pose);
    body.setVelocity(vec3d(0.0f, 0.0f, 0.0f));
    body.setAngularMomentum(vec3d(0.0f, 0.0f, 0.0f));
}

// ---- Camera views ----

void Links::startMove(int32_t view) {
    const vec3d none(0.0f, 0.0f, 0.0f);
    // The matrix comes from the workspace rather than from its camera views, because the idle
    // view's matrix is worked out from the picture frame.
    Camera::get().moveTo(workspace.getViewMatrix(view), none, none, none);
}

void Links::prepareIdleView() { PictureFrame::get().load(); }

void Links::showCursor(bool show) { WindowSystem::current().showCursor(show); }

void Links::releaseIdleView() {
    // The check lets this be called when no picture was loaded.
    if (PictureFrame::get().isLoaded()) PictureFrame::get().release();
}

// ---- Deletion ----

namespace {
void muteSounds(Entity& entity, bool mute) {
    Entity::Physics* body = entity.getPhysics();
    auto* sounds = body ? dynamic_cast<Entity::Physics::ContactSounds*>(body->getContactSounds()) : nullptr;
    if (!sounds) return;
    if (mute)
        sounds->mute();
    else
        sounds->unmute();
}
}  // namespace

void Links::drawFrame() { workspace.application.drawFrame(); }

void Links::muteWastebasket(bool mute) { muteSounds(*workspace.wastebasket, mute); }

void Links::muteItem(int index, bool mute) {
    if (index < 0 || size_t(index) >= deleting.size()) return;
    if (Icon* icon = iconOf(deleting[size_t(index)])) muteSounds(*icon, mute);
}

void Links::releaseButtons() {
    // Reached from deleteSelected, which hands this object to the deletion.
    workspace.onLeftButtonUp();
    workspace.onRightButtonUp();
}

// ---- Room ----

void Links::onLookChanged() {
    Icon::updateEnvMap(0);
    WindowSystem::current().invalidate();
}
