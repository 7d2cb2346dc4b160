// One mesh of an entity: which mesh group it draws, with what transform, render states,
// material, textures and clip plane, and the callbacks its owner hooks in (drawing, mouse). The
// part lives in its group's part octree at the node that fits its entity's cells. The owners set
// the state fields, textures and callbacks directly after Entity::addMesh.
#pragma once

#include "base/Color.h"
#include "base/List.h"
#include "base/OrientedBox.h"
#include "base/Plane.h"
#include "base/matrix4d.h"
#include "render/Entity.h"
#include "render/Material.h"
#include "render/MeshGroup.h"
#include "render/StructTexture.h"

#include <cstdint>

struct PickInfo;

class Entity::MeshPart {
public:
    using Callback = void (*)(MeshPart* part);
    using MouseCallback = void (*)(MeshPart* part, PickInfo* info);

    // D3DBLEND and D3DTEXTUREADDRESS values of the defaults.
    static constexpr int32_t kBlendSrcAlpha = 5;
    static constexpr int32_t kBlendInvSrcAlpha = 6;
    static constexpr int32_t kAddressClamp = 3;

    MeshPart(Entity* entity, List<MeshGroup*>::Node* groupNode, int32_t ownMatrix);
    // Leaves the octree (pruning there) and releases one reference of the group; the last one
    // deletes the group.
    ~MeshPart();
    MeshPart(const MeshPart&) = delete;
    MeshPart& operator=(const MeshPart&) = delete;

    matrix4d local;
    // The world transform of the draws: ownWorld with an own matrix, else the entity's world.
    matrix4d* drawMatrix;
    OrientedBox box;
    int32_t fogEnabled = 1;
    int32_t alphaBlend = 0;
    int32_t zWrite = 1;
    int32_t alphaTest = 0;
    int32_t twoSided = 0;
    int32_t reversedCull = 0;
    uint8_t alphaRef = 127;
    uint8_t alpha = 255;
    int32_t srcBlend = kBlendSrcAlpha;
    int32_t destBlend = kBlendInvSrcAlpha;
    float mipBias = 0.0f;
    Material material;
    int32_t addressMode = kAddressClamp;
    ColorARGB borderColor{255, 255, 255, 255};
    // 1: not drawn (picking does not look at it).
    int32_t hidden = 0;
    MeshGroup* group;
    List<MeshGroup*>::Node* groupNode;
    // Stages 0 to 3; stage 0 starts as a user of the group's texture.
    StructTexture textures[4];
    // The draw callbacks set device states around the part's draw. Parts whose state fields,
    // textures and callbacks are the same are drawn in one call with the callbacks run once for
    // the first of them, so a callback's states must follow from the callback and those fields,
    // not from anything else of its part or entity.
    Callback preDrawCallback = nullptr;
    Callback postDrawCallback = nullptr;
    int32_t clipPlaneEnabled = 0;
    Plane clipPlane;
    Entity* entity;
    MouseCallback mouseCallback = nullptr;
    int32_t ownMatrix;
    // local x the entity's world while ownMatrix is set (kept by Entity::update).
    matrix4d ownWorld;
    MeshGroup::PartTree::Node* octreeNode = nullptr;
    MeshGroup::PartTree::ListNode* octreeListNode = nullptr;
};
