// One desktop item in the room: a grabbable entity drawing the shared icon block (mesh 106) with the
// item's texture (material and shell picture), the room's reflection through the icons'
// environment map, the selection overlay, a shadow, a rigid body whose pose is the item's pose,
// and its name label under it on screen. Made by the icon set's owner; the pick's mouse events
// on its block go to the listener it is made with.
//
// Statics filled by Init and emptied by Free: the block mesh, the two selection textures, the
// environment map with the scene it shows, and the special items' display names
// (IconSymbolNames.cpp), which the icons and the settings' Icons page both show. COM must be
// initialised by the program before Init (the shell calls of the images and names need it).
#pragma once

#include "base/Color.h"
#include "base/String.h"
#include "physics/CollisionBody.h"
#include "render/Entity.h"
#include "render/EntityMeshPart.h"
#include "workspace/GrabEntity.h"
#include "workspace/DesktopItem.h"
#include "workspace/IconMaterial.h"
#include "workspace/Workspace.h"

#include <cstdint>

class EnvMap;
class Text;
struct PickInfo;

class Workspace::Icon : public GrabEntity, public DesktopItem {
public:
    using Material = IconMaterial;

    static constexpr int32_t kEntityType = 1;
    // Texture stages of the block: the icon texture, the environment map, the selection overlay.
    static constexpr uint32_t kStageImage = 0;
    static constexpr uint32_t kStageEnvironment = 1;
    static constexpr uint32_t kStageSelect = 2;
    static constexpr int32_t kAddressBorder = 4;  // D3DTADDRESS_BORDER
    // The environment map is seen from here.
    static constexpr float kEnvironmentHeight = 5.25f;

    // Where an icon's mouse events go: the pick's event (Workspace::MouseEvent) on its block and
    // the hit point in world space.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onIconMouseEvent(Icon& icon, int32_t event, const vec3d& hitPoint) = 0;
    };
    // What the icons' shared environment map shows: the room around them, drawn into its faces.
    class Environment {
    public:
        virtual ~Environment() = default;
        virtual void renderIconEnvironment() = 0;
    };

    // The body is made at pose, which is also the drawn pose from the start.
    Icon(const String& name, const String& path, int type, Listener& listener, const matrix4d& pose = matrix4d());
    ~Icon() override;

    // The item's type (folder, file, special item); the entity's type is always kEntityType.
    using DesktopItem::getType;

    // While set, icons are made with their material alone and get their shell image from
    // loadImage: the start-up makes every icon this way so that the shell's per-item calls wait
    // until the first frame is drawn.
    static void setImagesDeferred(bool deferred);

    // Loads the block mesh, the material from the theme, the selection textures and the
    // environment map, which shows the scene given until Free, and opens the system image list.
    static void Init(Environment& environment);
    static void Free();
    static bool isInitialised();

    static void createSelectTextures(const ColorARGB& colour);
    // The room's knock and rustle ("Icon_Hit", "Icon_Dragging") on a body of an icon or the
    // wastebasket: heard in space when the device has a 3D listener.
    static void giveContactSounds(Entity::Physics& body);
    // Redraws the environment map from above the room's centre at most every interval ms.
    static void updateEnvMap(uint32_t interval);
    static EnvMap* getEnvMap();
    static StructTexture& getSolidSelectTexture();
    static StructTexture& getFrameSelectTexture();

    // The shell's display name of a special type (DesktopItem::myComputer to myDocuments), asked
    // now; "" for other types and where the shell names none.
    static String getSpecialName(int type);
    // Reads the four names the icons and the settings show from the shell; one the shell does
    // not name keeps its English name. Init does this; a question before it reads them first.
    static void readSpecialNames();
    // The name shown for a special type (the shell's, else its English name); "" for other types.
    static const String& getSpecialDisplayName(int type);
    static const String& getMyComputerName() { return getSpecialDisplayName(DesktopItem::myComputer); }
    static const String& getNetworkName() { return getSpecialDisplayName(DesktopItem::network); }
    static const String& getMyDocumentsName() { return getSpecialDisplayName(DesktopItem::myDocuments); }
    static const String& getInternetExplorerName() { return getSpecialDisplayName(DesktopItem::internetExplorer); }

    void setSelected(int32_t flag);
    bool isSelected() const { return selected != 0; }
    void showSolidHighlight();
    void showFrameHighlight();
    // The item is on the clipboard to be moved: drawn half transparent.
    void setCut(int32_t flag);
    bool isCut() const { return cut != 0; }

    String getDisplayName() const;
    void setPath(const String& newPath) override;
    void reloadImage() override;
    void updateTexture() override;
    bool isImagePending() const override { return imagePending; }
    void loadImage() override;
    int32_t getImageIndex() const { return imageIndex; }

    matrix4d getPose() const override;
    void setPose(const matrix4d& pose) override;
    void setSize(float s) override;
    // Mass, collision box, inertia and drawn scale from the size.
    void applyScale();
    float getLiftHeight() const { return liftHeight; }

    // The label under the icon (after all entities are drawn).
    void postDraw() override;

    Entity::MeshPart* getMeshPart() const { return meshPart; }
    Text* getLabel() const { return label; }
    Entity::CollisionBody::Box* getCollisionBox() const { return collisionBox; }

private:
    // Free's part: the names are read again when asked next.
    static void forgetSpecialNames();
    static void onPartMouse(Entity::MeshPart* part, PickInfo* info);
    static void beginDraw(Entity::MeshPart* part);
    static void beginSelectedDraw(Entity::MeshPart* part);
    static void endDraw(Entity::MeshPart* part);
    void relabel();

    Listener& listener;
    Entity::MeshPart* meshPart = nullptr;
    Entity::CollisionBody collisionBody;
    Entity::CollisionBody::Box* collisionBox = nullptr;
    Text* label = nullptr;
    int32_t imageIndex = -1;
    int32_t selected = 0;
    int32_t cut = 0;
    float liftHeight = 0.0f;
    bool imagePending = false;
};
