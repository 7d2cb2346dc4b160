// The camera views and the flights between them.
#include "workspace/CameraViews.h"

#include "base/Log.h"

namespace {
// Index of a fixed view in the table; -1 for the idle view and numbers outside 1..7.
int slot(int32_t view) {
    if (view == CameraViews::kDefault) return 0;
    // Views 3 to 7 take slots 1 to 5: view 3 gives 1 and view 7 gives 5, the last of the six
    // entries. The tables in nameKey and build must keep this same order, since both are indexed
    // by this result.
    if (view >= CameraViews::kAbove && view <= CameraViews::kDownRight) return int(view) - 2;
    return -1;
}

matrix4d turned(float aroundX, float aroundZ, const vec3d& position) {
    matrix4d x, z;
    x.setRotationX(aroundX);
    z.setRotationZ(aroundZ);
    matrix4d m = x * z;
    // The position is written into the fourth row after the two rotations are multiplied, so the
    // rotations do not turn it.
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    return m;
}
}  // namespace

const char* CameraViews::nameKey(int32_t view) {
    static const char* const keys[] = {"CamDefault", "CamAbove", "CamDownHalfLeft", "CamDownHalfRight",
                                       "CamDownLeft", "CamDownRight"};
    const int i = slot(view);
    return i < 0 ? nullptr : keys[i];
}

int32_t CameraViews::clampDefault(int32_t view) {
    // The idle view fails this test as well, so a stored 2 becomes 1, just as 0 or 8 does.
    if (isUserView(view)) return view;
    Log::info("Default camera view %d is not a user view; view 1 is used.", int(view));
    return kDefault;
}

void CameraViews::build(const matrix4d& defaultPose, float roomMinX, float roomMaxX) {
    views[0] = defaultPose;
    // From above: a rotation of almost nothing, which keeps the camera's axes well defined.
    views[1].setIdentity();
    views[1].setRotation(0.0001f, 0.0001f, 0.0001f);
    views[1].m[3][0] = 0.0f;
    views[1].m[3][1] = 0.0f;
    views[1].m[3][2] = 0.65f;
    // The left views scale the lower x bound and the right views the upper one. For a room from
    // -10 to 10, views 4 and 5 stand at x -3.8 and 3.8, and views 6 and 7 at -9.3 and 9.3.
    views[2] = turned(-32.0f, -21.0f, vec3d(0.38f * roomMinX, -4.1f, 2.5f));
    views[3] = turned(-32.0f, 21.0f, vec3d(0.38f * roomMaxX, -4.1f, 2.5f));
    views[4] = turned(-48.0f, -45.0f, vec3d(0.93f * roomMinX, -4.1f, 4.0f));
    views[5] = turned(-48.0f, 45.0f, vec3d(0.93f * roomMaxX, -4.1f, 4.0f));
}

matrix4d CameraViews::getViewMatrix(int32_t view) const {
    const int i = slot(view);
    return i < 0 ? matrix4d() : views[i];
}

void CameraViews::start(int32_t view, Listener& listener) {
    currentView = defaultView = clampDefault(view);
    listener.startMove(currentView);
}

void CameraViews::setView(int32_t view, bool makeDefault, Listener& listener) {
    if (!makeDefault && view == currentView) return;
    if (makeDefault && view == defaultView) return;
    // Both refusals come before the first listener call, so a rejected request starts no move and
    // changes neither view.
    if (view != kIdle && !isUserView(view)) {
        Log::info("Camera view %d does not exist; the view stays.", int(view));
        return;
    }
    if (makeDefault && view == kIdle) {
        Log::info("The idle view cannot be the default view; the default stays.");
        return;
    }
    listener.startMove(view);
    Log::info("Camera moves to view %d", int(view));
    if (view == kIdle) {
        listener.prepareIdleView();
        // The flag decides here, not the previous view, because start changes currentView without
        // touching the cursor.
        if (!cursorHidden) {
            listener.showCursor(false);
            cursorHidden = true;
            Log::info("Cursor hidden");
        }
    } else if (cursorHidden) {
        listener.showCursor(true);
        cursorHidden = false;
        Log::info("Cursor shown");
    }
    // Stored after the listener calls, so a listener that asks for the current view during them
    // still gets the old one. In start it is the other way round.
    currentView = view;
    if (makeDefault) defaultView = view;
}

void CameraViews::onCameraStep(bool arrived, Listener& listener) {
    const bool wasArrived = cameraArrived != 0;
    cameraArrived = arrived ? 1 : 0;
    // Only the change from not arrived to arrived counts. cameraArrived begins as 1, so the steps
    // true, false, true report one arrival, at the third step.
    if (arrived && !wasArrived) Log::info("Camera arrived at view %d", int(currentView));
    if (arrived && !wasArrived && isUserView(currentView)) listener.releaseIdleView();
}
