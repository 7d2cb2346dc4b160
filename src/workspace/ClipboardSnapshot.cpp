// Clipboard file list snapshot.
#include "workspace/ClipboardSnapshot.h"

#include "workspace/Shell.h"

void Workspace::ClipboardSnapshot::refresh() {
    Shell& shell = Shell::current();
    if (!shell.getClipboardFiles(files)) files.clear();
    effect = files.empty() ? -1 : shell.getDropEffect();
}

bool Workspace::ClipboardSnapshot::contains(const String& path) const {
    for (const String& file : files)
        if (Shell::samePath(file, path)) return true;
    return false;
}

bool Workspace::ClipboardSnapshot::isCut(const String& path) const {
    return effect >= 0 && (effect & Shell::kEffectMove) != 0 && contains(path);
}
