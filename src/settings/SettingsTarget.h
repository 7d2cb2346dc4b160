// Where the settings and the current theme apply a changed value: the running program. Each
// method stands for one call into the subsystem named in its comment; every default does
// nothing, so a value whose subsystem is not connected is stored and written but changes nothing
// on screen. The program installs one implementation that forwards each method to its subsystem
// (SettingsTarget::use at start-up); tests install a recorder.
#pragma once

#include "base/AnglePair.h"
#include "base/Color.h"
#include "base/String.h"

class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;

    // The target in use: the one installed by use(), else one that does nothing.
    static SettingsTarget& current();
    // Installs a target; null goes back to the one that does nothing.
    static void use(SettingsTarget* target);

    // Entity::Shadow::setStrength: 0.0 turns every shadow off, 1.0 on.
    virtual void setShadowStrength(float) {}
    // IconGrid::updateThrowInPoint, percent of the room's width and depth.
    virtual void updateThrowInPoint(int, int) {}
    // Workspace::Surface::setThrowInPointLightEnabled on the workspace's room.
    virtual void setThrowInPointLightEnabled(int) {}
    // Workspace::Icon::setFadeInFilenames, setFadeDistance and setDynamicPointer.
    virtual void setFadeInFilenames(int) {}
    virtual void setFadeDistance(float) {}
    virtual void setDynamicPointer(int) {}
    // Workspace::setView (view, makeDefault).
    virtual void setView(int, int) {}
    // Audio::setEnabled; 0 also pauses every playing sound.
    virtual void setAudioEnabled(int) {}

    // Workspace::setLightDirection (preset, user angles or null, initial).
    virtual void setLightDirection(int, const AnglePair*, int) {}
    // Workspace::setLightColor (colour, ambient percent, initial).
    virtual void setLightColor(const ColorARGB&, int, int) {}
    // Workspace::Icon::createSelectTextures with the colour, then
    // Workspace::Icon::showSolidHighlight on every icon of the workspace.
    virtual void setSelectColor(const ColorARGB&) {}

    // Workspace::Icon::Material: setTexturePath (no reload), setStyle (style, force),
    // getStrength, setStrength and reloadIcons. -1 stands for "no material yet".
    virtual void setMaterialTexturePath(const String&) {}
    virtual void setMaterialStyle(int, int) {}
    virtual int getMaterialStrength() { return -1; }
    virtual void setMaterialStrength(int) {}
    virtual void reloadIcons() {}

    // Workspace::Surface of the workspace's room: setCustomWall, setCustomFloor (no reload),
    // setAtmosphere (index, force), setWallRepeat, setSurfaceRepeat, setSurfaceReflection.
    virtual void setCustomWall(const String&) {}
    virtual void setCustomFloor(const String&) {}
    virtual void setAtmosphere(int, int) {}
    virtual void setWallRepeat(int) {}
    virtual void setSurfaceRepeat(int) {}
    virtual void setSurfaceReflection(int) {}
};
