// Settings values applied to the running workspace.
#include "workspace/SettingsLink.h"

#include "workspace/Icon.h"
#include "workspace/IconGrid.h"
#include "workspace/IconMaterial.h"
#include "workspace/Surface.h"
#include "workspace/WindowSystem.h"


using Link = Workspace::SettingsLink;

// Passes each changed setting to the object that uses it, such as the icon grid, the icon
// material, the room's surface or the workspace, and then invalidates the window. The link keeps
// no values of its own. The redraw comes last, after the new value has been handed over.
void Link::redraw() { WindowSystem::current().invalidate(); }

// The value is ignored here and in the next two setters, because a repaint is all that is needed.
void Link::setFadeInFilenames(int) { redraw(); }
void Link::setFadeDistance(float) { redraw(); }
void Link::setDynamicPointer(int) { redraw(); }

// The engine's strength is the program's settings target's to set, also while there is no
// workspace; the room shows the change.
void Link::setShadowStrength(float) { redraw(); }

void Link::updateThrowInPoint(int px, int py) {
    IconGrid::get().updateThrowInPoint(px, py);
    // The grid turns px and py into the point, so it has to be updated first; read earlier, it
    // would hand the surface the old one.
    workspace.getSurface().setThrowInPoint(IconGrid::get().getThrowInPoint());
    redraw();
}

void Link::setThrowInPointLightEnabled(int on) {
    workspace.getSurface().setThrowInPointLightEnabled(on);
    redraw();
}

void Link::setView(int view, int makeDefault) {
    workspace.setView(view, makeDefault);
    redraw();
}

void Link::setLightDirection(int preset, const AnglePair* angles, int initial) {
    workspace.setLightDirection(preset, angles, initial);
    redraw();
}

void Link::setLightColor(const ColorARGB& colour, int ambientPercent, int initial) {
    workspace.setLightColor(colour, ambientPercent, initial);
    redraw();
}

void Link::setSelectColor(const ColorARGB& colour) {
    // Before the icons are initialised the colour is dropped here, without a redraw.
    if (!Icon::isInitialised()) return;
    Icon::createSelectTextures(colour);
    // The textures are made anew first, then each icon is set to its solid highlight; items that
    // are not an Icon are skipped by the cast.
    for (DesktopItem* item : workspace.getIcons())
        if (Icon* icon = dynamic_cast<Icon*>(item)) icon->showSolidHighlight();
    redraw();
}

void Link::setMaterialTexturePath(const String& path) {
    IconMaterial::get().setTexturePath(path);
    redraw();
}
void Link::setMaterialStyle(int style, int force) {
    IconMaterial::get().setStyle(style, force);
    redraw();
}
// The one call that only reads, so it leaves the window alone.
int Link::getMaterialStrength() { return IconMaterial::get().getStrength(); }
void Link::setMaterialStrength(int percent) {
    IconMaterial::get().setStrength(percent);
    redraw();
}
void Link::reloadIcons() {
    IconMaterial::get().reloadIcons();
    redraw();
}

void Link::setCustomWall(const String& path) {
    workspace.getSurface().setCustomWall(path);
    redraw();
}
void Link::setCustomFloor(const String& path) {
    workspace.getSurface().setCustomFloor(path);
    redraw();
}
void Link::setAtmosphere(int index, int force) {
    workspace.getSurface().setAtmosphere(index, force);
    redraw();
}
void Link::setWallRepeat(int n) {
    workspace.getSurface().setWallRepeat(n);
    redraw();
}
void Link::setSurfaceRepeat(int n) {
    workspace.getSurface().setSurfaceRepeat(n);
    redraw();
}
void Link::setSurfaceReflection(int value) {
    workspace.getSurface().setSurfaceReflection(value);
    redraw();
}
