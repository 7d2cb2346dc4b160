// The dialog's previews, forwarded to the target the settings apply to.
#include "settings/SettingsPreview.h"

#include "settings/Settings.h"
#include "settings/SettingsTarget.h"

namespace SettingsPreview {
namespace {
// Hands the previews to whichever SettingsTarget is installed at the moment of the call, so they
// reach the running scene but leave the settings and the registry alone. With no target installed
// they do nothing.
SettingsTarget& scene() { return SettingsTarget::current(); }
}  // namespace

void dynamicPointer(int on) { scene().setDynamicPointer(on); }
void fadeInFilenames(int on) { scene().setFadeInFilenames(on); }
void fadeDistance(int pixels) { scene().setFadeDistance(float(pixels)); }
void lightDirection(int preset, const AnglePair* angles, int initial) {
    scene().setLightDirection(preset, angles, initial);
}
void lightColour(const ColorARGB& colour, int ambient) { scene().setLightColor(colour, ambient, 0); }
// Any nonzero value counts as on, as the target takes a strength and not a flag.
void shadow(int on) { scene().setShadowStrength(on ? 1.0f : 0.0f); }
void throwInPoint(int x, int y) { scene().updateThrowInPoint(x, y); }
void throwInPointLight(int on) { scene().setThrowInPointLightEnabled(on); }
void iconStyle(int style, int force) { scene().setMaterialStyle(style, force); }
// The path goes first because setting it loads nothing. The forced switch to style 3 then loads
// the picture, even if style 3 was already showing.
void iconTexture(const String& path) {
    scene().setMaterialTexturePath(path);
    scene().setMaterialStyle(3, 1);
}
int iconReflection() { return scene().getMaterialStrength(); }
void setIconReflection(int strength) {
    scene().setMaterialStrength(strength);
    scene().reloadIcons();
}
void atmosphere(int index, int force) { scene().setAtmosphere(index, force); }
void customWall(const String& path) { scene().setCustomWall(path); }
void customFloor(const String& path) { scene().setCustomFloor(path); }
void wallRepeat(int n) { scene().setWallRepeat(n); }
void floorRepeat(int n) { scene().setSurfaceRepeat(n); }
void floorReflection(int percent) { scene().setSurfaceReflection(percent); }

}  // namespace SettingsPreview
