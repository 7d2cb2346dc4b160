// The desktop item's lifetime and its path changes.
#include "workspace/DesktopItem.h"

#include "workspace/IconReferences.h"
#include "workspace/Shell.h"

Workspace::DesktopItem::~DesktopItem() { IconReferences::forget(this); }

void Workspace::DesktopItem::setPath(const String& newPath) {
    setPathAndName(newPath, Shell::fileNamePart(newPath));
}
