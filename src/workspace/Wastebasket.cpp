// The wastebasket's state: style and pose in the registry, the fill and its clip plane, the
// per-frame update, the drop of selected icons, the mouse events, the menu and its sound.
#include "workspace/Wastebasket.h"

#include "base/Language.h"
#include "base/Log.h"
#include "physics/EntityPhysics.h"
#include "render/EntityShadow.h"
#include "workspace/DesktopItem.h"
#include "workspace/Icon.h"
#include "workspace/MenuCommands.h"
#include "render/EntityMeshPart.h"
#include "render/MeshTools.h"
#include "workspace/Selection.h"
#include "workspace/Surface.h"
#include "workspace/WastebasketPlatform.h"
#include "workspace/WindowSystem.h"

#include <cmath>
#include <cstring>

using Wastebasket = Workspace::Wastebasket;
using WindowSystem = Workspace::WindowSystem;

const char* const Wastebasket::kStyleValue = "Wastebasket Style";
const char* const Wastebasket::kPoseValue = "Wastebasket";
const char* const Wastebasket::kSoundSchemeKey = "AppEvents\\Schemes\\Apps\\Explorer\\EmptyRecycleBin\\.Current";

namespace {
Wastebasket*& currentBasket() {
    static Wastebasket* basket = nullptr;
    return basket;
}
// The scheme's path is read into a buffer of MAX_PATH bytes.
constexpr uint32_t kSoundPathSize = 260;
constexpr int kShowNormal = 1;
}  // namespace

Wastebasket::Wastebasket(Selection& selection)
    : GrabEntity(kTypeWastebasket), environmentMap(&Wastebasket::renderEnvironment, EnvMap::kKindDynamic, 0),
      selection(selection) {
    currentBasket() = this;
}

Wastebasket::~Wastebasket() {
    free();
    if (currentBasket() == this) currentBasket() = nullptr;
}

Wastebasket* Wastebasket::current() { return currentBasket(); }

matrix4d Wastebasket::loadTransform() {
    matrix4d m(vec3d(1, 0, 0), vec3d(0, 0, 1), vec3d(0, -1, 0), vec3d());
    m.scale(-0.0047f);
    return m;
}

void Wastebasket::load() {
    end();
    clear();
    trashPart = nullptr;
    // A style change builds the map anew: its device objects go first, so none is left behind.
    EnvMap::release(&environmentMap);
    EnvMap::create(&environmentMap, 0, 64, 1);
    buildParts();
    update();
    createBody();
    updateTrashClip();
}

void Wastebasket::free() {
    end();
    EnvMap::release(&environmentMap);
    Entity::free();
    trashPart = nullptr;
}

void Wastebasket::createBody() {
    if (!createPhysics(kMass, 0, nullptr)) return;
    // The physics puts every body that touches another to sleep together: a basket that never
    // slept kept each icon against it awake, creeping on slowly over the floor, so the poses
    // stored at the close were not where those icons came to lie. It sleeps as an icon does; a
    // dropped icon that reaches it wakes it, and its contacts report the drop as before.
    physics->setSleepingParameter(kSleepingParameter);
    physics->setCollisionHandler(&Wastebasket::onCollision);
    physics->setTransform(world);
    Icon::giveContactSounds(*physics);
    createShadow(100.0f, -0.75f, 100.0f, 0.28f, 0.0f, 15, 3);
    if (shadow) {
        shadow->registerCallback = &Surface::onShadowCreated;
        shadow->unregisterCallback = &Surface::onShadowRemoved;
    }
}

// ---- Style and pose ----

void Wastebasket::setStyle(int32_t value, Registry::Key key) {
    style = value >= 0 && value < kStyleCount ? value : kDefaultStyle;
    saveStyle(key);
    load();
    world.m[3][2] -= kRaiseOnStyleChange;
    if (physics) physics->setTransform(world);
    update();
}

void Wastebasket::loadStyle(Registry::Key key) {
    int32_t value = -1;
    if (Registry::readValue(kStyleValue, &value, sizeof value, key) != sizeof value) value = kDefaultStyle;
    if (value < 0 || value >= kStyleCount) {
        Log::write("Workspace::Wastebasket: stored style %d is not one of the three, the default is used.\n",
                   static_cast<int>(value));
        value = kDefaultStyle;
    }
    style = value;
}

void Wastebasket::saveStyle(Registry::Key key) const {
    Registry::writeBinary(kStyleValue, &style, sizeof style, key);
}

const vec3d& Wastebasket::defaultPosition() {
    static const vec3d position(5.5515862f, 4.1486592f, 8.1107941f);
    return position;
}

bool Wastebasket::isRigidPose(const matrix4d& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m.m[r][c])) return false;
    const float tolerance = 0.001f;
    for (int r = 0; r < 3; ++r) {
        if (std::fabs(m.m[r][3]) > tolerance) return false;
        for (int s = r; s < 3; ++s) {
            const float dot = m.m[r][0] * m.m[s][0] + m.m[r][1] * m.m[s][1] + m.m[r][2] * m.m[s][2];
            if (std::fabs(dot - (r == s ? 1.0f : 0.0f)) > tolerance) return false;
        }
    }
    return std::fabs(m.m[3][3] - 1.0f) <= tolerance;
}

void Wastebasket::loadPose(Registry::Key key) {
    uint8_t bytes[matrix4d::kBinarySize];
    matrix4d stored;
    const bool read = Registry::readValue(kPoseValue, bytes, sizeof bytes, key) == matrix4d::kBinarySize;
    if (read) stored.fromBytes(bytes);
    if (read && isRigidPose(stored)) {
        world = stored;
    } else {
        if (read) Log::write("Workspace::Wastebasket: the stored pose is not a pose, the default is used.\n");
        world.m[3][0] = defaultPosition().x;
        world.m[3][1] = defaultPosition().y;
        world.m[3][2] = defaultPosition().z;
    }
    if (physics) physics->setTransform(world);
    update();
}

void Wastebasket::savePose(Registry::Key key) const {
    uint8_t bytes[matrix4d::kBinarySize];
    world.toBytes(bytes);
    Registry::writeBinary(kPoseValue, bytes, sizeof bytes, key);
}

// ---- Fill ----

float Wastebasket::trashHeightFactor(int32_t value) { return value == glassModern ? 1.5f : 1.9f; }

float Wastebasket::trashLevel() const { return 0.03f + 0.01f * fill * heightFactor; }

bool Wastebasket::setFill(float value) {
    if (!trashPart) return false;
    const bool changed = value != fill;
    fill = value;
    trashPart->hidden = fill == 0.0f ? 1 : 0;
    // The filling rises above the rim: the shadow shows it. The map is drawn again only when
    // the filling changed or the shadow is new: the refresh asks every second, and each drawing
    // reads the map back from the device.
    if (shadow && (changed || shadow != filledShadow)) {
        filledShadow = shadow;
        Entity::Shadow::renderShadowMap(shadow);
        Entity::Shadow::copyToLockTexture(shadow);
    }
    return changed;
}

void Wastebasket::updateTrashClip() {
    if (!trashPart) return;
    // The basket's third axis points down when it stands; the filling shows below the level.
    const vec3d n(world.m[2][0], world.m[2][1], world.m[2][2]);
    const vec3d p(world.m[3][0], world.m[3][1], world.m[3][2]);
    const float level = trashLevel();
    trashPart->clipPlane.set(n, -p + n * level);
}

// ---- Frame ----

void Wastebasket::update(const BoundingBox& room, bool leftButtonDown, const GrabEntity::Frame& frame) {
    if (!BoundingBox(box).intersects(room)) {
        // Pushed out of the room: back to its centre, turned as it was.
        world.m[3][0] = world.m[3][1] = world.m[3][2] = 0.0f;
        if (physics) {
            physics->setTransform(world);
            physics->setVelocity(vec3d());
        }
        Entity::update();
    }
    if (!leftButtonDown) end();
    if (getLeadingType() == kTypeWastebasket) {
        updateTarget(1.0f, frame);
        applyTarget(room);
    }
    lastPosition = vec3d(world.m[3][0], world.m[3][1], world.m[3][2]);
}

// ---- Drops ----

void Wastebasket::onCollision(Entity* owner, Entity::Physics::Contact* contact) {
    if (owner && owner->getType() == kTypeWastebasket && contact)
        static_cast<Wastebasket*>(owner)->dropTouched(contact->otherEntity);
}

void Wastebasket::dropTouched(Entity* other) {
    if (!other) return;
    const uint32_t now = WindowSystem::current().now();
    if (now - lastDropTime <= kDropInterval) return;
    if (other->getType() != kTypeIcon) return;
    DesktopItem* item = dynamic_cast<DesktopItem*>(other);
    if (!item || !selection.isSelected(item)) return;
    // The top face of the standing basket: its outward normal is minus the third axis.
    const Plane& top = box.getPlane(5, false);
    const vec3d position(other->world.m[3][0], other->world.m[3][1], other->world.m[3][2]);
    if (-top.distance(position) > 0.001f) {
        deleteRequested = true;
        lastDropTime = now;
    }
}

bool Wastebasket::takeDeleteRequest() {
    const bool requested = deleteRequested;
    deleteRequested = false;
    return requested;
}

// ---- Mouse and menu ----

void Wastebasket::onMouse(int event, const vec3d& localPoint) {
    switch (event) {
    case press:
        begin(this, localPoint, true);
        start();
        break;
    case menu: {
        // The Recycle Bin's own menu, tracked without paths: its cut and copy are the shell's and
        // never put the bin's name on the clipboard as a file.
        WindowSystem::MenuItem styles;
        styles.text = Language::get().getText("Style");
        for (int32_t each = 0; each < kStyleCount; ++each)
            styles.submenu.push_back(WindowSystem::MenuItem::forCommand(MenuCommands::forWastebasketStyle(each), each == style));
        WindowSystem::current().trackMenu({Shell::getSpecialItemPath(Shell::recycleBin)}, {WindowSystem::MenuItem(), styles},
                                          {}, &Wastebasket::menuCommand);
        break;
    }
    case open:
        Shell::current().execute("Open", "explorer.exe", Shell::getSpecialItemPath(Shell::recycleBin), kShowNormal);
        break;
    case hover:
        // The workspace shows the arrow over anything but an icon.
        break;
    default:
        break;
    }
}

bool Wastebasket::menuCommand(const String& verb) {
    Log::enter("Workspace::Wastebasket", "menuCommand");
    Log::info("sCommand: %s", verb.c_str());
    if (!(verb == String("empty"))) {
        Log::leave();
        return false;
    }
    Shell::current().emptyRecycleBin();
    if (Wastebasket* basket = current()) basket->playEmptySound();
    Log::leave();
    return true;
}

String Wastebasket::resolveSoundPath(const char* value, uint32_t size, const String& windowsFolder) {
    // A value that fills the buffer has no zero of its own.
    const void* zero = std::memchr(value, 0, size);
    String path(value, zero ? static_cast<int>(static_cast<const char*>(zero) - value) : static_cast<int>(size));
    path.replaceAll("%SystemRoot%", 12, windowsFolder.c_str(), static_cast<int>(std::strlen(windowsFolder.c_str())));
    return WastebasketPlatform::expandEnvironment(path);
}

void Wastebasket::playEmptySound() {
    Log::enter("Workspace::Wastebasket", "playEmptySound");
    char buffer[kSoundPathSize];
    uint32_t got = 0;
    const WastebasketPlatform::SchemeResult result =
        WastebasketPlatform::readSchemeValue(kSoundSchemeKey, buffer, sizeof buffer, got);
    if (result == WastebasketPlatform::schemeNoKey) {
        Log::error("in RegOpenKey");
        return;
    }
    if (result == WastebasketPlatform::schemeNoValue) {
        Log::error("in RegQueryValueEx");
        return;
    }
    const String path = resolveSoundPath(buffer, got, Shell::current().getSpecialFolderPath(kWindowsFolder));
    Log::info("sPath: %s", path.c_str());
    WastebasketPlatform::playSoundFile(path);
    Log::leave();
}
