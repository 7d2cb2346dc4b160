// The room's light projectors.
#include "render/LightProjector.h"

// Setup comes before registration, so the projector is fully configured by the time the projector
// pass can find it.
LightProjector::LightProjector(const vec3d& position, const vec3d& direction, float fieldOfView,
                               float intensity) {
    setup(position, direction, fieldOfView, intensity);
    registerProjector(this);
}

// Leaves the projector list first, so the list never refers to a projector whose texture is
// already released.
LightProjector::~LightProjector() {
    unregisterProjector(this);
    releaseTexture();
}

StructTexture& LightProjector::lightTexture() {
    static StructTexture texture;
    return texture;
}

void LightProjector::setup(const vec3d& position, const vec3d& direction, float fieldOfView, float intensity_) {
    projection.setPerspective(fieldOfView, 1.0f, 1.0f, 100.0f);
    texture = lightTexture();
    srcBlend = kBlendSrcColor;
    destBlend = kBlendOne;
    mipFilter = kFilterLinear;
    intensity = intensity_;
    setDirection(direction);
    pose.m[3][0] = position.x;
    pose.m[3][1] = position.y;
    pose.m[3][2] = position.z;
}

void LightProjector::updateFrustum() { Frustum::fromMatrix(view * projection, frustum); }

// The order matters: the frustum is cut from view * projection, so the view must be current before
// updateFrustum() runs.
void LightProjector::update(int stage) {
    updateView();
    updateFrustum();
    updateTextureMatrix();
    apply(stage, this);
}
