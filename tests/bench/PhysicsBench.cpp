// Step cost of the physics world for desktops of 100, 300 and 1000 icons, while they settle and
// once they rest, next to a bare Bullet world holding the same bodies with the same settings in
// the same run (the ratio is the cost of the glue: pools, controllers, contact reports, the pose
// copy into the entities); and the simulated time a pile of icons needs until every icon sleeps
// (five piles of 16 columns of 25 icons, each icon slightly shifted and tilted).
//
// Both worlds see the same frames, simulated 3.2 times as fast: 1/30 s each, and for the frame
// cost of 300 settling icons also 1/60 s (a 60 Hz frame), with the mean and the worst frame.
// The static-triangle query is measured with icons that draw a mesh: all of them with a body
// (nothing for the query to find), with the bottom icon of 44 columns without one, and with 700
// of 1000 icons without one (the bottom seven levels of every column), whose mesh triangles the
// bare world holds as one static triangle mesh.
#include "physics/CollisionBody.h"
#include "physics/EntityPhysics.h"
#include "physics/bullet/KitWorld.h"
#include "render/EntityMeshPart.h"
#include "render/Mesh.h"
#include "render/MeshGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr double kFrame60 = 1.0 / 60.0;
constexpr float kIconSize = 0.85f;
constexpr float kIconThickness = 0.15f * 0.85f;
constexpr float kIconMass = 0.85f * 0.85f * 0.85f;
// The room of the workspace: 10 a x 10 x 10 around (0, 0, 3.1) with walls 1 thick; +z is down.
const vec3d kRoomSize(10.0f * 4.0f / 3.0f, 10.0f, 10.0f);
const vec3d kRoomCentre(0.0f, 0.0f, 3.1f);
constexpr float kWall = 1.0f;

int64_t g_ticks = 0;
int64_t frequency() { return 1000000; }
int64_t counter() { return g_ticks; }
uint32_t milliseconds() { return (uint32_t)(g_ticks / 1000); }

// The processor time of this thread: the machine is shared, and time spent waiting for a core
// is not the physics' cost. The physics runs on the calling thread alone.
double now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

struct Pose {
    vec3d position;
    btQuaternion rotation;
    bool body = true;  // false: an icon without a body, drawn where it lies
};

// The icon block as the physics query sees it: a closed box of 12 triangles around the origin.
std::unique_ptr<Mesh<Entity::MeshVertex>> iconMesh() {
    auto mesh = std::make_unique<Mesh<Entity::MeshVertex>>(Entity::MeshVertex::format, String("BenchIcon"));
    const vec3d h(kIconSize / 2, kIconSize / 2, kIconThickness / 2);
    for (int k = 0; k < 8; ++k) {
        VertexInterface& v = mesh->vertex((*mesh->vertexCountRef())++);
        *v.positionPtr() = vec3d((k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z);
        *v.normalPtr() = vec3d(0, 0, -1);
    }
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces)
        for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) mesh->index((*mesh->indexCountRef())++) = static_cast<short>(i);
    mesh->computeBounds();
    MeshTools::buildTriangleTree(*mesh);
    return mesh;
}

// The bottom `levels` icons of the first `count` columns lie flat on each other without a body.
std::vector<Pose> withoutBodies(std::vector<Pose> poses, int height, int count, int levels = 1) {
    const float floorTop = kRoomCentre.z + kRoomSize.z / 2;
    for (int column = 0; column < count && column * height < (int)poses.size(); ++column)
        for (int level = 0; level < levels && level < height; ++level) {
            Pose& p = poses[column * height + level];
            p.body = false;
            p.rotation = btQuaternion::getIdentity();
            p.position.z = floorTop - kIconThickness / 2 - level * kIconThickness;
        }
    return poses;
}

// Columns of icons above the floor, each icon a little above the one below, slightly shifted
// and tilted; columns spaced by `spacing` around the room's centre.
std::vector<Pose> layout(int count, int height, float spacing, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> shift(-0.08f, 0.08f), tilt(-0.08f, 0.08f);
    const int columns = (count + height - 1) / height;
    const int perRow = (int)std::ceil(std::sqrt((double)columns * kRoomSize.x / kRoomSize.y));
    const float floorTop = kRoomCentre.z + kRoomSize.z / 2;
    std::vector<Pose> poses;
    for (int i = 0; i < count; ++i) {
        const int column = i / height, level = i % height;
        const float x = (column % perRow - (perRow - 1) / 2.0f) * spacing;
        const float y = (column / perRow - (columns / perRow) / 2.0f) * spacing;
        const float z = floorTop - kIconThickness / 2 - 0.05f - level * (kIconThickness + 0.05f);
        btQuaternion q(btVector3(1, 0, 0), tilt(random));
        q *= btQuaternion(btVector3(0, 1, 0), tilt(random));
        q *= btQuaternion(btVector3(0, 0, 1), tilt(random) * 3.0f);
        poses.push_back({vec3d(x + shift(random), y + shift(random), z), q});
    }
    return poses;
}

struct WallBox {
    vec3d centre, size;
};

std::vector<WallBox> roomWalls() {
    const vec3d S = kRoomSize, O = kRoomCentre;
    const float t = kWall;
    return {
        {O + vec3d(0, 0, S.z / 2 + t / 2), vec3d(S.x + 2 * t, S.y + 2 * t, t)},
        {O + vec3d(0, 0, -S.z / 2 - t / 2), vec3d(S.x + 2 * t, S.y + 2 * t, t)},
        {O + vec3d(-S.x / 2 - t / 2, 0, 0), vec3d(t, S.y + 2 * t, S.z + 2 * t)},
        {O + vec3d(S.x / 2 + t / 2, 0, 0), vec3d(t, S.y + 2 * t, S.z + 2 * t)},
        {O + vec3d(0, -S.y / 2 - t / 2, 0), vec3d(S.x + 2 * t, t, S.z + 2 * t)},
        {O + vec3d(0, S.y / 2 + t / 2, 0), vec3d(S.x + 2 * t, t, S.z + 2 * t)},
    };
}

// The project's world: icons as entities with the desktop icon's settings, the room's walls.
class ProjectWorld {
public:
    ProjectWorld(const std::vector<Pose>& poses, double frameSeconds, bool meshes) : frameSeconds(frameSeconds) {
        g_ticks = 0;
        if (meshes) mesh = iconMesh();
        Entity::Physics::initWorld(FrameTimer::Clock{frequency, counter, milliseconds}, (int)poses.size());
        Entity::Physics::setGravity(vec3d(0, 0, 9.81f));
        Entity::Physics::setMaterial(0, 0.45f, 0.05f);
        for (const WallBox& w : roomWalls()) {
            auto shapes = std::make_unique<Entity::CollisionBody>();
            Entity::CollisionBody::addBox(shapes.get(), w.size.x, w.size.y, w.size.z, 0, 0, 0, 0, 0, 0);
            walls.emplace_back(Entity::Physics::createStaticBody(shapes.get()));
            walls.back()->setPosition(w.centre);
            wallShapes.push_back(std::move(shapes));
        }
        for (const Pose& p : poses) {
            auto icon = std::make_unique<Entity>(1);
            icon->bounds.min.set(-kIconSize / 2, -kIconSize / 2, -kIconThickness / 2);
            icon->bounds.max.set(kIconSize / 2, kIconSize / 2, kIconThickness / 2);
            icon->bounds.updateCentre();
            if (mesh) icon->addMesh(*mesh, 0, 0, 0, 1);
            const btMatrix3x3 basis(p.rotation);
            matrix4d m;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) m.m[r][c] = basis[c][r];
            m.m[3][0] = p.position.x;
            m.m[3][1] = p.position.y;
            m.m[3][2] = p.position.z;
            auto shapes = std::make_unique<Entity::CollisionBody>();
            if (p.body) {
                Entity::CollisionBody::addBox(shapes.get(), icon.get());
                Entity::Physics* physics = icon->createPhysics(kIconMass, 0, shapes.get());
                physics->setSleepingParameter(0.03f);
                physics->setAngularDamping(0.01f);
                physics->setTransform(m);
            } else {
                icon->world = m;
            }
            icon->update();
            icons.push_back(std::move(icon));
            iconShapes.push_back(std::move(shapes));
        }
    }
    ~ProjectWorld() {
        icons.clear();
        walls.clear();
        Entity::Physics::freeWorld();
        Entity::freeAll(false);
        MeshGroup::freeAll();
    }
    void frame() {
        g_ticks += (int64_t)(frameSeconds * 1000000);
        Entity::Physics::advance();
    }
    int awake() const {
        int n = 0;
        for (const auto& icon : icons) n += icon->physics && !icon->physics->isIdle();
        return n;
    }

private:
    double frameSeconds;
    std::unique_ptr<Mesh<Entity::MeshVertex>> mesh;
    std::vector<std::unique_ptr<Entity::CollisionBody>> wallShapes, iconShapes;
    std::vector<std::unique_ptr<Entity::Physics::StaticBody>> walls;
    std::vector<std::unique_ptr<Entity>> icons;
};

// Bullet alone: the same shapes (one box per icon, box walls; the triangles of the icons without a
// body, when they draw a mesh, in one static triangle mesh, as the project world's query finds
// them), masses, inertia, friction, damping, sleeping thresholds, world settings and sub-steps.
class BareWorld {
public:
    BareWorld(const std::vector<Pose>& poses, double frameSeconds, bool meshes)
        : frameSeconds(frameSeconds), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        PhysicsKit::configureCollision(configuration);
        PhysicsKit::configureWorld(world);
        world.setGravity(btVector3(0, 0, 9.81f));
        world.setInternalTickCallback(preStep, this, true);
        const float friction = std::sqrt(0.45f), restitution = std::sqrt(0.05f);
        for (const WallBox& w : roomWalls()) {
            auto box = std::make_unique<btBoxShape>(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, box.get());
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), PhysicsKit::toBullet(w.centre)));
            body->setFriction(friction);
            body->setRestitution(restitution);
            world.addRigidBody(body.get());
            keep(std::move(box), std::move(body));
        }
        float linear, angular;
        PhysicsKit::sleepingThresholds(0.03f, linear, angular);
        PhysicsKit::stillThresholds(0.03f, stillLinear, stillAngular);
        const vec3d inertia = PhysicsKit::boxInertiaTensor(kIconSize, kIconSize, kIconThickness, kIconMass);
        const auto mesh = meshes ? iconMesh() : nullptr;
        for (const Pose& p : poses) {
            const btTransform pose(p.rotation, PhysicsKit::toBullet(p.position));
            if (!p.body) {
                if (mesh) addTriangles(*mesh, pose);
                continue;
            }
            auto box = std::make_unique<btBoxShape>(btVector3(kIconSize, kIconSize, kIconThickness) * 0.5f);
            btRigidBody::btRigidBodyConstructionInfo info(kIconMass, nullptr, box.get(), PhysicsKit::toBullet(inertia));
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(pose);
            body->setFriction(friction);
            body->setRestitution(restitution);
            body->setDamping(0, PhysicsKit::bulletDamping(0.01f));
            body->setSleepingThresholds(linear, angular);
            world.addRigidBody(body.get());
            icons.push_back(body.get());
            keep(std::move(box), std::move(body));
        }
        if (triangles.getNumTriangles() > 0) {
            staticMesh = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, staticMesh.get());
            auto body = std::make_unique<btRigidBody>(info);
            body->setFriction(friction);
            body->setRestitution(restitution);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    ~BareWorld() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
    // The same rule the kit applies before each step: the slow motion of a body that something
    // held up in the step before is damped away.
    static void preStep(btDynamicsWorld* w, btScalar) {
        auto* self = static_cast<BareWorld*>(w->getWorldUserInfo());
        btDispatcher* dispatcher = w->getDispatcher();
        const btVector3 up(0, 0, -1);
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0 || (!m->getBody0()->isActive() && !m->getBody1()->isActive())) continue;
            const int held = PhysicsKit::heldSides(*m, up);
            if (held & 1) const_cast<btCollisionObject*>(m->getBody0())->setUserIndex(1);
            if (held & 2) const_cast<btCollisionObject*>(m->getBody1())->setUserIndex(1);
        }
        for (btRigidBody* b : self->icons) {
            if (b->isActive() && b->getUserIndex() == 1)
                PhysicsKit::applyStillDamping(*b, self->stillLinear, self->stillAngular);
            b->setUserIndex(0);
        }
    }
    void frame() {
        world.stepSimulation((float)(frameSeconds * Entity::Physics::kTimeScale), PhysicsKit::Simulator::kMaxSubSteps,
                             Entity::Physics::kShortestStep);
    }
    btContactSolverInfo& solverInfo() { return world.getSolverInfo(); }
    int awake() const {
        int n = 0;
        for (const btRigidBody* b : icons) n += b->getActivationState() != ISLAND_SLEEPING;
        return n;
    }

private:
    void addTriangles(Mesh<Entity::MeshVertex>& mesh, const btTransform& pose) {
        for (int i = 0; i + 2 < *mesh.indexCountRef(); i += 3) {
            btVector3 corners[3];
            for (int k = 0; k < 3; ++k)
                corners[k] = pose * PhysicsKit::toBullet(*mesh.vertex(mesh.index(i + k)).positionPtr());
            triangles.addTriangle(corners[0], corners[1], corners[2]);
        }
    }
    void keep(std::unique_ptr<btBoxShape> b, std::unique_ptr<btRigidBody> r) {
        boxes.push_back(std::move(b));
        bodies.push_back(std::move(r));
    }
    double frameSeconds;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> icons;
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> staticMesh;
    float stillLinear = 0, stillAngular = 0;
};

struct Phase {
    double project = 0, bare = 0;
    double projectWorst = 0, bareWorst = 0;  // the longest single frame
    int frames = 0;
    long long projectAwake = 0, bareAwake = 0;  // awake icons summed over the frames
};

// Frames until both worlds are asleep (at most 30 simulated seconds), then 60 frames at rest;
// each frame of the one world is followed by the same frame of the other. Settling counts the
// frames in which both are still awake (a tall pile's collapse differs in detail between the two
// runs, since the body order differs, so one may come to rest before the other, and one may keep
// more icons awake than the other for a while). The settling cost is therefore also compared per
// awake icon and frame, which takes out that difference and leaves the cost of the glue.
// Only the cases whose name holds this text run (all without one).
const char* g_only = nullptr;
// Solver passes per sub-step in both worlds when set (0: the kit's own), to measure that lever.
int g_iterations = 0;

void compare(const char* name, const std::vector<Pose>& poses, double frameSeconds = kFrame, bool meshes = false) {
    if (g_only && !std::strstr(name, g_only)) return;
    ProjectWorld project(poses, frameSeconds, meshes);
    BareWorld bare(poses, frameSeconds, meshes);
    if (g_iterations > 0) {
        Entity::Physics::getSimulator()->world()->dynamics.getSolverInfo().m_numIterations = g_iterations;
        bare.solverInfo().m_numIterations = g_iterations;
    }
    Phase settling, resting;
    int projectRestFrame = -1, bareRestFrame = -1;
    const double simulatedPerFrame = frameSeconds * Entity::Physics::kTimeScale;
    const int maxFrames = (int)(30.0 / simulatedPerFrame);
    int frame = 0;
    for (; frame < maxFrames && (projectRestFrame < 0 || bareRestFrame < 0); ++frame) {
        double t0 = now();
        project.frame();
        double t1 = now();
        bare.frame();
        double t2 = now();
        if (projectRestFrame < 0 && bareRestFrame < 0) {
            settling.project += t1 - t0;
            settling.bare += t2 - t1;
            settling.projectWorst = std::max(settling.projectWorst, t1 - t0);
            settling.bareWorst = std::max(settling.bareWorst, t2 - t1);
            ++settling.frames;
            settling.projectAwake += project.awake();
            settling.bareAwake += bare.awake();
        }
        if (projectRestFrame < 0 && project.awake() == 0) projectRestFrame = frame + 1;
        if (bareRestFrame < 0 && bare.awake() == 0) bareRestFrame = frame + 1;
    }
    for (int i = 0; i < 60; ++i) {
        double t0 = now();
        project.frame();
        double t1 = now();
        bare.frame();
        double t2 = now();
        resting.project += t1 - t0;
        resting.bare += t2 - t1;
        ++resting.frames;
    }
    auto perFrame = [](double seconds, int frames) { return frames ? seconds * 1000.0 / frames : 0.0; };
    auto restSeconds = [&](int f) { return f < 0 ? -1.0 : f * simulatedPerFrame; };
    const double perAwake = settling.bare > 0 && settling.projectAwake > 0
                                ? (settling.project / settling.projectAwake) / (settling.bare / settling.bareAwake)
                                : 0.0;
    std::printf("%-30s settling %7.3f ms (worst %7.3f) vs %7.3f ms (worst %7.3f)  ratio %.3f (per awake icon %.3f)"
                " | at rest %6.4f ms vs %6.4f ms | at rest after %5.2f s (bare Bullet %5.2f s), %d awake\n",
                name, perFrame(settling.project, settling.frames), settling.projectWorst * 1000.0,
                perFrame(settling.bare, settling.frames), settling.bareWorst * 1000.0,
                settling.bare > 0 ? settling.project / settling.bare : 0.0, perAwake,
                perFrame(resting.project, resting.frames), perFrame(resting.bare, resting.frames),
                restSeconds(projectRestFrame), restSeconds(bareRestFrame), project.awake());
}

}  // namespace

// Arguments: the text that picks the cases by name ("" for all), the solver passes per sub-step.
int main(int argc, char** argv) {
    if (argc > 1 && argv[1][0]) g_only = argv[1];
    if (argc > 2) g_iterations = std::atoi(argv[2]);
    std::printf("Physics step cost per frame in processor time (1/30 s frames unless 60 Hz, 3.2x simulated), project\n"
                "world vs bare Bullet; rest time in simulated seconds until every icon sleeps.\n");
    compare("100 icons (4 high)", layout(100, 4, 1.0f, 1));
    compare("300 icons (5 high)", layout(300, 5, 1.0f, 2));
    compare("300 icons, 60 Hz frames", layout(300, 5, 1.0f, 2), kFrame60);
    compare("300 with meshes, 60 Hz", layout(300, 5, 1.0f, 2), kFrame60, true);
    compare("300 with 44 body-less, 60 Hz", withoutBodies(layout(300, 5, 1.0f, 2), 5, 44), kFrame60, true);
    compare("1000 with 700 body-less, 60 Hz", withoutBodies(layout(1000, 10, 1.0f, 3), 10, 100, 7), kFrame60, true);
    compare("1000 icons (10 high)", layout(1000, 10, 1.0f, 3));
    for (unsigned seed = 4; seed < 9; ++seed) {
        char name[40];
        std::snprintf(name, sizeof name, "400-icon pile #%u", seed - 3);
        compare(name, layout(400, 25, 0.9f, seed));
    }
    return 0;
}
