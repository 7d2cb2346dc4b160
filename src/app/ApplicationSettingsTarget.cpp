// The program's settings target.
#include "app/ApplicationSettingsTarget.h"

#include "audio/Audio.h"
#include "render/EntityShadow.h"

using Target = ApplicationSettingsTarget;

// The single instance is built on the first call and starts without a workspace link, so desktop
// values sent before forwardWorkspaceTo end in the do-nothing target.
Target& Target::get() {
    static ApplicationSettingsTarget target;
    return target;
}

// Audio does not depend on the workspace, so this call bypasses desktop(); any nonzero value
// counts as on.
void Target::setAudioEnabled(int on) { Audio::get().setEnabled(on != 0); }

// The engine's shadows follow the setting also while there is no workspace.
void Target::setShadowStrength(float strength) {
    Entity::Shadow::setStrength(strength);
    desktop().setShadowStrength(strength);
}
// desktop() picks its target anew on each call, so a link set or cleared takes effect with the
// next value. Values sent while there is no workspace are not kept here or replayed later.
void Target::updateThrowInPoint(int px, int py) { desktop().updateThrowInPoint(px, py); }
void Target::setThrowInPointLightEnabled(int on) { desktop().setThrowInPointLightEnabled(on); }
void Target::setFadeInFilenames(int on) { desktop().setFadeInFilenames(on); }
void Target::setFadeDistance(float distance) { desktop().setFadeDistance(distance); }
void Target::setDynamicPointer(int on) { desktop().setDynamicPointer(on); }
void Target::setView(int view, int makeDefault) { desktop().setView(view, makeDefault); }
// The angles pointer is passed on unread, null included.
void Target::setLightDirection(int preset, const AnglePair* angles, int initial) {
    desktop().setLightDirection(preset, angles, initial);
}
void Target::setLightColor(const ColorARGB& colour, int ambientPercent, int initial) {
    desktop().setLightColor(colour, ambientPercent, initial);
}
void Target::setSelectColor(const ColorARGB& colour) { desktop().setSelectColor(colour); }
void Target::setMaterialTexturePath(const String& path) { desktop().setMaterialTexturePath(path); }
void Target::setMaterialStyle(int style, int force) { desktop().setMaterialStyle(style, force); }
// The answer comes from the target linked at this moment; without a workspace it is whatever the
// plain SettingsTarget returns.
int Target::getMaterialStrength() { return desktop().getMaterialStrength(); }
void Target::setMaterialStrength(int percent) { desktop().setMaterialStrength(percent); }
void Target::reloadIcons() { desktop().reloadIcons(); }
void Target::setCustomWall(const String& path) { desktop().setCustomWall(path); }
void Target::setCustomFloor(const String& path) { desktop().setCustomFloor(path); }
void Target::setAtmosphere(int index, int force) { desktop().setAtmosphere(index, force); }
void Target::setWallRepeat(int n) { desktop().setWallRepeat(n); }
void Target::setSurfaceRepeat(int n) { desktop().setSurfaceRepeat(n); }
void Target::setSurfaceReflection(int value) { desktop().setSurfaceReflection(value); }
