// Clipboard file list snapshot.
#include "workspace/ClipboardSnapshot.h"

#include "workspace/Shell.h"

bool Workspace::ClipboardSnapshot::refresh() {
    Shell& shell = Shell::current();
    // The counter is taken before the list: a change between the two shows at the next refresh.
    const uint32_t now = shell.getClipboardSequence();
    if (read && now != 0 && now == sequence) return false;
    std::vector<String> latest;
    const Shell::ClipboardRead answer = shell.getClipboardFiles(latest);
    if (answer == Shell::clipboardBusy) {
        read = false;
        return false;
    }
    files.swap(latest);
    if (answer != Shell::clipboardFiles) files.clear();
    effect = files.empty() ? -1 : shell.getDropEffect();
    sequence = now;
    read = true;
    return true;
}

bool Workspace::ClipboardSnapshot::contains(const String& path) const {
    for (const String& file : files)
        if (Shell::samePath(file, path)) return true;
    return false;
}

bool Workspace::ClipboardSnapshot::isCut(const String& path) const {
    return effect >= 0 && (effect & Shell::kEffectMove) != 0 && contains(path);
}
