// Deleting the selected desktop items to the Recycle Bin, as the Delete key and a drop into the
// wastebasket ask for it. The desktop's own parts (drawing a frame, the contact sounds of the
// wastebasket and of the icons, the button releases the shell's dialogs swallow) are reached
// through Hooks, and the deletion itself through the shell in use.
#pragma once

#include "base/String.h"
#include "workspace/Workspace.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Workspace::DeleteSelection {
public:
    enum Answer {
        busyOrNothing = 0,   // a deletion is running, or only special items were selected
        keptOrEmpty = 1,     // nothing selected, the user cancelled, or the shell failed
        deleted = 2,
    };

    struct Item {
        String path;
        bool special = false;  // My Computer and the like: never deleted
    };

    class Hooks {
    public:
        virtual ~Hooks() = default;
        // One frame, so the view is current behind the shell's dialogs.
        virtual void drawFrame() = 0;
        virtual void muteWastebasket(bool mute) = 0;
        // index: the item's place in the selection.
        virtual void muteItem(int index, bool mute) = 0;
        // The button releases that the shell's modal windows swallowed.
        virtual void releaseButtons() = 0;
    };

    // SHFileOperation flags of the deletion: to the Recycle Bin, confirmed as the user set up.
    static constexpr uint32_t kFlags = 0x40 | 0x100;  // allow undo, simple progress

    // Deletes the selection's files. The wastebasket's sounds are unmuted on every path; the
    // items' sounds stay muted only when their files were deleted. Re-entry through messages the
    // shell's dialogs pump answers busyOrNothing at once.
    static Answer run(const std::vector<Item>& selection, Hooks& hooks);
    static bool isRunning();
};
