// The camera's views: the flight to a view, the camera's move each frame and the idle view.
#include "workspace/Workspace.h"

#include "workspace/PictureFrame.h"
#include "workspace/WindowSystem.h"
#include "workspace/WorkspaceLinks.h"

#include "render/CD3D.h"
#include "render/Camera.h"
#include "settings/Settings.h"

#include <algorithm>

// Hands the links along so that the view change can reach the camera, the picture frame and the
// cursor. The idle logic below passes 0 for makeDefault, which keeps the default as the view to
// return to.
void Workspace::setView(int32_t view, int32_t makeDefault) { views.setView(view, makeDefault != 0, *links); }

matrix4d Workspace::getViewMatrix(int32_t view) const {
    // Worked out at each call, so the idle view follows a changed field of view or back-buffer
    // size.
    if (view == CameraViews::kIdle)
        return PictureFrame::get().getViewMatrix(Camera::get().fieldOfView, CD3D::backBufferWidth, CD3D::backBufferHeight);
    return views.getViewMatrix(view);
}

void Workspace::updateCamera() {
    const vec3d none(0.0f, 0.0f, 0.0f);
    const bool moved = Camera::get().stepMove(getViewMatrix(views.getCurrentView()), none, none, none,
                                              CameraViews::kMoveSpeed);
    // A step that moved nothing means the camera has arrived.
    views.onCameraStep(!moved, *links);
}

void Workspace::updateIdleView(const PointerReading& pointer) {
    const Settings& settings = Settings::get();
    if (!settings.getActivateWallpaper()) {
        // With the wallpaper off, each update asks for the default view, which also ends an idle
        // view already showing.
        setView(views.getDefaultView(), 0);
        return;
    }
    idleTimer.update(WindowSystem::current().now(), pointer.screenX, pointer.screenY,
                     input.isLeftButtonDown() || input.isRightButtonDown(), pointer.overWindowOrChild);
    if (idleTimer.isIdleLongerThan(settings.getWallpaperWaitingTime())) {
        // The wallpaper file is read once, when the idle view is to start, not while it shows.
        if (views.getCurrentView() == CameraViews::kIdle) return;
        if (PictureFrame::get().hasWallpaper()) {
            setView(CameraViews::kIdle, 0);
        } else {
            // With no wallpaper to show, the wait starts over instead of this being tried at every
            // update.
            idleTimer.reset();
        }
    } else {
        setView(views.getDefaultView(), 0);
    }
}

uint32_t Workspace::untilTimedWork(uint32_t now) const {
    // The shorter wait wins: a refresh due in 400 ms and an idle view due in 150 give 150. Once
    // the idle view shows, only the refresh counts.
    uint32_t wait = refreshThrottle.untilDue(now);
    const Settings& settings = Settings::get();
    if (settings.getActivateWallpaper() && views.getCurrentView() != CameraViews::kIdle)
        wait = std::min(wait, idleTimer.untilIdleLongerThan(now, settings.getWallpaperWaitingTime()));
    return wait;
}
