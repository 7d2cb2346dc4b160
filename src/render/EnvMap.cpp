// Environment maps: the map list, the redraw gating, the mode choice, the face table and the
// sky sprite's placement.
#include "render/EnvMap.h"

#include "base/FrameTimer.h"
#include "base/FrameTimerPlatform.h"
#include "render/Billboard.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/Projector.h"
#include "render/RenderBackend.h"
#include "render/SunSprite.h"

namespace {

// Never deleted, so a map destroyed during static destruction can still take itself out of the
// list.
List<EnvMap*>& mapList() {
    static List<EnvMap*>* list = new List<EnvMap*>();
    return *list;
}

}  // namespace

EnvMap::EnvMap(RenderCallback callback, int32_t kind_, int32_t skyFlag_)
    : renderCallback(callback), kind(kind_), skyFlag(skyFlag_) {}

EnvMap::~EnvMap() {
    release(this);
    DefaultPool::remove(this);
}

List<EnvMap*>& EnvMap::instances() { return mapList(); }

namespace {
EnvMap::Clock& clockSlot() {
    static EnvMap::Clock clock = FrameTimerPlatform::milliseconds;
    return clock;
}
}  // namespace

// A null clock restores the platform timer.
void EnvMap::useClock(Clock clock) { clockSlot() = clock ? clock : FrameTimerPlatform::milliseconds; }

uint32_t& EnvMap::redraws() {
    static uint32_t count = 0;
    return count;
}

// Unsigned subtraction survives a timer wrap: from 0xFFFFFFF0 to 0x10 is 32. Edge 0 marks a map
// not yet created, and interval 0 makes a created dynamic map due at once.
bool EnvMap::isDue(int32_t kind, int32_t edge, uint32_t lastUpdate, uint32_t now, uint32_t interval) {
    return kind == kKindDynamic && edge != 0 && now - lastUpdate >= interval;
}

// A skipped redraw does not advance lastUpdate, so after a long unchanged spell a new signature is
// drawn at the next update.
bool EnvMap::isRedrawDue(const EnvMap& map, uint32_t now, uint32_t interval, uint64_t signature) {
    return isDue(map.kind, map.edge, map.lastUpdate, now, interval) &&
           (!map.hasDrawnSignature || map.drawnSignature != signature);
}

int32_t EnvMap::chooseMode(int32_t mode, long checkResult) {
    if (mode == kModeAutoMipmaps && checkResult != kCheckOk) return kModeLevelsFromPool;
    return mode;
}

// Without a given count, the chain runs down to one texel: edge 256 is halved eight times and
// gives 9 levels. Edge 0 or 1 gives 1.
int32_t EnvMap::levelCount(int32_t edge, int32_t levels) {
    if (levels > 0) return levels;
    int32_t n = 1;
    for (int32_t e = edge; e > 1; e >>= 1) ++n;
    return n;
}

// Read by rows for row vectors, the faces turn +X, -X, +Y, -Y, +Z and -Z in that order to the
// forward axis +Z. A face outside 0 to 5 gets the first matrix.
const matrix4d& EnvMap::faceRotation(int face) {
    static const matrix4d* table = [] {
        static matrix4d m[6];
        m[0].set(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1);
        m[1].set(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1);
        m[2].set(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
        m[3].set(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
        m[4].set(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        m[5].set(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
        return m;
    }();
    return table[face >= 0 && face < 6 ? face : 0];
}

// At 90 degrees and aspect 1, six such views cover all directions without gaps or overlap.
const matrix4d& EnvMap::projection() {
    static const matrix4d p = [] {
        matrix4d m;
        m.setPerspective(90.0f, 1.0f, 0.5f, 1000.0f);
        return m;
    }();
    return p;
}

matrix4d EnvMap::faceView(const matrix4d& cameraView, int face, const vec3d& position) {
    matrix4d v = cameraView * faceRotation(face);
    // The product still carries the camera's translation, which has to be replaced by one for the
    // map's own position.
    v.setViewTranslation(position);
    return v;
}

// The scale touches only the rotation part, and the offset is written afterwards, unscaled:
// position (5, 0, 0) with light (0, 1, 0) puts the sprite at (5, 10, 0).
matrix4d EnvMap::skyMatrix(const vec3d& light, const vec3d& position) {
    Projector orientation;
    orientation.setDirection(light);
    matrix4d m = orientation.pose;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] *= 18.0f;
    const vec3d t = position + light * 10.0f;
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

// Each channel keeps a floor of 0.3, so for inputs from 0 to 1 the results are 76 for 0, 165 for
// 0.5 and 255 for 1. Alpha is fixed at 220.
uint32_t EnvMap::skyColour(float red, float green, float blue) {
    const auto channel = [](float c) { return static_cast<uint32_t>(static_cast<int32_t>(255.0f * (0.3f + 0.7f * c))) & 0xFFu; };
    return 220u << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

void EnvMap::createSky(EnvMap* map) {
    // Lets create run again on the same map without a second sprite.
    if (map->skySprite) return;
    Billboard* sprite = new Billboard;
    if (map->skyTexture.isDefault())
        SunSprite::createTexture(sprite->firstTexture);
    else
        sprite->firstTexture = map->skyTexture;
    sprite->alphaBlend = 1;
    sprite->fogEnabled = 0;
    sprite->srcBlend = Billboard::kBlendSrcAlpha;
    sprite->destBlend = Billboard::kBlendInvSrcAlpha;
    sprite->zEnable = 0;
    sprite->zWrite = 0;
    sprite->cameraProjection = 0;
    map->skySprite = sprite;
}

void EnvMap::updateSky(EnvMap* map, const vec3d& position) {
    if (!map->skySprite) return;
    const Light& light = Light::get();
    map->skySprite->world = skyMatrix(light.position, position);
    map->skySprite->colour = skyColour(light.diffuse.r, light.diffuse.g, light.diffuse.b);
}

// Pointers are cleared as they are given up, so the destructor can run this again after an
// explicit release.
void EnvMap::release(EnvMap* map) {
    releaseDeviceObjects(map);
    map->cubeTexture.release();
    if (map->listNode) instances().removeNode(map->listNode, false);
    map->listNode = nullptr;
    // The sprite is the map's alone (the billboard list never deletes it), so it goes exactly once.
    delete map->skySprite;
    map->skySprite = nullptr;
}

// The maps and their sprites stay alive. Each listNode is cleared so that a later release does not
// remove a node already gone.
void EnvMap::freeAll() {
    for (auto* n = instances().first(); n; n = n->next) {
        releaseDeviceObjects(n->element);
        n->element->cubeTexture.release();
        n->element->listNode = nullptr;
    }
    instances().clear(false);
}

void EnvMap::redraw(EnvMap* map, const vec3d& position, uint32_t now) {
    map->position = position;
    map->lastUpdate = now;
    ++map->drawCount;
    ++redraws();
    draw(map);
}

void EnvMap::update(EnvMap* map, const vec3d& position, uint32_t interval) {
    const uint32_t now = clockSlot()();
    if (!isDue(map->kind, map->edge, map->lastUpdate, now, interval)) return;
    // Whatever the scene, the picture is no longer the one of a signature.
    map->hasDrawnSignature = false;
    redraw(map, position, now);
}

void EnvMap::update(EnvMap* map, const vec3d& position, uint32_t interval, uint64_t signature) {
    const uint32_t now = clockSlot()();
    if (!isRedrawDue(*map, now, interval, signature)) return;
    redraw(map, position, now);
    map->drawnSignature = signature;
    map->hasDrawnSignature = true;
}

void EnvMap::create(EnvMap* map, int32_t mode, int32_t edge, int32_t levels) {
    map->mode = mode;
    map->edge = edge;
    map->levels = levels;
    map->hasDrawnSignature = false;
    map->mode = chooseMode(mode, RenderBackend::current().checkCubeAutoMipmaps());
    // Creating a map again keeps its one list entry.
    if (!map->listNode) map->listNode = instances().pushBack(map);
    if (map->kind == kKindDynamic) DefaultPool::add(map, true);
    createDeviceObjects(map);
    if (map->skyFlag) createSky(map);
}

// New device objects hold no picture, so interval 0 redraws a dynamic map at once from its last
// position.
void EnvMap::recreate(EnvMap* map) {
    createDeviceObjects(map);
    update(map, map->position, 0);
}

void EnvMap::releaseDefault() {
    if (kind == kKindDynamic) releaseDeviceObjects(this);
}

bool EnvMap::recreateDefault() {
    // True here means nothing needed rebuilding: the map is not dynamic, was never created, or has
    // been released.
    if (kind != kKindDynamic || edge == 0 || !listNode) return true;
    recreate(this);
    return holdsDefault();
}

bool EnvMap::holdsDefault() const {
    return kind == kKindDynamic && (depthSurface != nullptr || hasCubeTexture());
}
