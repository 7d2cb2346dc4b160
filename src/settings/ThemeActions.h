// What the themes page does to a stored theme (one from a ".theme" file) once the user has said
// yes. The page asks first and acts afterwards, so the theme is found again by its name in the
// list as it is then: a list rebuilt meanwhile holds new theme objects, and a theme whose file
// went away is no longer listed. Built-ins are never touched, also where a file carries a
// built-in's name ("Sunset.theme").
#pragma once

#include "base/String.h"

namespace ThemeActions {
// The position in the theme list of the stored theme of this name, or -1.
int findStored(const String& name);
// Removes that theme's file and deletes the theme from the list. Returns the position it had
// (line i of the themes page shows theme i), or -1 when no such theme is listed.
int remove(const String& name);
// That theme takes the current theme's appearance and its file is written; false when no such
// theme is listed.
bool save(const String& name);
}  // namespace ThemeActions
