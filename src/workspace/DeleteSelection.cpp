// Deleting the selection to the Recycle Bin.
#include "workspace/DeleteSelection.h"

#include "base/Log.h"
#include "workspace/Shell.h"

namespace {

bool& running() {
    // One flag for the whole program, reached by reference so that run can set what isRunning
    // reads.
    static bool flag = false;
    return flag;
}

}  // namespace

bool Workspace::DeleteSelection::isRunning() { return running(); }

Workspace::DeleteSelection::Answer Workspace::DeleteSelection::run(
    const std::vector<Item>& selection, Hooks& hooks) {
    if (running()) return busyOrNothing;
    if (selection.empty()) return keptOrEmpty;
    // Set before the first hook, so a hook that calls run again is turned away.
    running() = true;
    hooks.drawFrame();
    hooks.muteWastebasket(true);

    std::vector<String> paths;
    // Positions in the selection, not in paths, since skipped items shift the two apart: with a
    // special item first, paths[0] belongs to item 1.
    std::vector<int> muted;
    for (size_t i = 0; i < selection.size(); ++i) {
        if (selection[i].special || selection[i].path.isEmpty()) continue;
        paths.push_back(Shell::normalisePath(selection[i].path));
        muted.push_back(int(i));
        hooks.muteItem(int(i), true);
    }
    // No item has been muted on this way out, so only the wastebasket and the flag are put back.
    if (paths.empty()) {
        hooks.muteWastebasket(false);
        running() = false;
        return busyOrNothing;
    }

    const Shell::OperationResult result =
        Shell::current().fileOperation(Shell::opDelete, paths, "", kFlags);
    // Called while the flag is still set, so a release that asks for another deletion gets
    // busyOrNothing.
    hooks.releaseButtons();
    running() = false;
    hooks.muteWastebasket(false);
    if (result.succeeded) return deleted;

    // Cancelled or failed (a file in use, access denied): the files are still there.
    if (!result.aborted) Log::info("DeleteSelection: the shell could not delete the selection");
    for (int index : muted) hooks.muteItem(index, false);
    return keptOrEmpty;
}
