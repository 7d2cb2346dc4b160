// The workspace's side of the settings' apply target: every value of the settings dialog and the
// theme that the desktop shows (views, lighting, the throw-in point and its light, shadows, the
// selection colour, the icon material, the room's look) goes to the workspace at once. The
// program's settings target hands the workspace's values to this link. Every change draws the
// window again, so it shows even while the room is at rest.
#pragma once

#include "settings/SettingsTarget.h"
#include "workspace/Workspace.h"

class Workspace::SettingsLink : public SettingsTarget {
public:
    explicit SettingsLink(Workspace& workspace) : workspace(workspace) {}

    void setShadowStrength(float strength) override;
    void updateThrowInPoint(int px, int py) override;
    void setThrowInPointLightEnabled(int on) override;
    // The labels and the pointer read these settings as they draw; the window is drawn again.
    void setFadeInFilenames(int on) override;
    void setFadeDistance(float distance) override;
    void setDynamicPointer(int on) override;
    void setView(int view, int makeDefault) override;
    void setLightDirection(int preset, const AnglePair* angles, int initial) override;
    void setLightColor(const ColorARGB& colour, int ambientPercent, int initial) override;
    void setSelectColor(const ColorARGB& colour) override;
    void setMaterialTexturePath(const String& path) override;
    void setMaterialStyle(int style, int force) override;
    int getMaterialStrength() override;
    void setMaterialStrength(int percent) override;
    void reloadIcons() override;
    void setCustomWall(const String& path) override;
    void setCustomFloor(const String& path) override;
    void setAtmosphere(int index, int force) override;
    void setWallRepeat(int n) override;
    void setSurfaceRepeat(int n) override;
    void setSurfaceReflection(int value) override;

private:
    static void redraw();

    Workspace& workspace;
};
