// Holds back the workspace's update while a pick's mouse callback runs. A callback that shows a
// modal menu asks for updates; the shell's Delete or Rename chosen there makes the next update's
// rescan remove icons, among them the one whose callback is still running. The update asked for
// inside a pick therefore runs once, when the outermost pick has returned.
#pragma once

class UpdateGate {
public:
    void enterPick() { ++depth; }
    // True when an update held back during the pick is to run now.
    bool leavePick() {
        if (depth > 0) --depth;
        if (depth > 0 || !heldBack) return false;
        heldBack = false;
        return true;
    }
    // True when the update may run now; inside a pick it is held back instead.
    bool mayRun() {
        if (depth == 0) return true;
        heldBack = true;
        return false;
    }
    bool isInPick() const { return depth > 0; }

private:
    int depth = 0;
    bool heldBack = false;
};
