// A spot light of the room as a perspective projector of the room's light texture, registered
// for the projector pass from construction to destruction.
#pragma once

#include "render/Projector.h"

class LightProjector : public Projector {
public:
    LightProjector(const vec3d& position, const vec3d& direction, float fieldOfView, float intensity);
    ~LightProjector();

    // Perspective (field of view, aspect 1, near 1, far 100), the light texture, SRCCOLOR / ONE
    // blending, the direction and the position.
    void setup(const vec3d& position, const vec3d& direction, float fieldOfView, float intensity);
    void updateFrustum();
    // View, frustum and texture matrix, then the projector on the stage.
    void update(int stage);

    // The room's light texture, which every light projector shows; the room fills it.
    static StructTexture& lightTexture();
};
