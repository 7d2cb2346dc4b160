// The camera views of the desktop and the state machine that flies between them. Views 1 and 3
// to 7 are fixed poses (the default pose, from above, and four from the front, half or fully
// turned left and right); view 2 is the idle view, the picture frame's pose. The cursor hides
// while the idle view is shown and comes back once when any other view is chosen, so the hide
// and show calls always balance.
//
// What the views do to the camera, the picture frame and the cursor goes through Listener, so
// the decisions are tested without a device.
#pragma once

#include "base/matrix4d.h"

#include <cstdint>

class CameraViews {
public:
    static constexpr int32_t kDefault = 1;
    static constexpr int32_t kIdle = 2;
    static constexpr int32_t kAbove = 3;
    static constexpr int32_t kDownHalfLeft = 4;
    static constexpr int32_t kDownHalfRight = 5;
    static constexpr int32_t kDownLeft = 6;
    static constexpr int32_t kDownRight = 7;
    // The speed of the camera's move between views.
    static constexpr float kMoveSpeed = 0.012f;

    class Listener {
    public:
        virtual ~Listener() = default;
        // Starts the camera's move to the pose of the view.
        virtual void startMove(int32_t view) = 0;
        // The idle view is about to show: the picture frame is built.
        virtual void prepareIdleView() = 0;
        virtual void showCursor(bool show) = 0;
        // The camera arrived at a view other than the idle one: the picture can go.
        virtual void releaseIdleView() = 0;
    };

    // The language keys of the views' names; null for 2 and numbers outside 1..7.
    static const char* nameKey(int32_t view);
    // A stored default view that is not one of 1, 3 to 7 becomes 1, so the way back from the
    // idle view always shows a user view and the cursor again.
    static int32_t clampDefault(int32_t view);
    static bool isUserView(int32_t view) { return view == kDefault || (view >= kAbove && view <= kDownRight); }

    // View 1 is the camera's pose; 3 to 7 follow from the room's inner x bounds.
    void build(const matrix4d& defaultPose, float roomMinX, float roomMaxX);
    // The pose of a fixed view; the identity for 2 and numbers outside 1..7.
    matrix4d getViewMatrix(int32_t view) const;

    // The start: both views become the (clamped) default and the camera moves there.
    void start(int32_t defaultView, Listener& listener);
    // Nothing when the view is already current (or already the default with makeDefault).
    void setView(int32_t view, bool makeDefault, Listener& listener);
    // The camera's move for this frame has finished or not; arriving at a user view releases
    // the idle view's picture.
    void onCameraStep(bool arrived, Listener& listener);

    int32_t getCurrentView() const { return currentView; }
    int32_t getDefaultView() const { return defaultView; }
    bool isCameraArrived() const { return cameraArrived != 0; }
    bool isCursorHidden() const { return cursorHidden; }

private:
    matrix4d views[6];
    int32_t currentView = 0;
    int32_t defaultView = 0;
    int32_t cameraArrived = 1;
    bool cursorHidden = false;
};
