// The wastebasket in the room, standing for the Recycle Bin. It is carried like an icon (a
// GrabEntity, always translate-only), shows a filling that rises with the Recycle Bin's item
// count (a clip plane on the trash part), files a delete request when a selected icon falls in
// through its top, offers the Recycle Bin's shell menu with a choice of three looks, and plays
// the user's sound for emptying the Recycle Bin when it is emptied from that menu.
//
// One basket per program: the environment map's render callback and the menu's verb filter
// reach it through current(). The selection whose drops count is given at construction; the
// shell, the registry key and the clock (the window system's) come in through their seams; the
// draw states of its parts are in WastebasketPlatform.
#pragma once

#include "base/BoundingBox.h"
#include "base/Registry.h"
#include "base/String.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "render/EnvMap.h"
#include "workspace/GrabEntity.h"
#include "workspace/Shell.h"
#include "workspace/Workspace.h"

#include <cstdint>
#include <vector>

class Workspace::Wastebasket : public GrabEntity {
public:
    enum Style { metal = 0, glassNormal = 1, glassModern = 2 };
    static constexpr int32_t kDefaultStyle = glassNormal;
    static constexpr int32_t kStyleCount = 3;

    // Mouse events of the pick.
    enum MouseEvent { press = 0, menu = 1, open = 2, hover = 3 };

    static constexpr float kMass = 15.0f;
    // The icons' own sleeping parameter (their body's speeds below which it may fall asleep).
    static constexpr float kSleepingParameter = 0.03f;
    static constexpr uint32_t kDropInterval = 500;
    static constexpr float kRaiseOnStyleChange = 0.05f;
    static constexpr float kFillPerItem = 10.0f;
    // CSIDL of the Windows folder, which replaces %SystemRoot% in the sound scheme's path.
    static constexpr int kWindowsFolder = 0x24;

    // The registry values.
    static const char* const kStyleValue;
    static const char* const kPoseValue;
    static const char* const kSoundSchemeKey;

    // The icons whose drop counts: only selected icons are deleted.
    explicit Wastebasket(Selection& selection);
    ~Wastebasket() override;

    static Wastebasket* current();

    // Builds the parts of the current style, the environment map, the body and its shadow.
    void load();
    // Environment map released, parts and body gone.
    void free();

    int32_t getStyle() const { return style; }
    // A new look (also the current one again): stored, rebuilt, raised a little so that the new
    // body starts clear of the floor.
    void setStyle(int32_t value, Registry::Key key);
    // "Wastebasket Style"; a missing value or one outside 0..2 gives the default style.
    void loadStyle(Registry::Key key);
    void saveStyle(Registry::Key key) const;
    // "Wastebasket": the world matrix; missing, non-finite or not a rotation plus translation
    // gives the default pose (only the translation set, the rotation left as it is).
    void loadPose(Registry::Key key);
    void savePose(Registry::Key key) const;
    static const vec3d& defaultPosition();
    // True for a matrix whose numbers are finite, whose axes are orthonormal and whose fourth
    // column is (0, 0, 0, 1).
    static bool isRigidPose(const matrix4d& m);

    using Entity::update;
    // Once a frame, after the icons' room check. leftButtonDown is the live button state.
    void update(const BoundingBox& room, bool leftButtonDown, const GrabEntity::Frame& frame);

    // The Recycle Bin's item count x 10.
    // True when the fill changed (the window needs a redraw).
    bool setFill(float value);
    float getFill() const { return fill; }
    // The filling shows up to this far above the basket's position.
    float trashLevel() const;
    static float trashHeightFactor(int32_t style);
    Entity::MeshPart* getTrashPart() const { return trashPart; }
    // The trash part's clip plane from the pose and the fill.
    void updateTrashClip();
    void preDraw() override { updateTrashClip(); }

    // The pick's mouse events; localPoint is the hit point in the basket's frame.
    void onMouse(int event, const vec3d& localPoint);
    // The physics world's contact handler.
    static void onCollision(Entity* owner, Entity::Physics::Contact* contact);
    // True once a selected icon fell in; the workspace deletes the selection and takes it.
    bool takeDeleteRequest();
    bool isDeleteRequested() const { return deleteRequested; }

    // The shell menu's verb filter: "empty" empties the Recycle Bin here (the shell's own menu
    // may offer no such entry) and plays the scheme sound; true when handled.
    static bool menuCommand(const String& verb);
    void playEmptySound();
    // The scheme's path as it plays: cut at its first zero, %SystemRoot% replaced by the Windows
    // folder, then every other environment variable expanded.
    static String resolveSoundPath(const char* value, uint32_t size, const String& windowsFolder);

    // The environment map's scene: the room and the other entities, the basket hidden.
    static void renderEnvironment();
    EnvMap& getEnvironmentMap() { return environmentMap; }
    // Redraws the map from the basket's position when the interval passed and the scene it shows
    // may have changed since its last redraw (WastebasketEnvironment.cpp).
    void updateEnvironmentMap(uint32_t interval);
    // The signature of that scene: the camera's view (the faces turn with it), the position, the
    // room, every other entity, the icons' selection (their draw callback reads it) and the pass
    // states. The basket itself is left out: its faces never show it.
    uint64_t environmentSignature(const matrix4d& cameraView, const vec3d& position) const;

    // The basket's mesh transform: a file vertex (x, y, z) lands at 0.0047 x (-x, z, -y).
    static matrix4d loadTransform();

    // Creates the body for the parts' bounds, its handler, contact sounds and shadow.
    void createBody();

private:
    void buildParts();
    void loadMetalBasket();
    void loadGlassNormal();
    void loadGlassModern();
    Entity::MeshPart* addPart(int meshResource, const char* name);
    void addTrash(int meshResource, const char* meshName, const char* textureType, int textureResource,
                  const char* textureName);
    void addSecondSide(Entity::MeshPart* first);
    void hideForEnvMap();
    void showInEnvMap();
    void dropTouched(Entity* other);

    vec3d lastPosition;
    Entity::MeshPart* trashPart = nullptr;
    int32_t style = kDefaultStyle;
    float fill = 0.0f;
    // The shadow whose map last showed the fill.
    const Entity::Shadow* filledShadow = nullptr;
    float heightFactor = 0.0f;
    EnvMap environmentMap;
    uint32_t lastDropTime = 0;
    bool deleteRequested = false;
    Selection& selection;
};
