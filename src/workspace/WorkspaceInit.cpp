// The workspace's set-up once the device exists, and its release before shutdown.
#include "workspace/Workspace.h"

#include "workspace/GrabEntity.h"
#include "workspace/Icon.h"
#include "workspace/IconGrid.h"
#include "workspace/IconMover.h"
#include "workspace/IconPositions.h"
#include "workspace/IconSet.h"
#include "workspace/PictureFrame.h"
#include "workspace/Selection.h"
#include "workspace/StepTimes.h"
#include "workspace/Surface.h"
#include "workspace/Wastebasket.h"
#include "workspace/WindowSystem.h"
#include "workspace/WorkspaceLinks.h"

#include "base/Log.h"
#include "physics/EntityPhysics.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "settings/Settings.h"
#include "settings/Theme.h"

void Workspace::init() {
    Log::enter("Workspace", "init");

    // The floor lies at the large-z side: gravity points along +z.
    const float aspect = CD3D::backBufferHeight ? float(CD3D::backBufferWidth) / float(CD3D::backBufferHeight) : 4.0f / 3.0f;
    const float width = kRoomDepth * aspect;
    surface->build(vec3d(width, kRoomDepth, kRoomDepth), vec3d(0.0f, 0.0f, 3.1f), kWallParameter);
    const BoundingBox& inner = surface->getInnerBox();

    IconGrid::get().setRoom(inner);
    IconGrid::get().setup(vec3d(1.0f - width / 2.0f, 4.5f, 8.0f), vec2d(1.5f, 1.0f), 10, 15);
    surface->setThrowInPoint(IconGrid::get().getThrowInPoint());
    iconSet->setRoom(inner);
    Entity::Physics::setGravity(vec3d(0.0f, 0.0f, kGravity));

    if (Settings::Theme* theme = Settings::get().getCurrentTheme()) {
        setLightColor(theme->getLightingColor(), theme->getAmbientLighting(), 1);
        const AnglePair angles = theme->getUserLightingDirection();
        setLightDirection(theme->getLightingDirection(), &angles, 1);
    }

    {
        StepTimes::Scope step("room");
        loadRoom();
    }
    {
        StepTimes::Scope step("icon statics");
        Icon::Init(*links);
    }
    PictureFrame::get().setEnvironmentMap(Icon::getEnvMap());
    // initIcons also starts the shell's folder watch, whose changes request the rescans. The
    // icons show their material until the updates after the first frame lay their images on.
    Icon::setImagesDeferred(true);
    iconSet->initIcons(firstRun ? firstRunPlacement : IconSet::placeThrowIn, IconSet::Symbols::fromSettings());
    Icon::setImagesDeferred(false);
    drawnSinceInit = false;

    {
        StepTimes::Scope step("wastebasket");
        wastebasket->load();
        wastebasket->loadPose(registryKey);
    }

    {
        StepTimes::Scope step("position records");
        const IconPositions::Items items(iconSet->getIcons().begin(), iconSet->getIcons().end());
        iconPositions->load(items);
    }

    initCameras();

    matrix4d frame;
    frame.setRotation(0.0f, 90.0f, 0.0f);
    frame.scale(0.5f);
    frame.m[3][0] = 0.0f;
    frame.m[3][1] = 4.9f;
    frame.m[3][2] = 2.7f;
    PictureFrame::get().setMatrix(frame);

    initialised = 1;
    Log::leave();
}

void Workspace::loadRoom() {
    surface->load();
    wastebasket->loadStyle(registryKey);
}

// The views are derived from the base pose set here and the room's x range, so the room must be
// built before.
void Workspace::initCameras() {
    Camera& camera = Camera::get();
    camera.position = vec3d(0.0f, -2.3f, 0.0f);
    camera.yaw = 0.0f;
    camera.pitch = 16.5f;
    camera.roll = 0.0f;
    camera.setProjection();
    const vec3d up(0.0f, 1.0f, 0.0f);
    camera.setOrientation(nullptr, &up);
    const matrix4d pose = camera.getViewMatrix();
    const BoundingBox& inner = surface->getInnerBox();
    views.build(pose, inner.min.x, inner.max.x);

    // The camera stands at the default view at once; the move started there is already done.
    const int32_t view = CameraViews::clampDefault(Settings::get().getDefCamTarget());
    const matrix4d target = views.getViewMatrix(view);
    // The target is the camera's pose in the room, so the view is its inverse: an unrotated pose
    // at (0, -2.3, 0) shifts the world by (0, 2.3, 0).
    camera.view.setRigidInverse(target);
    camera.position = vec3d(target.m[3][0], target.m[3][1], target.m[3][2]);
    camera.update();
    views.start(view, *links);
}

void Workspace::free() {
    Log::enter("Workspace", "free");
    {
        // A pose saved while its body still moves is not where the icon will come to rest.
        for (DesktopItem* item : iconSet->getIcons())
            if (links->hasBody(item) && !links->isIdle(item)) {
                const GrabEntity* grab = Links::grabOf(item);
                Log::info("Icon still moving at close: %s%s", item->getName().c_str(),
                          grab && grab->getSpring() ? " (carried)" : "");
            }
        const IconPositions::Items items(iconSet->getIcons().begin(), iconSet->getIcons().end());
        iconPositions->save(items);
        // The icons as they are left, under their names of now.
        traceIconPlaces(true);
    }
    wastebasket->savePose(registryKey);
    // The icons go before the shared resources they draw with.
    mover->clear();
    selection->free();
    iconSet.reset(new IconSet(*links, iconPositions.get()));
    PictureFrame::get().setEnvironmentMap(nullptr);
    Icon::Free();
    surface->free();
    wastebasket->free();
    PictureFrame::get().release();
    initialised = 0;
    Log::leave();
}
