// The room the desktop objects lie in: a box of floor, four walls and a ceiling fitted to the
// screen's aspect, drawn without depth as the backdrop of every frame; six static physics walls
// that hold the bodies inside; its look (atmosphere) from eight built-in textures or two user
// texture files; and its lighting: four corner spot lights, the throw-in point's light and the
// shadow areas of the objects' shadows on the floor and two walls (RoomLighting.cpp).
//
// Everything here is portable; the draws go through the SurfaceBackend.
#pragma once

#include "base/BoundingBox.h"
#include "base/List.h"
#include "base/String.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "physics/CollisionBody.h"
#include "physics/EntityPhysics.h"
#include "render/Material.h"
#include "render/StructTexture.h"
#include "render/VertexFormats.h"
#include "workspace/SurfaceBackend.h"
#include "workspace/Workspace.h"

#include <cstdint>

class LightProjector;
class Projector;
template <typename V>
class Mesh;

class Workspace::Surface {
public:
    class ShadowArea;

    struct Vertex : MeshVertexLayout {
        static constexpr uint32_t format = VertexFormat::mesh;
    };

    // A built-in look: the texture's cache name, its resource type and number.
    struct Atmosphere {
        const char* name;
        const char* type;
        uint32_t resourceId;
    };
    static constexpr int32_t kBuiltInCount = 8;
    // The look from the user's wall and floor files.
    static constexpr int32_t kCustom = 8;

    // A static physics wall: its box and the body holding it.
    struct Wall {
        vec3d centre;
        vec3d size;
        Entity::CollisionBody* shapes = nullptr;
        Entity::Physics::StaticBody* body = nullptr;

        Wall() = default;
        // The body lets go of the kit geometries before the shapes are deleted.
        ~Wall() {
            delete body;
            delete shapes;
        }
        Wall(const Wall&) = delete;
        Wall& operator=(const Wall&) = delete;
    };

    // The room's mesh: vertices 0-3 and indices 0-5 the floor, the rest the walls and ceiling.
    static constexpr int32_t kFloorTriangles = 2;
    static constexpr int32_t kWallsStartIndex = 6;
    static constexpr int32_t kWallsTriangles = 10;

    // The fresh-install throw-in point, in percent of the room's width and depth, and its height.
    static constexpr int32_t kDefaultThrowInX = 70;
    static constexpr int32_t kDefaultThrowInY = 65;
    static constexpr float kThrowInHeight = 6.5f;
    // The throw-in light hangs this far above the throw-in point.
    static constexpr float kThrowInLightLift = 3.0f;

    // What the room tells its owner: the look changed (the workspace redraws the icons'
    // environment map at once and invalidates its window).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onLookChanged() = 0;
    };

    // The listener hears of every change of the look.
    explicit Surface(Listener& listener);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Releases the textures (the lights' one included) and buffers and deletes the projectors,
    // shadow areas and walls.
    void free();

    // Boxes, walls, mesh and lights for a room of size s around centre o with walls t thick.
    void build(const vec3d& s, const vec3d& o, float t);
    void buildMesh(Mesh<Vertex>& mesh) const;
    // Applies the current theme's look and the shadow strength setting.
    void load();

    void setCustomWall(const String& path) { customWall = path; }
    void setCustomFloor(const String& path) { customFloor = path; }
    void setWallRepeat(int32_t n);
    void setSurfaceRepeat(int32_t n);
    // Loads look i (0..7 built in, 8 user files) unless it is already shown and force is 0.
    // Returns false, with a trace line and nothing changed, for an index outside 0..8.
    bool setAtmosphere(int32_t index, int32_t force);
    void setSurfaceReflection(int32_t value) { surfaceReflection = value; }
    const String& getCustomWall() const { return customWall; }
    const String& getCustomFloor() const { return customFloor; }
    int32_t getWallRepeat() const { return wallRepeat; }
    int32_t getSurfaceRepeat() const { return surfaceRepeat; }
    int32_t getSurfaceReflection() const { return surfaceReflection; }
    int32_t getAtmosphere() const { return atmosphere; }
    // The files the user look loaded (empty: the default texture shows).
    const String& getWallFile() const { return wallFile; }
    const String& getFloorFile() const { return floorFile; }

    // Draws the room; with lights the light and shadow pass follows.
    void render(int32_t lights);

    // Lighting (RoomLighting.cpp).
    void createLights(const vec3d& halfSize, const vec3d& direction, const vec3d& cornerOffset);
    void setThrowInPointLightEnabled(int32_t on);
    // Where new icons enter; the throw-in light follows it at the next frame.
    void setThrowInPoint(const vec3d& point) { throwInPoint = point; }
    const vec3d& getThrowInPoint() const { return throwInPoint; }
    void renderLights();
    // The callbacks every icon's and the wastebasket's shadow is given: the shadow area of the
    // projector on the room that is current(), then the projector in the projector registry.
    static void onShadowCreated(Projector* projector);
    static void onShadowRemoved(Projector* projector);
    ShadowArea* addShadowArea(Projector* projector);
    // The first area of the projector is deleted; nothing when there is none.
    void removeShadowArea(Projector* projector);

    // The room the shadow callbacks and the wastebasket's reflections reach: the one made last
    // (the workspace's), while it lives; null when there is none.
    static Surface* current();

    // The built-in look of index 0..7.
    static const Atmosphere& builtIn(int32_t index);
    // A user texture path as it is loaded: empty stays empty; a drive path ("X:\", "X:/") or a
    // network path (two leading separators, either kind) is used as it is; any other path is
    // taken relative to the program folder (which ends with its separator).
    static String resolveTexturePath(const String& path, const String& programFolder);
    // The throw-in point for percentages of the inner box: 0.5 inside the walls at 0 and 100 %.
    static vec3d throwInPointAt(const BoundingBox& inner, int32_t px, int32_t py);

    const BoundingBox& getInnerBox() const { return innerBox; }
    const BoundingBox& getOuterBox() const { return outerBox; }
    const List<Wall*>& getWalls() const { return walls; }
    const List<LightProjector*>& getLights() const { return lights; }
    LightProjector* getThrowInLight() const { return throwInLight ? throwInLight->element : nullptr; }
    const List<ShadowArea*>& getShadowAreas() const { return shadowAreas; }
    const Material& getMaterial() const { return material; }
    StructTexture& getFloorTexture() { return floorTexture; }
    StructTexture& getWallTexture() { return wallTexture; }
    const matrix4d& getWallTextureMatrix() const { return wallTextureMatrix; }
    const matrix4d& getFloorTextureMatrix() const { return floorTextureMatrix; }
    const SurfaceBackend::Buffers& getBuffers() const { return buffers; }
    int32_t getVertexCount() const { return buffers.vertexCount; }
    int32_t getIndexCount() const { return indexCount; }

private:
    void addWall(const vec3d& centre, const vec3d& size);
    void loadUserTexture(StructTexture& texture, const String& path, String& file);
    void releaseBuffers();

    uint32_t vertexFormat = VertexFormat::mesh;
    SurfaceBackend::Buffers buffers;
    int32_t indexCount = 0;
    StructTexture floorTexture;
    StructTexture wallTexture;
    Material material;
    BoundingBox outerBox;
    BoundingBox innerBox;
    List<LightProjector*> lights;
    List<LightProjector*>::Node* throwInLight = nullptr;
    List<ShadowArea*> shadowAreas;
    List<Wall*> walls;
    int32_t atmosphere = 0;
    String customWall;
    String customFloor;
    int32_t wallRepeat = 1;
    int32_t surfaceRepeat = 1;
    int32_t surfaceReflection = 0;
    matrix4d wallTextureMatrix;
    matrix4d floorTextureMatrix;
    String wallFile;
    String floorFile;
    vec3d throwInPoint;
    Listener& listener;
};

