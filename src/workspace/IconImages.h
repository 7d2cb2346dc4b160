// The shell's pictures of desktop items: the system image list at its largest size, the image
// index of a file, folder or special item, icon handles, and the shell's link overlay (the
// arrow of shortcuts), which the icon texture lays over a shortcut's picture itself: the shell's
// own composition of the two (SHGFI_LINKOVERLAY) comes back under Wine with the alpha and mask
// of the overlay alone, so the picture under the arrow was lost. The platform's shell is reached
// through current(); tests install a fake with use() that can count the handles handed out.
//
// Every icon handle returned belongs to the caller, who gives it back with destroyIcon.
#pragma once

#include "base/String.h"
#include "workspace/Workspace.h"

#include <cstdint>

struct HICON__;

class Workspace::IconImages {
public:
    struct Image {
        int32_t index = -1;        // system image list index; -1 when the shell gave none
        HICON__* icon = nullptr;   // only when asked for
        bool link = false;         // the shell calls the item a link (a shortcut); getFileIndex only
    };

    virtual ~IconImages() = default;

    static IconImages& current();
    // Installs a source of images (tests); null goes back to the platform's.
    static void use(IconImages* images);
    static IconImages& platform();

    // Fetches the system image list at its largest size; false (with a trace line) when the
    // shell has none. closeImageList lets go of it.
    virtual bool openImageList() = 0;
    virtual bool hasImageList() = 0;
    virtual void closeImageList() = 0;
    // A file's or folder's image index and whether the shell calls it a link, in one question
    // and without an icon handle.
    virtual Image getFileIndex(const String& path) = 0;
    // A file's or folder's image with the shell's standard-size icon.
    virtual Image getFileImage(const String& path) = 0;
    // A special item's image (types 2 to 5 of DesktopItem).
    virtual Image getSpecialImage(int type, bool wantIcon) = 0;
    // The image list's picture n as an icon; null when there is none.
    virtual HICON__* getListIcon(int32_t index) = 0;
    // The shell's link overlay at the large icon size, placed as the shell places it over an
    // icon of that size; null when there is none.
    virtual HICON__* getLinkOverlay() = 0;
    virtual void destroyIcon(HICON__* icon) = 0;
};
