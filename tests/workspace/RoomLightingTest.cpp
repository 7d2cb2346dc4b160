// The room's lights, the throw-in light's switch and position, the shadow areas and their
// footprints, and the light and shadow pass.
#include "CountingRoomListener.h"
#include "FakeSurfaceBackend.h"
#include "render/Frustum.h"
#include "render/LightProjector.h"
#include "workspace/ShadowArea.h"
#include "workspace/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>

using Surface = Workspace::Surface;

namespace {

// The width is 10 times 16/9, so the side walls stand at x = ±80/9. Z grows downwards: centred on
// 3.1 with a height of 10, the ceiling lies at -1.9 and the floor at 8.1. The light positions
// expected below follow from these numbers.
void buildRoom(Surface& room) { room.build(vec3d(160.0f / 9.0f, 10.0f, 10.0f), vec3d(0.0f, 0.0f, 3.1f), 1.0f); }

// Follows the links to the end and keeps the last element seen; an empty list gives T(), a null
// pointer for a list of lights.
template <typename T>
T lastOf(const List<T>& list) {
    T last = T();
    for (auto* n = list.first(); n; n = n->next) last = n->element;
    return last;
}

// Row 3 of the pose holds the position and row 2 the direction of the beam.
vec3d positionOf(const Projector& p) { return vec3d(p.pose.m[3][0], p.pose.m[3][1], p.pose.m[3][2]); }
vec3d directionOf(const Projector& p) { return vec3d(p.pose.m[2][0], p.pose.m[2][1], p.pose.m[2][2]); }

void expectNear(const vec3d& a, const vec3d& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// A narrow perspective projector at from, looking along d.
void aim(Projector& p, const vec3d& from, vec3d d, float fieldOfView) {
    // d is a copy, so callers may pass a direction of any length but zero, such as (0.5, 0, 1),
    // and keep their own vector unchanged.
    d.normalize();
    p.setDirection(d);
    p.pose.m[3][0] = from.x;
    p.pose.m[3][1] = from.y;
    p.pose.m[3][2] = from.z;
    p.projection.setPerspective(fieldOfView, 1.0f, 0.1f, 50.0f);
    // The frustum is built from p.view, so the pose must be complete before the view is updated,
    // and the frustum has to come last.
    p.updateView();
    Frustum::fromMatrix(p.view * p.projection, p.frustum);
}

// Narrower than the room of buildRoom: the far walls are at x = 5 and y = 5, with the floor again
// at z = 8.1. The corners are assigned directly, so the centre has to be refreshed afterwards.
BoundingBox roomBox() {
    BoundingBox inner;
    inner.min = vec3d(-5, -5, -1.9f);
    inner.max = vec3d(5, 5, 8.1f);
    inner.updateCentre();
    return inner;
}

// The footprints are drawn under the cull mode of the room's own faces: their winding must face
// into the room, (p1 - p0) x (p2 - p0) along the face's inward normal (summed over the polygon).
bool facesInto(polygon3d& polygon, const vec3d& inward) {
    // Adds up the fan of triangles around point 0. With fewer than three points the loop does not
    // run, the sum stays zero and the answer is false, so callers check the count first.
    vec3d area(0, 0, 0);
    for (int i = 1; i + 1 < polygon.count; ++i)
        area = area + (polygon.points[i] - polygon.points[0]).cross(polygon.points[i + 1] - polygon.points[0]);
    return area.dot(inward) > 0.0f;
}

}  // namespace

TEST(RoomLightingTest, CornerLightsStandBeyondTheVerticalEdgesAndShineInward) {
    CountingRoomListener roomListener;
    Surface room(roomListener);
    buildRoom(room);
    ASSERT_EQ(room.getLights().getCount(), 5);
    const float x = 80.0f / 9.0f + 3.0f, y = 8.0f;
    vec3d d(0.3f, 0.3f, 0.7f);
    d.normalize();
    const struct {
        vec3d position, direction;
    } corners[4] = {{vec3d(-x, -y, -1), vec3d(d.x, d.y, d.z)},
                    {vec3d(-x, y, -1), vec3d(d.x, -d.y, d.z)},
                    {vec3d(x, y, -1), vec3d(-d.x, -d.y, d.z)},
                    {vec3d(x, -y, -1), vec3d(-d.x, d.y, d.z)}};
    int i = 0;
    for (auto* n = room.getLights().first(); i < 4; n = n->next, ++i) {
        expectNear(positionOf(*n->element), corners[i].position, "corner " + std::to_string(i));
        expectNear(directionOf(*n->element), corners[i].direction, "corner " + std::to_string(i));
        EXPECT_EQ(n->element->disabled, 0);
    }
    EXPECT_EQ(lastOf(room.getLights()), room.getThrowInLight());
}

TEST(RoomLightingTest, ThrowInLightStartsAboveTheFreshInstallThrowInPointAndFollowsIt) {
    CountingRoomListener roomListener;
    Surface room(roomListener);
    buildRoom(room);
    LightProjector* light = room.getThrowInLight();
    ASSERT_NE(light, nullptr);
    // Fresh install: throw-in point (70, 65) percent, its light off like its setting.
    const vec3d point = Surface::throwInPointAt(room.getInnerBox(), 70, 65);
    expectNear(room.getThrowInPoint(), point, "throw-in point");
    expectNear(positionOf(*light), point - vec3d(0, 0, 3), "light at creation");
    EXPECT_EQ(light->disabled, 1);
    expectNear(Surface::throwInPointAt(room.getInnerBox(), 50, 50), vec3d(0, 0, 6.5f), "middle");

    FakeSurfaceBackend backend;
    room.renderLights();
    EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "lit"), 4);

    room.setThrowInPointLightEnabled(1);
    room.setThrowInPoint(vec3d(2.0f, -1.0f, 6.5f));
    backend.calls.clear();
    room.renderLights();
    EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "lit"), 5);
    expectNear(positionOf(*light), vec3d(2.0f, -1.0f, 3.5f), "light after the move");
    expectNear(directionOf(*light), vec3d(0, 0, 1), "straight down");
}

TEST(RoomLightingTest, ShadowAreasFollowTheirShadows) {
    CountingRoomListener roomListener;
    Surface room(roomListener);
    Projector a, b, never;
    Surface::onShadowCreated(&a);
    Surface::onShadowCreated(&b);
    Surface::onShadowCreated(&a);
    EXPECT_EQ(room.getShadowAreas().getCount(), 3);
    EXPECT_EQ(Projector::registry().getCount(), 3);

    Surface::onShadowRemoved(&never);
    EXPECT_EQ(room.getShadowAreas().getCount(), 3);
    Surface::onShadowRemoved(&a);
    ASSERT_EQ(room.getShadowAreas().getCount(), 2);
    EXPECT_EQ(room.getShadowAreas().first()->element->projector, &b);
    EXPECT_EQ(room.getShadowAreas().first()->next->element->projector, &a);
    Surface::onShadowRemoved(&a);
    Surface::onShadowRemoved(&b);
    EXPECT_EQ(room.getShadowAreas().getCount(), 0);
    EXPECT_EQ(Projector::registry().getCount(), 0);
}

TEST(RoomLightingTest, FootprintsStayOnTheFloorAndTheTwoFarWalls) {
    const BoundingBox inner = roomBox();
    const vec3d down(0, 0, 1);
    // The floor column is an exact point count; the wall columns only say whether a polygon of at
    // least three points exists. At x = 4.5 the projector is 0.5 from the +x wall, so its beam,
    // widening over the 8.1 down to the floor, spills over the edge.
    const struct {
        vec3d from, direction;
        int floor;
        bool wallX, wallY;
        const char* what;
    } rows[] = {
        {vec3d(0, 0, 0), down, 4, false, false, "in the middle: the floor only"},
        {vec3d(4.5f, 0, 0), down, 4, true, false, "by the +x wall: it climbs the wall"},
        {vec3d(-4.5f, 0, 0), down, 4, false, false, "by the -x wall: the wall takes nothing"},
        {vec3d(4.5f, 4.5f, 0), down, 4, true, true, "in the +x +y corner"},
        {vec3d(20, 0, 0), down, 0, false, false, "outside the room: nothing"},
        {vec3d(0, 0, 0), vec3d(1, 0, 0), 0, true, false, "level towards +x: the wall, not behind the light"},
        {vec3d(0, 0, 0), vec3d(-1, 0, 0), 0, false, false, "level towards -x: no shadow at all"},
    };
    for (const auto& row : rows) {
        Projector p;
        aim(p, row.from, row.direction, 10.0f);
        Surface::ShadowArea area(&p);
        area.rebuild(p.frustum, inner);
        polygon3d& floor = area.polygons[Surface::ShadowArea::kFloor];
        polygon3d& wallX = area.polygons[Surface::ShadowArea::kWallX];
        polygon3d& wallY = area.polygons[Surface::ShadowArea::kWallY];
        EXPECT_EQ(floor.count, row.floor) << row.what;
        EXPECT_EQ(wallX.count >= 3, row.wallX) << row.what;
        EXPECT_EQ(wallY.count >= 3, row.wallY) << row.what;
        // An empty footprint has to pass here, since facesInto returns false for it.
        EXPECT_TRUE(floor.count < 3 || facesInto(floor, vec3d(0, 0, -1))) << row.what;
        EXPECT_TRUE(wallX.count < 3 || facesInto(wallX, vec3d(-1, 0, 0))) << row.what;
        EXPECT_TRUE(wallY.count < 3 || facesInto(wallY, vec3d(0, -1, 0))) << row.what;
        for (int i = 0; i < floor.count; ++i) {
            EXPECT_NEAR(floor.points[i].z, 8.1f, 1e-3f) << row.what;
            EXPECT_LE(floor.points[i].x, 5.0f + 1e-3f) << row.what;
        }
        for (int i = 0; i < wallX.count; ++i) {
            EXPECT_NEAR(wallX.points[i].x, 5.0f, 1e-3f) << row.what;
            EXPECT_LE(wallX.points[i].z, 8.1f + 1e-3f) << row.what;
            // Only the side the light looks at: nothing on the wall behind or above the light.
            EXPECT_GT((wallX.points[i] - row.from).dot(row.direction), 0.0f) << row.what;
        }
    }
}

TEST(RoomLightingTest, SlantedShadowJoinsFloorAndWallAtTheEdge) {
    Projector p;
    // The middle ray falls 5.1 to the floor and drifts 0.5 x 5.1 = 2.55 sideways, landing at x =
    // 4.55. The far side of the beam leans further out and meets the wall at x = 5 first, so both
    // surfaces get a part.
    aim(p, vec3d(2, 0, 3), vec3d(0.5f, 0, 1), 20.0f);
    Surface::ShadowArea area(&p);
    area.rebuild(p.frustum, roomBox());
    polygon3d& floor = area.polygons[Surface::ShadowArea::kFloor];
    polygon3d& wall = area.polygons[Surface::ShadowArea::kWallX];
    ASSERT_GE(floor.count, 3);
    ASSERT_GE(wall.count, 3);
    float floorMaxX = -100, wallMaxZ = -100;
    for (int i = 0; i < floor.count; ++i) floorMaxX = std::max(floorMaxX, floor.points[i].x);
    for (int i = 0; i < wall.count; ++i) wallMaxZ = std::max(wallMaxZ, wall.points[i].z);
    // Both parts must reach the shared edge at x = 5, z = 8.1, or the shadow would show a gap
    // where floor and wall meet.
    EXPECT_NEAR(floorMaxX, 5.0f, 1e-3f);
    EXPECT_NEAR(wallMaxZ, 8.1f, 1e-3f);
    EXPECT_EQ(area.polygons[Surface::ShadowArea::kWallY].count, 0);
}

TEST(RoomLightingTest, LightPassDrawsEnabledLightsThenShadowAreas) {
    CountingRoomListener roomListener;
    Surface room(roomListener);
    buildRoom(room);
    Projector shadow;
    aim(shadow, vec3d(0, 0, 0), vec3d(0, 0, 1), 10.0f);
    room.addShadowArea(&shadow);
    FakeSurfaceBackend backend;
    room.render(1);
    const std::vector<std::string> expected = {"begin built-in", "room 6+10", "room 0+2", "lights", "lit", "lit",
                                               "lit", "lit", "shadow", "end lights", "end built-in"};
    EXPECT_EQ(backend.calls, expected);
    EXPECT_EQ(backend.polygonSizes, (std::vector<int>{4, 0, 0}));
}
