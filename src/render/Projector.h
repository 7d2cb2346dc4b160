// A texture projector: casts its texture onto whatever is drawn with it, like a slide projector.
// Texture coordinates come from the camera-space vertex positions through a texture matrix that
// carries them into the projector's clip space. The room's lights and the entity shadows are
// projectors; the global projector registry lists those that the entity render applies in its
// projector pass.
//
// The pose, projection, frustum and texture matrix, the fit around an oriented box and the
// registry are portable; apply and setDefaultStates set device states (win32/).
#pragma once

#include "base/List.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "render/Frustum.h"
#include "render/StructTexture.h"

#include <cstdint>

class Entity;
class OrientedBox;

class Projector {
public:
    using RenderCallback = void (*)(void* context);

    // D3DBLEND, D3DBLENDOP, D3DTEXTUREFILTERTYPE and D3DTEXTUREADDRESS values.
    static constexpr int32_t kBlendZero = 1;
    static constexpr int32_t kBlendOne = 2;
    static constexpr int32_t kBlendSrcColor = 3;
    static constexpr int32_t kBlendInvSrcColor = 4;
    static constexpr int32_t kBlendSrcAlpha = 5;
    static constexpr int32_t kBlendDestAlpha = 7;
    static constexpr int32_t kOpAdd = 1;
    static constexpr int32_t kOpRevSubtract = 3;
    static constexpr int32_t kFilterLinear = 2;
    static constexpr int32_t kAddressClamp = 3;
    static constexpr int32_t kAddressBorder = 4;

    matrix4d pose;
    matrix4d projection;
    matrix4d view;
    matrix4d textureMatrix;
    Frustum frustum;
    int32_t srcBlend = kBlendSrcAlpha;
    int32_t destBlend = kBlendOne;
    int32_t srcBlendAlpha = kBlendZero;
    int32_t destBlendAlpha = kBlendOne;
    int32_t blendOp = kOpAdd;
    int32_t blendOpAlpha = kOpAdd;
    int32_t separateAlphaBlend = 0;
    float intensity = 1.0f;
    float mipBias = -0.5f;
    int32_t disabled = 0;
    // 1 after a change of the projection, 2 after the next texture-matrix update, 0 after the
    // one after that; the room's shadow areas recompute their footprint while it is not 0.
    int32_t footprintChange = 1;
    int32_t mipFilter = kFilterLinear;
    int32_t addressU = kAddressClamp;
    int32_t addressV = kAddressClamp;
    uint32_t borderColour = 0;

    // Drawing the projector over a point outside its square leaves the target as it was: the
    // shadow blend (colour less texel times target alpha, alpha times texel alpha) with an opaque
    // black border on both axes. The projector pass may then leave out what lies wholly outside.
    bool leavesNoTraceOutside() const;
    StructTexture texture;
    void* renderContext = nullptr;
    RenderCallback renderCallback = nullptr;
    Entity* owner = nullptr;

    Projector();
    ~Projector();
    Projector(const Projector&) = delete;
    Projector& operator=(const Projector&) = delete;

    void releaseTexture();

    // Rotation rows from a unit direction: row 2 = d, row 1 = world +y with its part along d
    // removed (normalised; zero for d along y), row 0 = row 1 x d; the translation row becomes 0.
    void setDirection(const vec3d& d);
    // view = rigid inverse of the pose.
    void updateView();
    // inverse(pose x camera view) x projection x bias, so that camera-space positions give
    // projected texture coordinates; steps the footprint state. Nothing while disabled.
    void updateTextureMatrix();
    void updateTextureMatrix(const matrix4d& cameraView);

    // An orthographic projector looking at the box along the light vector from distance a:
    // near plane at s - b L, far plane at s - c L, the side planes tight around the box's corners,
    // with s the box centre raised by e on y. A light parallel to the box's first axis takes the
    // next box axis for the sides.
    static void fitToBox(const OrientedBox& box, Projector& p, float a, float b, float c, float e);
    static void fitToBox(const OrientedBox& box, Projector& p, float a, float b, float c, float e,
                         const vec3d& light);

    // The texture factor of an intensity: g in red, green and blue, alpha 0, with g the low byte
    // of trunc(intensity x 255).
    static uint32_t textureFactor(float intensity);
    // Rows (0.5, 0, 0, 0), (0, -0.5, 0, 0), (0, 0, 0, 0), (0.5, 0.5, 1, 1).
    static const matrix4d& biasMatrix();

    // Device states (Windows build): the projector on a stage (its render callback first), the
    // same without the callback, and the defaults after a pass.
    static void apply(int stage, Projector* p);
    static void applyStates(int stage, Projector* p);
    static void setDefaultStates(int stage);

    // The projector registry, in registration order. Unregister removes the first entry of the
    // projector; nothing when there is none.
    static void registerProjector(Projector* p);
    static void unregisterProjector(Projector* p);
    static List<Projector*>& registry();
    // Deletes all entries (the projectors stay with their owners).
    static void clearRegistry();
};
