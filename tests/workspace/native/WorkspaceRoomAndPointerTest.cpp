// The whole desktop on the fixture: a new look of the room reaches the icons' reflections at
// once, the pointer's shape over the room goes to the application, and the idle view hides the
// cursor.
#include "workspace/WorkspaceFixture.h"

#include "render/EnvMap.h"
#include "settings/Settings.h"
#include "workspace/WindowSystem.h"

namespace {

using Pointer = Workspace::WindowSystem::Pointer;

TEST_F(WorkspaceTest, ANewLookOfTheRoomRedrawsTheIconsReflectionsAtOnceAndTheWindow) {
    start({{"a.txt", false}});
    settle();
    EnvMap* map = Workspace::Icon::getEnvMap();
    ASSERT_NE(map, nullptr);
    Workspace::Surface& room = workspace->getSurface();
    const struct {
        int32_t atmosphere, force;
        uint32_t redraws;
    } steps[] = {{3, 0, 1}, {3, 0, 0}, {3, 1, 1}, {8, 0, 1}};
    for (const auto& step : steps) {
        const uint32_t before = map->drawCount;
        const int invalidations = windows.invalidations;
        ASSERT_TRUE(room.setAtmosphere(step.atmosphere, step.force));
        EXPECT_EQ(map->drawCount - before, step.redraws) << step.atmosphere << " force " << step.force;
        EXPECT_EQ(uint32_t(windows.invalidations - invalidations), step.redraws) << step.atmosphere;
    }
}

TEST_F(WorkspaceTest, ThePointerOverTheRoomIsTheApplicationsAndTheArrowWithTheSettingOff) {
    Settings& settings = Settings::get();
    // The setting goes back to what it was however the test ends.
    struct Restore {
        Settings& settings;
        int32_t saved;
        ~Restore() { settings.setDynMousePointer(saved); }
    } restore{settings, settings.getDynMousePointer()};
    settings.setDynMousePointer(1);
    start({{"a.txt", false}});
    settle();
    Workspace::Icon* icon = roomIcon("a.txt");
    ASSERT_NE(icon, nullptr);
    // A point of the icon's face outside its central part.
    const OrientedBox& box = icon->box;
    const vec3d edge = box.centre + box.axis[0] * (box.halfSize[0] * 0.8f);
    const vec3d at = edge.project(Camera::get().viewProjection);
    const FakeWindowSystem::Point centre = pixelOf(icon), rim{int(at.x * float(kWidth)), int(at.y * float(kHeight))};

    const struct {
        FakeWindowSystem::Point where;
        int32_t dynamic;
        int shape;
        const char* what;
    } steps[] = {
        {centre, 1, Pointer::move, "over the icon's centre"},
        {rim, 1, Pointer::rotate, "at the icon's edge"},
        {{int(kWidth / 2), 5}, 1, Pointer::arrow, "over the back wall"},
        {centre, 1, Pointer::move, "over the centre again"},
        {centre, 0, Pointer::arrow, "the setting switched off over the icon"},
    };
    for (const auto& step : steps) {
        settings.setDynMousePointer(step.dynamic);
        windows.moveTo(step.where.x, step.where.y);
        pass();
        ASSERT_FALSE(application.cursors.empty()) << step.what;
        EXPECT_EQ(application.cursors.back(), step.shape) << step.what;
    }
    // A shape is handed over when it changes, not at every pass.
    const size_t handed = application.cursors.size();
    pass();
    EXPECT_EQ(application.cursors.size(), handed);
}

// The idle view hides the cursor; long before the idle time has passed, the next update flies
// back to the default view and shows it again.
TEST_F(WorkspaceTest, TheIdleViewHidesTheCursorUntilTheDefaultViewReturns) {
    start({{"a.txt", false}});
    settle();
    EXPECT_TRUE(windows.cursorShown);
    workspace->setView(CameraViews::kIdle, 0);
    EXPECT_FALSE(windows.cursorShown);
    pass();
    EXPECT_TRUE(windows.cursorShown);
}

}  // namespace
