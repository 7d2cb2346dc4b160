// The room's boxes, walls, mesh, look and drawing order.
#include "workspace/Surface.h"

#include "base/Log.h"
#include "render/EntityShadow.h"
#include "render/LightProjector.h"
#include "render/Mesh.h"
#include "settings/Settings.h"
#include "settings/Theme.h"
#include "workspace/ShadowArea.h"
#include "ResourceIds.h"

using Surface = Workspace::Surface;

namespace {
// The eight built-in looks; each shows the same texture on walls, ceiling and floor.
const Surface::Atmosphere kAtmospheres[Surface::kBuiltInCount] = {
    {"Blue Silence", "pcx", IDR_ATMOSPHERE_BLUE_SILENCE},
    {"Brushed Metal", "bmp", IDB_ATMOSPHERE_BRUSHED_METAL},
    {"Yellow Sound", "pcx", IDR_ATMOSPHERE_YELLOW_SOUND},
    {"Green Haze", "pcx", IDR_ATMOSPHERE_GREEN_HAZE},
    {"Ozean", "pcx", IDR_ATMOSPHERE_OCEAN},
    {"Forest", "bmp", IDB_ATMOSPHERE_FOREST},
    {"Wood", "bmp", IDB_ATMOSPHERE_WOOD},
    {"Brown Leather", "bmp", IDB_ATMOSPHERE_BROWN_LEATHER},
};

bool isSeparator(char c) { return c == '\\' || c == '/'; }
}  // namespace

namespace {
Surface*& currentRoom() {
    static Surface* room = nullptr;
    return room;
}
}  // namespace

Surface::Surface(Listener& listener) : listener(listener) { currentRoom() = this; }

Surface::~Surface() {
    free();
    if (currentRoom() == this) currentRoom() = nullptr;
}

Surface* Surface::current() { return currentRoom(); }

// An index outside 0 to 7 gives entry 0, so kCustom (8) yields the first look instead of reading
// past the table.
const Surface::Atmosphere& Surface::builtIn(int32_t index) {
    return kAtmospheres[index >= 0 && index < kBuiltInCount ? index : 0];
}

// With the program folder "C:\App\", "img/a.bmp" becomes "C:\App\img/a.bmp": the two are joined as
// they stand, without converting separators.
String Surface::resolveTexturePath(const String& path, const String& programFolder) {
    if (path.isEmpty()) return path;
    const char* c = path.c_str();
    const int n = path.getLength();
    // The length is tested first, so a short path is never indexed past its end.
    const bool drive = n >= 3 && c[1] == ':' && isSeparator(c[2]);
    const bool network = n >= 2 && isSeparator(c[0]) && isSeparator(c[1]);
    if (drive || network) return path;
    return programFolder + path;
}

vec3d Surface::throwInPointAt(const BoundingBox& inner, int32_t px, int32_t py) {
    const float w = inner.getWidth(), d = inner.getHeight();
    return vec3d((w - 1.0f) * static_cast<float>(px) * 0.01f + (inner.min.x + 0.5f),
                 (d - 1.0f) * static_cast<float>(py) * 0.01f + (inner.min.y + 0.5f), kThrowInHeight);
}

// The boxes are set first because buildMesh() and the throw-in point are worked out from innerBox.
void Surface::build(const vec3d& s, const vec3d& o, float t) {
    Entity::Physics::setMaterial(0, 0.45f, 0.05f);

    const vec3d half = s * 0.5f;
    const vec3d rim(t / 2.0f, t / 2.0f, t / 2.0f);
    // The outer box ends in the middle of the walls: with s.x = 10, t = 1 and o at 0, the inner
    // box ends at x = 5, the wall spans 5 to 6 and the outer box ends at 5.5.
    outerBox.min = o - half - rim;
    outerBox.max = o + half + rim;
    outerBox.updateCentre();
    innerBox.min = o - half;
    innerBox.max = o + half;
    innerBox.updateCentre();

    // Walls reach t past the room at both ends, so neighbours overlap along edges and corners and
    // leave no gap for a body to slip through.
    const float t2 = 2.0f * t;
    addWall(o + vec3d(0, 0, half.z + t / 2), vec3d(s.x + t2, s.y + t2, t));
    addWall(o + vec3d(0, 0, -half.z - t / 2), vec3d(s.x + t2, s.y + t2, t));
    addWall(o + vec3d(-half.x - t / 2, 0, 0), vec3d(t, s.y + t2, s.z + t2));
    addWall(o + vec3d(half.x + t / 2, 0, 0), vec3d(t, s.y + t2, s.z + t2));
    addWall(o + vec3d(0, -half.y - t / 2, 0), vec3d(s.x + t2, t, s.z + t2));
    addWall(o + vec3d(0, half.y + t / 2, 0), vec3d(s.x + t2, t, s.z + t2));

    Mesh<Vertex> mesh(vertexFormat, "Room");
    buildMesh(mesh);
    // Buffers of an earlier build are released before their pointers are overwritten; this also
    // zeroes the counts, so they are set afterwards.
    releaseBuffers();
    // D3DUSAGE_WRITEONLY in D3DPOOL_MANAGED.
    buffers.vertices = mesh.createVertexBuffer(8, StructTexture::poolManaged);
    buffers.indices = mesh.createIndexBuffer(8, StructTexture::poolManaged);
    buffers.vertexCount = mesh.getVertexCount();
    indexCount = mesh.getIndexCount();
    material.diffuse = Color(1.0f, 0.15f, 0.15f, 0.15f);
    material.ambient = Color(1.0f, 1.14f, 1.14f, 1.14f);

    throwInPoint = throwInPointAt(innerBox, kDefaultThrowInX, kDefaultThrowInY);
    createLights(half, vec3d(0.3f, 0.3f, 0.7f), vec3d(-3.0f, -3.0f, -1.0f));
}

// The body is created from the shapes, so these must exist first. The list owns the wall, and
// free() deletes it.
void Surface::addWall(const vec3d& centre, const vec3d& size) {
    Wall* wall = new Wall;
    wall->centre = centre;
    wall->size = size;
    wall->shapes = new Entity::CollisionBody;
    Entity::CollisionBody::addBox(wall->shapes, size.x, size.y, size.z, 0, 0, 0, 0, 0, 0);
    wall->body = Entity::Physics::createStaticBody(wall->shapes);
    wall->body->setPosition(centre);
    walls.pushBack(wall);
}

void Surface::buildMesh(Mesh<Vertex>& mesh) const {
    const vec3d o = innerBox.centre;
    const vec3d h = (innerBox.max - innerBox.min) * 0.5f;
    const vec3d s = h * 2.0f;
    const vec3d down(0, 0, -1), across(0, 1, 0);
    // The floor, on the +z side, must stay first: render() picks floor and walls by index range.
    // All six normals point into the room.
    mesh.addBox(o + vec3d(0, 0, h.z), vec3d(0, 0, -1), across, vec2d(s.x, s.y), 0, 3, 1, 1);
    mesh.addBox(o + vec3d(-h.x, 0, 0), vec3d(1, 0, 0), down, vec2d(s.y, s.z), 0, 3, 1, 1);
    mesh.addBox(o + vec3d(h.x, 0, 0), vec3d(-1, 0, 0), down, vec2d(s.y, s.z), 0, 3, 1, 1);
    mesh.addBox(o + vec3d(0, h.y, 0), vec3d(0, -1, 0), down, vec2d(s.x, s.z), 0, 3, 1, 1);
    mesh.addBox(o + vec3d(0, -h.y, 0), vec3d(0, 1, 0), down, vec2d(s.x, s.z), 0, 3, 1, 1);
    mesh.addBox(o + vec3d(0, 0, -h.z), vec3d(0, 0, 1), across, vec2d(s.x, s.y), 0, 3, 1, 1);
}

// Without a current theme the look stays as it is and only the shadow strength is applied.
void Surface::load() {
    Settings& settings = Settings::get();
    if (Settings::Theme* theme = settings.getCurrentTheme()) {
        customWall = theme->getCustomWall();
        customFloor = theme->getCustomFloor();
        setWallRepeat(theme->getWallRepeat());
        setSurfaceRepeat(theme->getSurfaceRepeat());
        // Needs the custom paths set above. Forced, because the files may differ while the index
        // is still 8, and because a new room already holds index 0 with no texture loaded.
        setAtmosphere(theme->getAmbient(), 1);
        surfaceReflection = theme->getSurfaceReflection();
    }
    Entity::Shadow::setStrength(static_cast<float>(settings.getShadow()));
}

// The factor scales u and v, so 3 shows the picture three times each way; render() passes the
// matrix for the user look only.
void Surface::setWallRepeat(int32_t n) {
    wallRepeat = n;
    wallTextureMatrix.m[0][0] = wallTextureMatrix.m[1][1] = static_cast<float>(n);
}

void Surface::setSurfaceRepeat(int32_t n) {
    surfaceRepeat = n;
    floorTextureMatrix.m[0][0] = floorTextureMatrix.m[1][1] = static_cast<float>(n);
}

bool Surface::setAtmosphere(int32_t index, int32_t force) {
    // The index comes from theme files: anything outside the table is refused before it is used.
    if (index < 0 || index > kCustom) {
        Log::write("Error in Workspace::Surface::setAtmosphere(): atmosphere %i is not 0 to 8, the look stays\n",
                   static_cast<int>(index));
        return false;
    }
    if (index == atmosphere && !force) return true;
    atmosphere = index;
    if (index < kBuiltInCount) {
        const Atmosphere& a = kAtmospheres[index];
        floorTexture.loadFromResource(a.name, a.type, a.resourceId);
        wallTexture = floorTexture;
        wallFile = floorFile = String();
    } else {
        loadUserTexture(wallTexture, customWall, wallFile);
        loadUserTexture(floorTexture, customFloor, floorFile);
    }
    listener.onLookChanged();
    return true;
}

// An empty path ends with a released texture and an empty file name, without asking for the
// program folder.
void Surface::loadUserTexture(StructTexture& texture, const String& path, String& file) {
    String folder;
    if (!path.isEmpty()) getProgramDirectory(folder);
    file = resolveTexturePath(path, folder);
    if (file.isEmpty()) {
        texture.release();
        return;
    }
    // A failed load keeps the previous picture; the user look must show the default instead.
    texture.release();
    texture.load(file);
}

// Walls and floor go first because the light pass adds to the picture they leave. The same user
// flag goes to beginRoom and endRoom, so the latter undoes the matching texture state.
void Surface::render(int32_t withLights) {
    SurfaceBackend& backend = SurfaceBackend::current();
    const bool user = atmosphere == kCustom;
    backend.beginRoom(buffers, material, user);
    backend.drawRoom(buffers, wallTexture, user ? &wallTextureMatrix : nullptr, kWallsStartIndex, kWallsTriangles);
    // The floor is drawn plainly whatever the reflection value: the room shows no mirror image.
    backend.drawRoom(buffers, floorTexture, user ? &floorTextureMatrix : nullptr, 0, kFloorTriangles);
    if (withLights) renderLights();
    backend.endRoom(user);
}

// indexCount is kept outside Buffers, so the backend's release cannot reset it.
void Surface::releaseBuffers() {
    SurfaceBackend::current().release(buffers);
    indexCount = 0;
}

void Surface::free() {
    releaseBuffers();
    floorTexture.release();
    wallTexture.release();
    throwInLight = nullptr;
    // The lights' texture is loaded with the lights; their projectors held it too.
    const bool hadLights = lights.first() != nullptr;
    lights.clear(true);
    if (hadLights) LightProjector::lightTexture().release();
    shadowAreas.clear(true);
    walls.clear(true);
}

