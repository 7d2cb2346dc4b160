// One frame's drawing, in a fixed order: shadow maps, the reflections, the room with its lights
// and shadows, the picture frame, the icons and the wastebasket, the throw-in arrow, the widgets
// and the lasso on top.
#include "workspace/Workspace.h"

#include "workspace/Icon.h"
#include "workspace/IconGrid.h"
#include "workspace/IconSet.h"
#include "workspace/PictureFrame.h"
#include "workspace/Selection.h"
#include "workspace/Surface.h"
#include "workspace/Wastebasket.h"
#include "workspace/WorkspaceLinks.h"

#include "render/Camera.h"
#include "render/DebugDraw.h"
#include "render/EntityShadow.h"
#include "settings/Settings.h"
#include "settings/Theme.h"
#include "widgets/Widget.h"

void Workspace::render() {
    if (!initialised) return;
    // What this frame shows is what the next press aims at.
    const Camera& camera = Camera::get();
    shownCamera = {camera.position, camera.view, camera.projection};
    Entity::Shadow::updateAll();

    // The icons reflect their map from the first frame on, also when the camera starts where it
    // is to stand and never travels; after that the map follows the camera's travels.
    if (!drawnSinceInit)
        Icon::updateEnvMap(0);
    else if (!views.isCameraArrived())
        Icon::updateEnvMap(kIconEnvMapInterval);
    wastebasket->updateEnvironmentMap(kBasketEnvMapInterval);

    surface->render(1);
    PictureFrame::get().render(Camera::get().frustum);
    Entity::renderAll(1);

    if (showThrowInPoint) {
        // The arrow ends at the throw-in point, pointing down to the floor (+z).
        const vec3d point = IconGrid::get().getThrowInPoint();
        DebugDraw::arrow(vec3d(0.0f, 0.0f, 1.0f), point - vec3d(0.0f, 0.0f, kThrowInArrowLength),
                         kThrowInArrowLength, ColorARGB(255, 255, 255, 255));
    }

    Widget::renderAll();

    if (Settings::Theme* theme = Settings::get().getCurrentTheme())
        selection->render(theme->getLariatBorderColor(), theme->getLariatFillColor());
    else
        selection->render(ColorARGB(255, 255, 255, 255), ColorARGB(64, 255, 255, 255));
    drawnSinceInit = true;
}
