// The room's lights (four corner spots and the throw-in point's light, all projectors of the
// room's light texture) and its light and shadow pass over the room.
#include "base/Log.h"
#include "render/Frustum.h"
#include "render/LightProjector.h"
#include "settings/Settings.h"
#include "workspace/ShadowArea.h"
#include "workspace/Surface.h"
#include "ResourceIds.h"

using Surface = Workspace::Surface;

namespace {
// Sets up the room's lights once and then draws, each frame, one lit pass of the room per enabled
// light, followed by the shadow footprints. The lights list and throwInLight are filled by
// createLights; until then, switching the throw-in light has no effect. Shadow areas come and go
// through onShadowCreated and onShadowRemoved, which also keep the projector registry in step.
// renderLights reads both lists between beginLights and endLights, and z grows downwards
// throughout.
constexpr float kCornerFieldOfView = 50.0f;
constexpr float kCornerIntensity = 1.0f;
constexpr float kThrowInFieldOfView = 38.0f;
constexpr float kThrowInIntensity = 0.8f;
const vec3d kDown(0.0f, 0.0f, 1.0f);
}  // namespace

void Surface::createLights(const vec3d& h, const vec3d& direction, const vec3d& k) {
    StructTexture& texture = LightProjector::lightTexture();
    texture.loadFromResource("Light", "bmp", IDB_LIGHT);
    texture *= Color(1.0f, 0.55f, 0.52f, 0.53f);

    vec3d d = direction;
    d.normalize();
    // One corner is mirrored into four: with h = (10, 8), k = (1, 1, 2) and the centre at the
    // origin, the lights stand at (-9, -7), (-9, 7), (9, 7) and (9, -7), all at z = 2. The
    // directions below flip the same signs in the same order, so both arrays must change together.
    const vec3d positions[4] = {vec3d(k.x - h.x, k.y - h.y, k.z), vec3d(k.x - h.x, h.y - k.y, k.z),
                                vec3d(h.x - k.x, h.y - k.y, k.z), vec3d(h.x - k.x, k.y - h.y, k.z)};
    const vec3d directions[4] = {vec3d(d.x, d.y, d.z), vec3d(d.x, -d.y, d.z), vec3d(-d.x, -d.y, d.z),
                                 vec3d(-d.x, d.y, d.z)};
    const vec3d centre = innerBox.centre;
    for (int i = 0; i < 4; ++i) {
        // The corner offsets are relative to the room's centre in the floor plan.
        const vec3d p(centre.x + positions[i].x, centre.y + positions[i].y, positions[i].z);
        lights.pushBack(new LightProjector(p, directions[i], kCornerFieldOfView, kCornerIntensity));
    }
    // The throw-in light starts where every frame puts it, above the throw-in point, so the first
    // frame already shows it where the throw-in point is.
    const vec3d above = throwInPoint - vec3d(0.0f, 0.0f, kThrowInLightLift);
    throwInLight = lights.pushBack(new LightProjector(above, kDown, kThrowInFieldOfView, kThrowInIntensity));
    // Has to follow the pushBack, because the setter does nothing while throwInLight is null.
    setThrowInPointLightEnabled(Settings::get().getThrowInPointIllumination());
}

void Surface::setThrowInPointLightEnabled(int32_t on) {
    if (throwInLight) throwInLight->element->disabled = on ? 0 : 1;
}

void Surface::renderLights() {
    SurfaceBackend& backend = SurfaceBackend::current();
    if (LightProjector* light = getThrowInLight()) {
        // Set again each frame, so a moved throw-in point takes its light along.
        light->setup(throwInPoint - vec3d(0.0f, 0.0f, kThrowInLightLift), kDown, kThrowInFieldOfView,
                     kThrowInIntensity);
    }
    backend.beginLights();
    for (List<LightProjector*>::Node* n = lights.first(); n; n = n->next) {
        if (n->element->disabled) continue;
        n->element->update(0);
        backend.drawLitRoom(buffers);
    }
    for (List<ShadowArea*>::Node* n = shadowAreas.first(); n; n = n->next) {
        ShadowArea* area = n->element;
        Projector::apply(0, area->projector);
        // Footprints are kept between frames and clipped anew only when the projector reports a
        // change.
        if (area->projector->footprintChange != 0) area->rebuild(area->projector->frustum, innerBox);
        backend.drawShadowPolygons(area->polygons, 3);
    }
    backend.endLights();
}

Surface::ShadowArea* Surface::addShadowArea(Projector* projector) {
    ShadowArea* area = new ShadowArea(projector);
    shadowAreas.pushBack(area);
    return area;
}

void Surface::removeShadowArea(Projector* projector) {
    for (List<ShadowArea*>::Node* n = shadowAreas.first(); n; n = n->next) {
        if (n->element->projector == projector) {
            // Returning at once keeps the loop from reading next on a removed node.
            n->remove(true);
            return;
        }
    }
}

void Surface::onShadowCreated(Projector* projector) {
    // Without a current room the projector is still registered, but gets no shadow area.
    if (Surface* room = current()) room->addShadowArea(projector);
    Projector::registerProjector(projector);
}

void Surface::onShadowRemoved(Projector* projector) {
    if (Surface* room = current()) room->removeShadowArea(projector);
    Projector::unregisterProjector(projector);
}

