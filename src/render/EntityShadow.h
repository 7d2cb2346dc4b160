// A projected shadow of an entity: an orthographic projector fitted around the caster's oriented
// box as seen from the light, a shadow map (the caster flat grey on opaque black) drawn into the
// render-target pool entry of the map's edge, and the state machine that shows, fades, bakes and
// un-bakes the shadow once per frame. A moving caster's map is drawn into the shared pool texture
// when its projector is applied; once the caster has been still for six refreshes the map is
// baked into a managed texture of the shadow's own and is drawn again only for a changed light;
// updates that leave the caster's box where it was do not count as motion.
// Shadows live in an octree of 256-unit cells, so only those near the view are refreshed.
//
// The state machine, the fit and the octree are portable; drawing the map and copying it into the
// baked texture are in win32/.
#pragma once

#include "base/DynArray.h"
#include "base/OrientedBox.h"
#include "base/intvec3d.h"
#include "render/Entity.h"
#include "render/Octree.h"
#include "render/Projector.h"
#include "render/StructTexture.h"

#include <cstdint>

class RenderTexture;

class Entity::Shadow {
public:
    using Callback = void (*)(Projector* projector);
    using Tree = Octree<Shadow>;

    // Summed coordinate differences of two caster boxes below which the caster has not moved.
    static constexpr float kStillTolerance = 1e-3f;

    // Where the default callbacks register a shown shadow's projector: the terrain and the
    // meadow, filled in by the scenery module (nothing happens while they are empty).
    struct SceneryRegistration {
        void (*add)(Projector* projector) = nullptr;
        void (*remove)(Projector* projector) = nullptr;
    };

    Callback registerCallback;
    Callback unregisterCallback;
    Entity* caster;
    float fadeRadius2;
    float nearOffset;
    float farOffset;
    float fadeGain;
    float verticalOffset;
    uint8_t grey;
    OrientedBox volume;
    intvec3d cellMin;
    intvec3d cellMax;
    Projector projector;
    StructTexture ownTexture;
    Tree::Node* octreeNode = nullptr;
    Tree::ListNode* listNode = nullptr;
    int32_t registered = 0;
    OrientedBox casterSnapshot;
    // The caster's box at its last real motion: an update that leaves the box within
    // kStillTolerance of it (a body kept awake at rest) neither un-bakes nor delays the bake.
    OrientedBox stillBox;
    int32_t baked = 0;
    uint32_t refreshCount = 0;
    // The caster moved in the last refresh: a caster that moves in refresh after refresh does not
    // count as baking (see bakingCount), one that moved once (placed, dropped) does.
    bool movedLastRefresh = false;
    vec3d lightSnapshot;
    Color diffuseSnapshot;
    Color ambientSnapshot;
    float directionTolerance;
    float colourTolerance;
    RenderTexture* poolEntry;
    int32_t sizeClass;
    uint32_t edge;

    Shadow(Entity* caster, float fadeRadius, float nearOffset, float farOffset, float fadeDivisor,
           float verticalOffset, uint8_t grey, int32_t sizeClass);
    ~Shadow();
    Shadow(const Shadow&) = delete;
    Shadow& operator=(const Shadow&) = delete;

    // Fills in the entity's shadow hooks (create, destroy, computeProjection).
    static void installHooks();

    static void updateAll();
    static void collectVisible(Tree::Node* node);
    static void refresh(Shadow* shadow);
    static void computeProjection(Shadow* shadow);
    static void renderShadowMap(Shadow* shadow);
    static void copyToLockTexture(Shadow* shadow);
    static void renderToProjector(void* shadow);
    static void registerWithScenery(Projector* projector);
    static void unregisterFromScenery(Projector* projector);
    static void setStrength(float value);
    static float getStrength();

    static Tree::Node*& octreeRoot();
    static SceneryRegistration& sceneryRegistration();
    // The baked shadows met by this frame's refresh.
    static DynArray<Shadow*>& visibleBaked();
    static int& visibleBakedCount();
    static void freeVisibleBaked();
    // Shadow maps drawn since the start (the frame cost of the shadows).
    static uint32_t& mapRenders();
    // Shadows the last refresh found on their way to the bake (not baked, the caster still or
    // moved just once): each bakes after a few more still frames, and until then draws its map
    // again in every frame.
    static int& bakingCount();

private:
    void createOwnTexture();
    // The device side of renderShadowMap and copyToLockTexture (Windows build).
    static void drawMap(Shadow* shadow);
    static void copyMap(Shadow* shadow);
};
