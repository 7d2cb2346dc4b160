// The live previews of the settings dialog: each shows a changed value in the running scene
// without storing it, through the settings' apply target. Kept in one place so the pages never
// name that target themselves.
#pragma once

#include "base/AnglePair.h"
#include "base/Color.h"
#include "base/String.h"

namespace SettingsPreview {

void dynamicPointer(int on);
void fadeInFilenames(int on);
void fadeDistance(int pixels);
void lightDirection(int preset, const AnglePair* angles, int initial);
void lightColour(const ColorARGB& colour, int ambient);
void shadow(int on);
void throwInPoint(int x, int y);
void throwInPointLight(int on);
// The icon material's style; force reloads its texture even when the style stays.
void iconStyle(int style, int force);
// A custom icon picture, loaded at once.
void iconTexture(const String& path);
// The icon material's reflection strength, -1 when there is no material.
int iconReflection();
void setIconReflection(int strength);
void atmosphere(int index, int force);
void customWall(const String& path);
void customFloor(const String& path);
void wallRepeat(int n);
void floorRepeat(int n);
void floorReflection(int percent);

}  // namespace SettingsPreview
