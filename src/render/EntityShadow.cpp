// Entity shadows: construction, the per-frame refresh and its light tests, the fit of the
// projector and the volume it darkens, and the shadow octree.
#include "render/EntityShadow.h"

#include "base/BoundingBox.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/Frustum.h"
#include "render/Light.h"
#include "render/RenderBackend.h"
#include "render/RenderTexture.h"
#include "render/ShadowRules.h"

#include <cmath>
#include <cstdlib>

namespace {

// Shared by all shadows. refresh reads it, and exactly 0 there hides each shadow it visits.
float& strengthValue() {
    static float strength = 1.0f;
    return strength;
}

Entity::Shadow* createHook(Entity& owner, float fadeRadius, float nearOffset, float farOffset, float fadeDivisor,
                           float verticalOffset, uint8_t grey, int32_t sizeClass) {
    return new Entity::Shadow(&owner, fadeRadius, nearOffset, farOffset, fadeDivisor, verticalOffset, grey,
                              sizeClass);
}

void destroyHook(Entity::Shadow* shadow) { delete shadow; }

// Sums 15 absolute differences: three of the centre, nine of the axes and three of the half sizes.
// Turning or resizing therefore counts as well as moving. A box shifted by 0.2 in x and 0.2 in z
// gives 0.4.
float boxDifference(const OrientedBox& a, const OrientedBox& b) {
    float sum = std::fabs(a.centre.x - b.centre.x) + std::fabs(a.centre.y - b.centre.y) +
                std::fabs(a.centre.z - b.centre.z);
    for (int i = 0; i < 3; ++i) {
        sum += std::fabs(a.axis[i].x - b.axis[i].x) + std::fabs(a.axis[i].y - b.axis[i].y) +
               std::fabs(a.axis[i].z - b.axis[i].z);
        sum += std::fabs(a.halfSize[i] - b.halfSize[i]);
    }
    return sum;
}

}  // namespace

// The radius is kept squared, so refresh compares squared distances without a root (50 becomes
// 2500), and the divisor is kept as its reciprocal, so it must not be zero. The new shadow is in
// no octree node yet; collectVisible meets it only after computeProjection has placed it.
Entity::Shadow::Shadow(Entity* caster_, float fadeRadius, float nearOffset_, float farOffset_, float fadeDivisor,
                       float verticalOffset_, uint8_t grey_, int32_t sizeClass_)
    : registerCallback(registerWithScenery),
      unregisterCallback(unregisterFromScenery),
      caster(caster_),
      fadeRadius2(fadeRadius * fadeRadius),
      nearOffset(nearOffset_),
      farOffset(farOffset_),
      fadeGain(1.0f / fadeDivisor),
      verticalOffset(verticalOffset_),
      grey(grey_),
      cellMin(-1, -1, -1),
      cellMax(-1, -1, -1),
      sizeClass(sizeClass_) {
    if (caster) stillBox = caster->box;
    // Separate statements fix the order of the three draws, which the order of evaluating call
    // arguments would not. Random tolerances let shadows cross their light thresholds in different
    // frames.
    const int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
    directionTolerance = ShadowRules::directionTolerance(r1, r2, r3);
    colourTolerance = ShadowRules::colourTolerance(std::rand() & 0x7FFF);
    if (RenderBackend::current().separateAlphaBlend()) {
        // Reverse subtraction gives destination minus source times destination alpha: ground 0.8
        // with alpha 0.5 under a source of 0.4 becomes 0.6.
        projector.srcBlend = Projector::kBlendDestAlpha;
        projector.destBlend = Projector::kBlendOne;
        projector.blendOp = Projector::kOpRevSubtract;
        projector.separateAlphaBlend = 1;
        projector.srcBlendAlpha = Projector::kBlendDestAlpha;
        projector.destBlendAlpha = Projector::kBlendZero;
    } else {
        // The source colour is its own blend weight: ground 0.8 under a source of 0.4 becomes 0.16
        // + 0.48 = 0.64, and a black source leaves the ground as it was.
        projector.srcBlend = Projector::kBlendSrcColor;
        projector.destBlend = Projector::kBlendInvSrcColor;
        projector.blendOp = Projector::kOpAdd;
        projector.separateAlphaBlend = 0;
    }
    // Outside the map the projector samples the black border, and a black source changes no
    // destination colour in either blend setup above.
    projector.addressU = Projector::kAddressBorder;
    projector.addressV = Projector::kAddressBorder;
    projector.borderColour = 0xFF000000u;
    projector.renderCallback = renderToProjector;
    projector.renderContext = this;
    projector.owner = caster;
    // The edge has to be known first, since it selects the pool entry. The entry can be null,
    // which renderToProjector checks.
    edge = ShadowRules::edgeOf(sizeClass, static_cast<uint32_t>(CD3D::get().getTextureLimits()->shadowBaseEdge));
    poolEntry = RenderTexture::getEntry(static_cast<int>(edge), static_cast<int>(edge), RenderTexture::kKindShadow);
}

Entity::Shadow::~Shadow() {
    Tree::remove(octreeNode, listNode, octreeRoot());
    // A shadow that goes between its refresh and the light tests of the frame leaves the list.
    for (int i = 0; i < visibleBakedCount(); ++i)
        if (visibleBaked()[i] == this) visibleBaked()[i] = nullptr;
    ownTexture.release();
    // Runs whatever registered says, so the callback has to accept a projector that is not
    // registered at the moment.
    if (unregisterCallback) unregisterCallback(&projector);
}

void Entity::Shadow::installHooks() {
    ShadowHooks& hooks = shadowHooks();
    hooks.create = createHook;
    hooks.destroy = destroyHook;
    hooks.computeProjection = computeProjection;
}

// Returned by reference because computeProjection creates the root through it. Null means that no
// shadow has been placed.
Entity::Shadow::Tree::Node*& Entity::Shadow::octreeRoot() {
    static Tree::Node* root = nullptr;
    return root;
}

Entity::Shadow::SceneryRegistration& Entity::Shadow::sceneryRegistration() {
    static SceneryRegistration registration;
    return registration;
}

// Allocated once and never deleted, so shadows destroyed during static destruction can still
// search it.
DynArray<Entity::Shadow*>& Entity::Shadow::visibleBaked() {
    static DynArray<Shadow*>* list = new DynArray<Shadow*>(16);
    return *list;
}

// Only the entries below this count are valid; the array keeps stale pointers beyond it.
int& Entity::Shadow::visibleBakedCount() {
    static int count = 0;
    return count;
}

// The count goes to zero with the array, otherwise the destructor's search would index entries
// that are gone.
void Entity::Shadow::freeVisibleBaked() {
    visibleBaked().adjust(0);
    visibleBakedCount() = 0;
}

uint32_t& Entity::Shadow::mapRenders() {
    static uint32_t count = 0;
    return count;
}

int& Entity::Shadow::bakingCount() {
    static int count = 0;
    return count;
}

void Entity::Shadow::setStrength(float value) { strengthValue() = ShadowRules::clampStrength(value); }

float Entity::Shadow::getStrength() { return strengthValue(); }

void Entity::Shadow::registerWithScenery(Projector* p) {
    if (sceneryRegistration().add) sceneryRegistration().add(p);
}

void Entity::Shadow::unregisterFromScenery(Projector* p) {
    if (sceneryRegistration().remove) sceneryRegistration().remove(p);
}

// Works in two passes: collectVisible refreshes the shadows in view and fills the baked list, then
// the loop tests those baked shadows against the light. Shadows not baked need no test here, as
// their map is drawn again whenever the projector's callback runs.
void Entity::Shadow::updateAll() {
    visibleBakedCount() = 0;
    bakingCount() = 0;
    collectVisible(octreeRoot());
    const Light& light = Light::get();
    for (int i = 0; i < visibleBakedCount(); ++i) {
        Shadow* s = visibleBaked()[i];
        if (!s || !s->baked) continue;
        bool changed = false;
        if (ShadowRules::directionChanged(s->lightSnapshot, light.position, s->directionTolerance)) {
            // A snapshot is replaced only when its test fires, so slow drift adds up against the
            // old value until it passes the tolerance. The three tests do not cut each other
            // short, and one redraw covers them all.
            s->lightSnapshot = light.position;
            changed = true;
        }
        if (ShadowRules::colourChanged(s->diffuseSnapshot, light.diffuse, s->colourTolerance)) {
            s->diffuseSnapshot = light.diffuse;
            changed = true;
        }
        if (ShadowRules::colourChanged(s->ambientSnapshot, light.ambient, s->colourTolerance)) {
            s->ambientSnapshot = light.ambient;
            changed = true;
        }
        if (!changed) continue;
        computeProjection(s);
        // A hidden shadow only gets its new fit and octree place; refresh draws its map when it
        // registers again.
        if (s->registered) {
            renderShadowMap(s);
            copyToLockTexture(s);
        }
    }
}

void Entity::Shadow::collectVisible(Tree::Node* node) {
    if (!node) return;
    // A node outside the view ends the descent, so its whole subtree goes without a refresh this
    // frame.
    if (Frustum::testBox(node->box, Camera::get().frustum) == Frustum::kOutside) return;
    for (auto* n = node->elements.first(); n;) {
        auto* next = n->next;
        refresh(n->element);
        n = next;
    }
    for (Tree::Node* child : node->children) collectVisible(child);
}

// Does nothing while a texture is held, so both the bake and a new registration can call it.
void Entity::Shadow::createOwnTexture() {
    if (ownTexture.isDefault())
        ownTexture.create(String(""), edge, edge, 1, 0, StructTexture::formatA8R8G8B8, StructTexture::poolManaged);
}

// The order of the steps matters: hide by distance, detect motion, bake, register, then set the
// fade. An early return for a hidden shadow leaves updateCount alone, so motion meanwhile is
// handled at the first refresh back in range.
void Entity::Shadow::refresh(Shadow* s) {
    // Appended before the distance test, so a baked shadow out of range still has its projection
    // follow the light.
    if (s->baked) visibleBaked()[visibleBakedCount()++] = s;

    const vec3d toCamera = s->caster->box.centre - Camera::get().position;
    const float d2 = toCamera.dot(toCamera);
    const float strength = strengthValue();
    if (strength == 0.0f || d2 > s->fadeRadius2) {
        // Hiding frees the textures but leaves baked set; the registration step below rebuilds the
        // map from that flag.
        if (s->registered) {
            s->unregisterCallback(&s->projector);
            s->ownTexture.release();
            s->projector.releaseTexture();
            s->registered = 0;
        }
        return;
    }

    // stillBox stays put when an update is ignored, so creeping adds up: steps of 0.0004 give
    // 0.0004, 0.0008 and then 0.0012, which counts as motion.
    if (s->caster->updateCount != 0 && boxDifference(s->caster->box, s->stillBox) <= kStillTolerance)
        s->caster->updateCount = 0;
    const bool moved = s->caster->updateCount != 0;
    if (moved) {
        s->caster->updateCount = 0;
        s->stillBox = s->caster->box;
        s->refreshCount = 0;
        // Un-baked now: it leaves this frame's baked list again (it was appended last), so the
        // light tests never copy into the texture released here.
        if (s->baked && visibleBakedCount() > 0 && visibleBaked()[visibleBakedCount() - 1] == s)
            --visibleBakedCount();
        s->baked = 0;
        // Baking cleared this callback; without it the moving shadow would get no new map.
        s->projector.renderCallback = renderToProjector;
        s->ownTexture.release();
        s->projector.releaseTexture();
    }

    // A refresh with motion ends with the count at 1 and the next five raise it to 6, so the sixth
    // still refresh bakes. Hidden refreshes do not count.
    if (!s->baked && s->refreshCount > 5) {
        s->baked = 1;
        s->refreshCount = 0;
        s->createOwnTexture();
        // The copy follows the draw directly, because other shadows of the same edge draw into the
        // same pool texture.
        renderShadowMap(s);
        copyToLockTexture(s);
        s->projector.texture = s->ownTexture;
        s->projector.renderCallback = nullptr;
    }

    ++s->refreshCount;

    // Measured from the last reported box, so two moves of 0.2 along x report a change at the
    // second, with 0.4.
    if (!s->baked && boxDifference(s->caster->box, s->casterSnapshot) > 0.3f) {
        s->casterSnapshot = s->caster->box;
        s->projector.footprintChange = 1;
    }

    if (!s->registered) {
        s->registerCallback(&s->projector);
        s->registered = 1;
        s->casterSnapshot = s->caster->box;
        s->projector.footprintChange = 1;
        if (s->baked) {
            s->createOwnTexture();
            renderShadowMap(s);
            copyToLockTexture(s);
            s->projector.texture = s->ownTexture;
        }
    }

    s->projector.intensity = ShadowRules::fadeIntensity(d2, s->fadeRadius2, s->fadeGain, strength);
    s->projector.updateTextureMatrix();
    // With motion in two refreshes running, the first counts and the second does not; the flag is
    // therefore stored only after this test.
    if (!s->baked && (!moved || !s->movedLastRefresh)) ++bakingCount();
    s->movedLastRefresh = moved;
}

// Fits the projector to the caster, derives the darkened volume from its frustum planes and moves
// the shadow to the octree node for that volume.
void Entity::Shadow::computeProjection(Shadow* s) {
    Projector& p = s->projector;
    Projector::fitToBox(s->caster->box, p, 10.0f, s->nearOffset, s->farOffset, s->verticalOffset);

    const Plane* planes = p.frustum.planes;
    // P and Q are opposite corners of the box-shaped frustum, so their midpoint is its centre.
    const vec3d P = Frustum::intersectPlanes(planes[0], planes[2], planes[3]);
    const vec3d Q = Frustum::intersectPlanes(planes[1], planes[4], planes[5]);
    OrientedBox& v = s->volume;
    v.centre = (P + Q) * 0.5f;
    v.axis[1] = planes[0].normal;
    v.axis[0] = v.axis[1].cross(planes[2].normal);
    v.axis[2] = v.axis[1].cross(v.axis[0]);
    // Distances are negative inside the frustum, hence the minus signs. With normal (0, 1, 0), d =
    // 10 and a centre at y = 4, the distance is -6, the half size 6, and the foot lies at y = 10.
    v.halfSize[1] = -planes[0].distance(v.centre);
    const vec3d foot = v.centre - planes[0].normal * (planes[0].normal.dot(v.centre) - planes[0].d);
    v.halfSize[0] = -planes[3].distance(foot);
    v.halfSize[2] = -planes[2].distance(foot);

    p.footprintChange = 1;

    const BoundingBox bounds(v);
    const intvec3d lo(ShadowRules::cellOf(bounds.min.x), ShadowRules::cellOf(bounds.min.y),
                      ShadowRules::cellOf(bounds.min.z));
    const intvec3d hi(ShadowRules::cellOf(bounds.max.x), ShadowRules::cellOf(bounds.max.y),
                      ShadowRules::cellOf(bounds.max.z));
    // Whether the shadow is placed is the node's to say: -1 is also a real cell.
    if (s->octreeNode && lo.x == s->cellMin.x && lo.y == s->cellMin.y && lo.z == s->cellMin.z &&
        hi.x == s->cellMax.x && hi.y == s->cellMax.y && hi.z == s->cellMax.z)
        return;
    s->cellMin = lo;
    s->cellMax = hi;
    Tree::Node*& root = octreeRoot();
    if (!root) root = new Tree::Node;
    // Saved first because insert overwrites both members. The old node is also where insert
    // starts, so it may be pruned only afterwards.
    Tree::Node* old = s->octreeNode;
    Tree::ListNode* oldListNode = s->listNode;
    Tree::insert(old ? old : root, lo, hi, root, s, ShadowRules::kCellSize, &s->octreeNode, &s->listNode);
    if (old && s->octreeNode != old) {
        old->elements.removeNode(oldListNode, false);
        Tree::prune(old, root);
    }
}

// The light test, the bake, a new registration and the projector callback all draw through here,
// which keeps the count complete.
void Entity::Shadow::renderShadowMap(Shadow* s) {
    ++mapRenders();
    drawMap(s);
}

void Entity::Shadow::copyToLockTexture(Shadow* s) { copyMap(s); }

void Entity::Shadow::renderToProjector(void* context) {
    Shadow* s = static_cast<Shadow*>(context);
    renderShadowMap(s);
    // Set after each draw because hiding or un-baking releases the projector's texture.
    if (s->poolEntry) s->projector.texture = s->poolEntry->colourTexture;
}
