// Settings values applied to the running workspace.
#include "workspace/SettingsLink.h"

#include "workspace/Icon.h"
#include "workspace/IconGrid.h"
#include "workspace/IconMaterial.h"
#include "workspace/Surface.h"

#include "render/EntityShadow.h"

using Link = Workspace::SettingsLink;

void Link::setShadowStrength(float strength) { Entity::Shadow::setStrength(strength); }

void Link::updateThrowInPoint(int px, int py) {
    IconGrid::get().updateThrowInPoint(px, py);
    workspace.getSurface().setThrowInPoint(IconGrid::get().getThrowInPoint());
}

void Link::setThrowInPointLightEnabled(int on) { workspace.getSurface().setThrowInPointLightEnabled(on); }

void Link::setView(int view, int makeDefault) { workspace.setView(view, makeDefault); }

void Link::setLightDirection(int preset, const AnglePair* angles, int initial) {
    workspace.setLightDirection(preset, angles, initial);
}

void Link::setLightColor(const ColorARGB& colour, int ambientPercent, int initial) {
    workspace.setLightColor(colour, ambientPercent, initial);
}

void Link::setSelectColor(const ColorARGB& colour) {
    if (!Icon::isInitialised()) return;
    Icon::createSelectTextures(colour);
    for (DesktopItem* item : workspace.getIcons())
        if (Icon* icon = dynamic_cast<Icon*>(item)) icon->showSolidHighlight();
}

void Link::setMaterialTexturePath(const String& path) { IconMaterial::get().setTexturePath(path); }
void Link::setMaterialStyle(int style, int force) { IconMaterial::get().setStyle(style, force); }
int Link::getMaterialStrength() { return IconMaterial::get().getStrength(); }
void Link::setMaterialStrength(int percent) { IconMaterial::get().setStrength(percent); }
void Link::reloadIcons() { IconMaterial::get().reloadIcons(); }

void Link::setCustomWall(const String& path) { workspace.getSurface().setCustomWall(path); }
void Link::setCustomFloor(const String& path) { workspace.getSurface().setCustomFloor(path); }
void Link::setAtmosphere(int index, int force) { workspace.getSurface().setAtmosphere(index, force); }
void Link::setWallRepeat(int n) { workspace.getSurface().setWallRepeat(n); }
void Link::setSurfaceRepeat(int n) { workspace.getSurface().setSurfaceRepeat(n); }
void Link::setSurfaceReflection(int value) { workspace.getSurface().setSurfaceReflection(value); }
