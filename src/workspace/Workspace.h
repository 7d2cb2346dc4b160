// The desktop workspace: the room of desktop icons. This header names the classes of the
// subsystem; each is declared in its own header.
#pragma once

class Workspace {
public:
    class Shell;
    class ShellMenu;
    class ShellMenuCommand;
    class DesktopItem;
    class DesktopListing;
    class IconRecord;
    class IconLabel;
    class IconRename;
    class IconMotion;
    class IconBlend;
    class RestTracker;
    class Surface;
    class SurfaceBackend;
    class IconReferences;
    class IconSet;
    class IconImages;
    class IconMaterial;
    class Icon;

    Workspace() = delete;
};
