// The program's settings target: each changed value goes to the subsystem that shows it. The
// audio setting goes to the audio system here; every value the desktop shows (views, lighting,
// the throw-in point, shadows, selection colour, icon material, the room's look) goes on to the
// workspace's link, once the workspace exists.
#pragma once

#include "settings/SettingsTarget.h"

class ApplicationSettingsTarget : public SettingsTarget {
public:
    static ApplicationSettingsTarget& get();

    // The workspace's link (Workspace::getSettingsLink); null while there is no workspace.
    void forwardWorkspaceTo(SettingsTarget* link) { workspace = link; }

    void setAudioEnabled(int on) override;

    void setShadowStrength(float strength) override;
    void updateThrowInPoint(int px, int py) override;
    void setThrowInPointLightEnabled(int on) override;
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
    // The do-nothing target stands in while there is no workspace.
    SettingsTarget& desktop() { return workspace ? *workspace : none; }

    SettingsTarget* workspace = nullptr;
    SettingsTarget none;
};
