// A textured square drawn with a world matrix of its own and a small block of render settings:
// up to two textures (each with a rotation of its texture coordinates about their centre), a
// tint, blending, alpha test, depth and fog settings. All billboards share one unit quad in a
// managed vertex buffer made by initQuad when the engine starts; every billboard is listed in one
// global list from construction to destruction.
//
// The settings, the list and the texture-coordinate rotation are portable; the quad and drawing
// live in win32/ and only Windows code calls them (the native build does not define them).
#pragma once

#include "base/List.h"
#include "base/matrix4d.h"
#include "render/StructTexture.h"

#include <cstdint>

class Billboard {
public:
    // D3DBLEND and D3DTEXTUREOP values of the defaults.
    static constexpr int32_t kBlendSrcAlpha = 5;
    static constexpr int32_t kBlendInvSrcAlpha = 6;
    static constexpr int32_t kBlendDestAlpha = 7;
    static constexpr int32_t kOpDisable = 1;
    // Four vertices of x, y, z, u, v.
    static constexpr int kQuadBytes = 80;

    matrix4d world;
    int32_t fogEnabled = 1;
    int32_t alphaBlend = 0;
    int32_t cameraProjection = 1;
    int32_t zEnable = 1;
    int32_t zWrite = 1;
    int32_t alphaTest = 0;
    int32_t twoSided = 0;
    uint8_t alphaRef = 127;
    int32_t srcBlend = kBlendSrcAlpha;
    int32_t destBlend = kBlendDestAlpha;
    float mipBias = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;
    int32_t secondStageOp = kOpDisable;
    float firstAngle = 0.0f;
    float secondAngle = 0.0f;
    StructTexture firstTexture;
    StructTexture secondTexture;
    List<Billboard*>::Node* listNode = nullptr;

    Billboard();
    ~Billboard();
    Billboard(const Billboard&) = delete;
    Billboard& operator=(const Billboard&) = delete;

    static List<Billboard*>& instances();

    // The texture matrix that turns the coordinates by degrees about (0.5, 0.5); the identity
    // for 0.
    static matrix4d textureRotation(float degrees);

    // The four quad vertices in strip order (x, y, z, u, v each).
    static const float* quadVertices();

    // Windows build only: the shared quad, created once and released by CD3D::free, and the draw.
    static void initQuad();
    static void releaseQuad();
    static bool hasQuad();
    static void render(Billboard* billboard);
};
