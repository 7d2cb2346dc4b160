// The wastebasket built from the program's resources on a real body: its stored style and pose
// with their fallbacks, the fill level and clip plane, drops of selected icons through the top
// with the 500 ms throttle, the menu and its "empty", and icons destroyed mid-grab.
#include "CountingRoomListener.h"
#include "FakeShell.h"
#include "FakeWindowSystem.h"
#include "GrabFixture.h"
#include "WorkspaceTestSupport.h"

#include "base/DamagedValues.h"

#include "base/Log.h"
#include "base/Resource.h"
#include "render/EntityMeshPart.h"
#include "render/Camera.h"
#include "render/EntityShadow.h"
#include "render/MeshGroup.h"
#include "workspace/DesktopItem.h"
#include "workspace/IconReferences.h"
#include "workspace/Selection.h"
#include "workspace/Surface.h"
#include "workspace/Wastebasket.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using Basket = Workspace::Wastebasket;
using Item = Workspace::DesktopItem;

// A variable of the process environment, which the sound scheme's paths name.
#ifdef _WIN32
void setEnvironment(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }
#else
void setEnvironment(const char* name, const char* value) { setenv(name, value, 1); }
#endif

// An icon in the room: a grab entity and a desktop item that tells the holders when it goes.
class RoomIcon : public GrabEntity, public Item {
public:
    explicit RoomIcon(const std::string& name)
        : GrabEntity(kTypeIcon), Item(name.c_str(), ("C:\\Desktop\\" + name).c_str(), file) {}
    // A destructor's body runs before those of the bases, so the holders drop their pointers while
    // both the grab entity and the desktop item are still whole.
    ~RoomIcon() override { Workspace::IconReferences::forget(this); }
};

// Gives the selection its icon list and a pick result set beforehand, so the tests need neither a
// rendered picture nor real picking.
class Owner : public Workspace::Selection::Owner {
public:
    std::vector<Item*> icons;
    // pick() returns this for every cursor position. A test sets it to say what lies under the
    // cursor before it sends a button event.
    Workspace::Selection::Hit nextHit = Workspace::Selection::hitNothing;
    const std::vector<Item*>& getIconList() override { return icons; }
    Workspace::Selection::Hit pick(const vec2d&) override { return nextHit; }
    vec2d screenPosition(Item*) override { return vec2d(); }
    void setSelected(Item*, bool) override {}
    // The cast crosses from one base of RoomIcon to the other. An icon handed to the selection
    // must therefore be a GrabEntity as well as a desktop item, or the cast gives null.
    void releaseIcon(Item* icon) override { dynamic_cast<GrabEntity*>(icon)->end(); }
    void onRightButtonUp() override {}
};

// The collected lines outlive a test, so whoever captures a trace clears them first.
std::vector<std::string>& traceLines() {
    static std::vector<std::string> lines;
    return lines;
}
void captureTrace(const char* text) { traceLines().push_back(text); }
// Looks for a part of a line, so whatever else the log writes around the text does not matter.
bool traced(const std::string& part) {
    for (const std::string& line : traceLines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

class WastebasketTest : public GrabTest {
protected:
    void SetUp() override {
        GrabTest::SetUp();
        windows.clock = 100000;
#ifdef _WIN32
        program = LoadLibraryExA(VELDANA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        Resource::setModule(program);
#else
        Resource::setModule(const_cast<char*>(VELDANA_RESOURCE_FOLDER));
#endif
        key = testKey("basket");
        basket = std::make_unique<Basket>(selection);
    }
    void TearDown() override {
        icons.clear();
        basket.reset();
        Resource::setModule(nullptr);
#ifdef _WIN32
        if (program) FreeLibrary(program);
#endif
        Registry::closeKey(key);
        GrabTest::TearDown();
    }

    // Takes the stored number through the basket's own reading. The style must be known before
    // load() builds the parts for it; the pose is then read from the same key.
    void loadStyle(int32_t style) {
        Registry::writeBinary(Basket::kStyleValue, &style, sizeof style, key);
        basket->loadStyle(key);
        basket->load();
        basket->loadPose(key);
    }

    // The matrices keep the translation in row 3, as all position checks below assume.
    static vec3d basketPosition(const Basket& b) { return vec3d(b.world.m[3][0], b.world.m[3][1], b.world.m[3][2]); }

    // The icons list owns the icon, while the owner's list holds a plain pointer to it. The
    // returned pointer is valid until icons is cleared, and the owner's list must be cleared along
    // with it.
    RoomIcon* addIcon(const std::string& name, const vec3d& at) {
        icons.push_back(std::make_unique<RoomIcon>(name));
        RoomIcon* icon = icons.back().get();
        // A flat box of 0.8 x 0.8 x 0.1 around the icon's origin. aboveTop() and beside() place
        // the origin, so these half sizes decide how the icon lies against the basket.
        icon->bounds.min = vec3d(-0.4f, -0.4f, -0.05f);
        icon->bounds.max = vec3d(0.4f, 0.4f, 0.05f);
        icon->world.m[3][0] = at.x;
        icon->world.m[3][1] = at.y;
        icon->world.m[3][2] = at.z;
        icon->createPhysics(1.0f, 0, nullptr);
        // The body may be absent, so the pose is handed over only if there is one. Otherwise the
        // icon keeps its place in world alone.
        if (icon->physics) icon->physics->setTransform(icon->world);
        icon->update();
        owner.icons.push_back(icon);
        return icon;
    }

    // A contact of the icon with the basket, as the physics step reports it.
    void touch(Entity* other) {
        // All other fields of the contact stay zero; a null entity stands for a wall. The handler
        // is called directly, so no simulation step is needed and the tests decide exactly when a
        // contact happens.
        Entity::Physics::Contact contact{};
        contact.otherEntity = other;
        Basket::onCollision(basket.get(), &contact);
    }

    // A point above the basket's top face (up is -z), or beside it at mid-height.
    vec3d aboveTop() const {
        // Read from the basket's box at the call, so loadStyle() comes first. With an icon's half
        // thickness of 0.05, an icon placed here has its lower face level with the top of the box.
        const BoundingBox b(basket->box);
        return vec3d(b.centre.x, b.centre.y, b.min.z - 0.05f);
    }
    vec3d beside() const {
        const BoundingBox b(basket->box);
        // An icon placed here reaches 0.4 back from its origin, which is 0.1 into the basket's
        // box, yet its origin lies 0.3 outside. It touches the side without being over the
        // opening.
        return vec3d(b.max.x + 0.3f, b.centre.y, b.centre.z);
    }

    FakeShell shell;
    FakeWindowSystem windows;
#ifdef _WIN32
    HMODULE program = nullptr;
#endif
    Registry::Key key = nullptr;
    // Declared before the selection, which refers to it: members are built in this order and
    // destroyed in the reverse one.
    Owner owner;
    Workspace::Selection selection{owner};
    std::vector<std::unique_ptr<RoomIcon>> icons;
    std::unique_ptr<Basket> basket;
};

TEST_F(WastebasketTest, StoredStyleAndPoseFallBackToTheDefaults) {
    struct StyleCase {
        const char* what;
        bool stored;
        int32_t value, style;
    };
    // The valid styles are 0 to 2 and the fallback is 1. The missing row writes nothing, so its 0
    // is not used; 5 and -1 lie beyond either end of the range.
    const StyleCase styles[] = {
        {"missing", false, 0, 1}, {"metal", true, 0, 0},      {"modern", true, 2, 2},
        {"too large", true, 5, 1}, {"negative", true, -1, 1},
    };
    for (const StyleCase& c : styles) {
        // Each row has a key of its own, so a value written for one row cannot answer for the
        // next.
        Registry::Key k = testKey(std::string("style ") + c.what);
        if (c.stored) Registry::writeBinary(Basket::kStyleValue, &c.value, sizeof c.value, k);
        basket->loadStyle(k);
        EXPECT_EQ(c.style, basket->getStyle()) << c.what;
        Registry::closeKey(k);
    }

    matrix4d turned;
    turned.setRotationZ(40.0f);
    // The shift makes the kept pose differ from the default in its position as well as in its
    // rotation.
    turned.m[3][0] = 1.0f;
    matrix4d scaled;
    // Axes of length 2 are no pure rotation, so this pose must be refused although all its numbers
    // are finite.
    scaled.scale(2.0f);
    matrix4d notFinite;
    // Only the position is damaged here; the axes are those of the identity and would pass a check
    // of the rotation alone.
    notFinite.m[3][1] = std::numeric_limits<float>::quiet_NaN();
    struct PoseCase {
        const char* what;
        const matrix4d* stored;
        bool kept;
    };
    const PoseCase poses[] = {{"missing", nullptr, false}, {"a turned pose", &turned, true},
                              {"scaled axes", &scaled, false}, {"a NaN", &notFinite, false}};
    for (const PoseCase& c : poses) {
        Registry::Key k = testKey(std::string("pose ") + c.what);
        if (c.stored) {
            uint8_t bytes[64];
            c.stored->toBytes(bytes);
            Registry::writeBinary(Basket::kPoseValue, bytes, sizeof bytes, k);
        }
        // Without this reset, the turned pose kept in the second row would still be there when the
        // third row is refused.
        basket->world.setIdentity();
        basket->loadPose(k);
        const matrix4d& w = basket->world;
        if (c.kept) {
            EXPECT_EQ(0, std::memcmp(&w, c.stored, sizeof w)) << c.what;
        } else {
            EXPECT_EQ(Basket::defaultPosition().x, w.m[3][0]) << c.what;
            EXPECT_EQ(Basket::defaultPosition().z, w.m[3][2]) << c.what;
            // The refused scaled pose has 2 here, so 1 shows that no part of it was copied over
            // the identity.
            EXPECT_EQ(1.0f, w.m[0][0]) << c.what;
        }
        Registry::closeKey(k);
    }

    // The pose goes back as the same 64 bytes.
    basket->world = turned;
    basket->savePose(key);
    uint8_t saved[64], expected[64];
    // The return value is the number of bytes read: 16 floats of 4 bytes.
    ASSERT_EQ(64, Registry::readValue(Basket::kPoseValue, saved, 64, key));
    turned.toBytes(expected);
    EXPECT_EQ(0, std::memcmp(saved, expected, 64));
}

TEST_F(WastebasketTest, DamagedStyleAndPoseValuesGiveTheDefaults) {
    // Four zero bytes are the valid style 0. As the fallback is 1, a result of 1 shows that the
    // damaged form was refused rather than read as zero.
    const std::vector<uint8_t> metal = {0, 0, 0, 0};
    matrix4d turned;
    turned.setRotationZ(40.0f);
    std::vector<uint8_t> pose(64);
    turned.toBytes(pose.data());
    for (const DamagedValue& d : damagedForms(metal)) {
        Registry::Key k = testKey("damaged style " + d.form);
        Registry::writeBinary(Basket::kStyleValue, d.bytes.data(), int32_t(d.bytes.size()), k);
        basket->loadStyle(k);
        EXPECT_EQ(1, basket->getStyle()) << d.form;
        Registry::closeKey(k);
    }
    for (const DamagedValue& d : damagedForms(pose)) {
        Registry::Key k = testKey("damaged pose " + d.form);
        Registry::writeBinary(Basket::kPoseValue, d.bytes.data(), int32_t(d.bytes.size()), k);
        basket->world.setIdentity();
        basket->loadPose(k);
        EXPECT_EQ(Basket::defaultPosition().x, basket->world.m[3][0]) << d.form;
        // The stored turn of 40 degrees would give about 0.77 here.
        EXPECT_EQ(1.0f, basket->world.m[0][0]) << d.form << ": the rotation stays";
        Registry::closeKey(k);
    }
}

TEST_F(WastebasketTest, OneItemFillsTheMetalBasketToItsLevel) {
    // The hooks are shared by the whole process. They are installed before the basket is built,
    // and put back only after basket.reset(), so the basket's shadow is destroyed with the hooks
    // it was made under.
    const Entity::ShadowHooks savedHooks = Entity::shadowHooks();
    Entity::Shadow::installHooks();
    loadStyle(Basket::metal);
    Entity::MeshPart* trash = basket->getTrashPart();
    ASSERT_NE(nullptr, trash);
    EXPECT_EQ(1, trash->hidden) << "an empty Recycle Bin hides the filling";
    ASSERT_NE(nullptr, basket->getShadow());
    const uint32_t maps = Entity::Shadow::mapRenders();
    // The result tells whether the fill changed. The second call with the same value returns
    // false, and the counter below shows that the two calls cost one map drawing.
    EXPECT_TRUE(basket->setFill(10.0f));
    EXPECT_FALSE(basket->setFill(10.0f)) << "no redraw without a change";
    // The refresh sets the fill every second: its shadow map is drawn again only for a change.
    EXPECT_EQ(maps + 1, Entity::Shadow::mapRenders());
    EXPECT_EQ(0, trash->hidden);
    EXPECT_NEAR(0.22f, basket->trashLevel(), 1e-6f);

    // The clip plane keeps what lies below the level above the basket's position (up is -z).
    basket->updateTrashClip();
    const vec3d p = basketPosition(*basket);
    const Plane& clip = trash->clipPlane;
    // A point is drawn when its signed distance to the clip plane is not negative. The height is
    // subtracted from z because up is -z; 0.219 and 0.221 enclose the level of 0.22 from both
    // sides.
    auto kept = [&](float height) {
        const vec3d x = p - vec3d(0, 0, height);
        return clip.normal.dot(x) + clip.d >= 0.0f;
    };
    EXPECT_TRUE(kept(0.0f));
    EXPECT_TRUE(kept(0.219f));
    EXPECT_FALSE(kept(0.221f));

    basket->setFill(0.0f);
    EXPECT_EQ(1, trash->hidden);
    basket.reset();
    Entity::shadowHooks() = savedHooks;
}

TEST_F(WastebasketTest, EveryStyleBuildsItsPartsAndAChangeRaisesTheBasket) {
    struct Case {
        int32_t style;
        int parts;
        float factor;
    };
    const Case cases[] = {{Basket::metal, 2, 1.9f}, {Basket::glassNormal, 4, 1.9f}, {Basket::glassModern, 3, 1.5f}};
    loadStyle(Basket::glassNormal);
    for (const Case& c : cases) {
        const float zBefore = basket->world.m[3][2];
        basket->setStyle(c.style, key);
        EXPECT_EQ(c.parts, basket->parts.getCount()) << c.style;
        EXPECT_NE(nullptr, basket->getTrashPart());
        EXPECT_NE(nullptr, basket->physics);
        EXPECT_NEAR(zBefore - 0.05f, basket->world.m[3][2], 1e-5f);
        EXPECT_EQ(c.factor, Basket::trashHeightFactor(c.style));
        int32_t stored = -1;
        Registry::readValue(Basket::kStyleValue, &stored, 4, key);
        EXPECT_EQ(c.style, stored);
        // The menu's style submenu checks the current style.
        windows.menus.clear();
        basket->onMouse(Basket::menu, vec3d());
        ASSERT_EQ(1u, windows.menus.size());
        for (uint32_t command = 30008; command <= 30010; ++command) {
            const FakeWindowSystem::MenuItem* item = windows.menus[0].find(command);
            ASSERT_NE(nullptr, item) << command;
            EXPECT_EQ(int32_t(command - 30008) == c.style, item->checked) << command;
        }
    }
}

// The map is redrawn when its interval passed only if what its faces show changed: the camera's
// turn, an icon moved or showing another texture, the room's look, the basket moved. The
// basket's own parts never show in its map.
TEST_F(WastebasketTest, TheEnvironmentMapIsRedrawnOnlyWhenItsSceneChanged) {
    static uint32_t mapNow = 0;
    EnvMap::useClock([] { return mapNow; });
    CountingRoomListener roomListener;
    Workspace::Surface room(roomListener);
    Camera& camera = Camera::get();
    const matrix4d savedView = camera.view;
    loadStyle(Basket::metal);
    RoomIcon* icon = addIcon("note.txt", beside());
    MeshGroup* group = new MeshGroup;
    group->name = String("icon block");
    Entity::MeshPart* part = icon->attachPart(group->registerInstance(), 0);
    const auto showFile = [](StructTexture& handle, const char* fileName) {
        StructTexture::StoredTexture* record = StructTexture::StoredTexture::append();
        record->setName(fileName);
        record->fromFile = 1;
        handle.load(fileName);
    };
    const EnvMap& map = basket->getEnvironmentMap();
    const uint32_t interval = 150;
    mapNow = 1000;
    basket->updateEnvironmentMap(interval);
    ASSERT_EQ(map.drawCount, 1u) << "the first redraw";

    struct Case {
        const char* what;
        std::function<void()> change;
        bool redrawn;
    } cases[] = {
        {"nothing changed", [] {}, false},
        {"the camera turned", [&] { camera.view.m[0][1] += 0.1f; }, true},
        {"an icon moved", [&] { icon->world.m[3][0] += 0.5f, icon->update(); }, true},
        {"an icon's texture changed", [&] { showFile(part->textures[0], "picture.bmp"); }, true},
        {"an icon cut (half transparent)", [&] { part->alphaBlend = 1; }, true},
        {"the room's wall picture", [&] { showFile(room.getWallTexture(), "wall.bmp"); }, true},
        {"the basket moved", [&] { basket->world.m[3][1] += 0.5f; }, true},
        {"the basket's own parts", [&] { basket->getTrashPart()->alpha = 10; }, false},
    };
    for (const Case& c : cases) {
        c.change();
        const uint32_t before = map.drawCount;
        mapNow += interval;
        basket->updateEnvironmentMap(interval);
        EXPECT_EQ(map.drawCount, before + (c.redrawn ? 1u : 0u)) << c.what;
        mapNow += 10 * interval;
        basket->updateEnvironmentMap(interval);
        EXPECT_EQ(map.drawCount, before + (c.redrawn ? 1u : 0u)) << "once only: " << c.what;
    }

    camera.view = savedView;
    icon->free();
    EnvMap::useClock(nullptr);
}

TEST_F(WastebasketTest, OnlySelectedIconsFallingInThroughTheTopFileARequest) {
    loadStyle(Basket::metal);
    RoomIcon* inside = addIcon("in.txt", aboveTop());
    RoomIcon* side = addIcon("side.txt", beside());
    RoomIcon* unselected = addIcon("other.txt", aboveTop());
    selection.add(inside);
    selection.add(side);

    touch(unselected);
    touch(side);
    touch(nullptr);  // a wall
    EXPECT_FALSE(basket->isDeleteRequested());

    touch(inside);
    EXPECT_TRUE(basket->takeDeleteRequest());
    struct Case {
        uint32_t after;
        bool request;
    };
    // Measured from the last request; exactly 500 ms is still too soon.
    const Case cases[] = {{100, false}, {500, false}, {501, true}};
    const uint32_t start = windows.clock;
    for (const Case& c : cases) {
        windows.clock = start + c.after;
        touch(inside);
        EXPECT_EQ(c.request, basket->takeDeleteRequest()) << c.after;
    }
}

TEST_F(WastebasketTest, EmptyIsHandledHereAndOtherVerbsGoToTheShell) {
    Log::open("wastebasket-test.log");
    Log::useDebugOutput(&captureTrace);
    traceLines().clear();
    const int depth = Log::getDepth();
    EXPECT_TRUE(Basket::menuCommand("empty"));
    EXPECT_EQ(1, shell.emptied);
    EXPECT_TRUE(traced("sCommand: empty"));
    // No sound scheme here: the trace says so, nothing plays, and every level opened is closed.
    EXPECT_TRUE(traced("in RegOpenKey"));
    EXPECT_EQ(depth, Log::getDepth());
    EXPECT_FALSE(Basket::menuCommand("open"));
    EXPECT_FALSE(Basket::menuCommand("properties"));
    EXPECT_EQ(1, shell.emptied);
    EXPECT_EQ(depth, Log::getDepth());
    Log::useDebugOutput(nullptr);
    Log::close();
    std::remove("wastebasket-test.log");
}

TEST_F(WastebasketTest, TheSchemePathIsCutAtItsEndAndExpanded) {
    setEnvironment("VELDANA_SOUNDS", "D:\\Sounds");
    std::string full(260, 'x');
    // Replaces three characters by three, so the length stays 260.
    full.replace(0, 3, "C:\\");
    struct Case {
        std::string value;
        uint32_t size;
        const char* path;
    };
    // The size is that of the stored value, with or without its end. The first has 28 characters
    // of path, a zero, 4 of junk and a final zero, 34 in all, and is cut at the first zero. The
    // next two give 26 and 19, without a zero. A variable that is not set stays in the path as
    // written.
    const Case cases[] = {
        {std::string("%SystemRoot%\\Media\\empty.wav\0junk", 34), 34, "C:\\WINDOWS\\Media\\empty.wav"},
        {"%VELDANA_SOUNDS%\\empty.wav", 26, "D:\\Sounds\\empty.wav"},
        {"%UNKNOWN%\\empty.wav", 19, "%UNKNOWN%\\empty.wav"},
        {full, 260, full.c_str()},  // fills the buffer without a zero
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.path, Basket::resolveSoundPath(c.value.data(), c.size, "C:\\WINDOWS").c_str()) << c.value;
}

// The Recycle Bin's shell menu goes without paths: its cut and copy are the shell's own, never
// a file list naming the bin.
TEST_F(WastebasketTest, TheMenuShowsTheRecycleBinsShellMenuAndTheStyles) {
    loadStyle(Basket::glassModern);
    basket->onMouse(Basket::menu, vec3d());
    ASSERT_EQ(1u, windows.menus.size());
    const FakeWindowSystem::Menu& menu = windows.menus[0];
    EXPECT_EQ(std::vector<std::string>{"::{645FF040-5081-101B-9F08-00AA002F954E}"}, menu.shellItems);
    EXPECT_TRUE(menu.paths.empty());
    EXPECT_EQ(&Basket::menuCommand, menu.filter);
    // A separator below the shell's part, then the submenu of the three styles.
    ASSERT_EQ(2u, menu.items.size());
    EXPECT_EQ(0u, menu.items[0].command);
    EXPECT_TRUE(menu.items[0].submenu.empty());
    ASSERT_EQ(3u, menu.items[1].submenu.size());
    EXPECT_EQ(30008u, menu.items[1].submenu[0].command);
    EXPECT_TRUE(menu.items[1].submenu[2].checked);
}

TEST_F(WastebasketTest, APushedOutBasketReturnsToTheRoomCentreTurnedAsItWas) {
    loadStyle(Basket::metal);
    matrix4d pose;
    pose.setRotationZ(25.0f);
    // Far outside the room along x, with a turn that must survive the return.
    pose.m[3][0] = 40.0f;
    basket->world = pose;
    // The body gets the same pose as world, so that both agree on the place outside when the
    // updates run.
    basket->physics->setTransform(pose);
    basket->update();
    basket->update(room, false, rayAt(0, 0));
    EXPECT_EQ(0.0f, basket->world.m[3][0]);
    EXPECT_EQ(0.0f, basket->world.m[3][2]);
    // The sine of the turn, which is zero in an unturned matrix. Its equality shows that only the
    // position was reset.
    EXPECT_EQ(pose.m[0][1], basket->world.m[0][1]);
}

TEST_F(WastebasketTest, TheBasketIsCarriedTranslateOnlyAndLetGoWhenTheButtonIsUp) {
    loadStyle(Basket::metal);
    basket->onMouse(Basket::press, vec3d());
    EXPECT_EQ(GrabEntity::kTypeWastebasket, GrabEntity::getLeadingType());
    ASSERT_NE(nullptr, basket->getSpring());
    // The spring pulls the basket along but does not turn it.
    EXPECT_EQ(0, basket->getSpring()->torqueEnabled);
    // The second argument says whether the button is held. The grab lasts while it is true; the
    // first update with false ends it and removes the spring.
    basket->update(room, true, rayAt(1, 1));
    EXPECT_TRUE(basket->isGrabbed());
    basket->update(room, false, rayAt(1, 1));
    EXPECT_FALSE(basket->isGrabbed());
    EXPECT_EQ(nullptr, basket->getSpring());
}

TEST_F(WastebasketTest, DeletingTheGrabbedIconAndTheTargetThenUpdatingAndPressingTheBasket) {
    loadStyle(Basket::metal);
    RoomIcon* carried = addIcon("carried.txt", aboveTop());
    // This icon is not selected; the selection knows it only as its target, so both kinds of
    // reference are tested.
    RoomIcon* hovered = addIcon("hovered.txt", vec3d(1, 1, 1));
    selection.add(carried);
    GrabEntity::begin(carried, vec3d(), true);
    carried->start();
    selection.setTargetIcon(hovered);
    touch(carried);
    ASSERT_TRUE(basket->takeDeleteRequest());

    // The rescan after the delete destroys both icons while the button is still held.
    icons.clear();
    owner.icons.clear();
    EXPECT_EQ(0, GrabEntity::getLeadingType());
    EXPECT_TRUE(selection.getIcons().empty());
    // Several passes with the button still held go through the basket, the selection and the grab,
    // each of which held or could hold a pointer to a destroyed icon.
    for (int i = 0; i < 3; ++i) {
        basket->update(room, true, rayAt(2, 2));
        selection.update(vec2d(5, 5), true, true);
        frame(rayAt(2, 2));
    }
    // A new press on the basket must begin and end a grab as usual after the icons have gone.
    owner.nextHit = Workspace::Selection::hitWastebasket;
    selection.onLeftButtonDown(vec2d(5, 5), true);
    basket->onMouse(Basket::press, vec3d());
    basket->update(room, true, rayAt(3, 3));
    selection.onLeftButtonUp(true);
    basket->update(room, false, rayAt(3, 3));
    EXPECT_FALSE(basket->isGrabbed());
}

}  // namespace
