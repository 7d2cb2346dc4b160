// Scene: the pick ray and the physics box query over the mesh groups' octrees.
#include "render/Scene.h"

#include "render/MeshGroup.h"

#include <algorithm>
#include <cfloat>

namespace {

// Casts a segment against the mesh parts and gathers the triangles of bodiless parts near a box,
// walking each group's octree and then a part's triangle tree. For a ray, rayCast fills the shared
// record, walkOctree queues parts, testCandidates sorts them, and intersectPart lowers the best t,
// which prunes the rest of the walk. For a box, collectFromOctree filters the parts and
// collectFromPart carries the box into part space, while the sink gets world corners. Both paths
// write the same record, so a sink that started a query would disturb the running one.
constexpr int kCandidates = 16;

struct Candidate {
    float t;
    Entity::MeshPart* part;
};

// Working state of the running query. It outlives the call so that lastTriangle and
// lastPartSpaceHit can read it; start, end and resultPart point at the caller's variables and are
// set anew by each rayCast.
struct RayQuery {
    vec3d* start = nullptr;
    vec3d* end = nullptr;
    vec3d direction;
    vec3d partOrigin;
    vec3d partDirection;
    vec3d partHit;
    const MeshTools::Triangle* triangle = nullptr;
    const MeshTools::Triangle* candidateTriangle = nullptr;
    float best = 1.0f;
    Entity::MeshPart** resultPart = nullptr;
    Candidate candidates[kCandidates];
    int count = 0;
    matrix4d matrix;
    matrix4d inverse;
    // The matrix of the part whose triangle is the best hit so far.
    matrix4d hitMatrix;
    // Box queries.
    const BoundingBox* worldBox = nullptr;
    BoundingBox partBox;
    Scene::TriangleSink sink = nullptr;
    void* context = nullptr;
};

RayQuery& query() {
    static RayQuery record;
    return record;
}

// The direction by the rotation and scale of m (no translation).
vec3d turn(const vec3d& d, const matrix4d& m) {
    return vec3d(d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0],
                 d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1],
                 d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]);
}

// The inverse of m, false for a singular matrix (whose part is then left out rather than tested
// with the inverse of another part).
bool invert(matrix4d& inverse, const matrix4d& m) {
    // The test below relies on this fill staying in place when there is no inverse. Without it the
    // values of the previous part would remain and pass as a result.
    inverse.set(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    inverse.setInverse(m);
    return inverse.m[3][3] != 0.0f;
}

float component(const vec3d& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Loops along right and recurses only into left. A missed box ends the whole loop, not just this
// node, so a node's box must bound everything reachable through both links. The box's own t is not
// compared with the best hit; only triangles are.
void intersectTree(const MeshTools::BinaryTiangleTree* node) {
    RayQuery& q = query();
    float t;
    for (; node; node = node->right) {
        if (!Scene::intersectRayBox(q.partDirection, q.partOrigin, node->box, t)) return;
        if (node->triangle && Scene::intersectTriangle(q.partDirection, q.partOrigin, *node->triangle, q.best, t)) {
            q.best = t;
            q.candidateTriangle = node->triangle;
        }
        if (node->left) intersectTree(node->left);
    }
}

// Tests one part in its own space and, on a nearer hit, moves *end and records the triangle. The
// direction is transformed without being normalised, so t means the same in both spaces: under a
// scale of 2, a world direction of length 10 becomes 5 and a hit 4 units away becomes 2, and t is
// 0.4 either way.
bool intersectPart(const matrix4d& m, const MeshTools::BinaryTiangleTree* tree) {
    RayQuery& q = query();
    if (!tree || !invert(q.inverse, m)) return false;
    q.matrix = m;
    q.partOrigin = q.start->transform(q.inverse);
    q.partDirection = turn(q.direction, q.inverse);
    const float before = q.best;
    q.candidateTriangle = nullptr;
    intersectTree(tree);
    if (!(q.best < before) || !q.candidateTriangle) return false;
    *q.end = *q.start + q.direction * q.best;
    q.triangle = q.candidateTriangle;
    // q.matrix is overwritten by the next part tested, even one that is missed, so the matrix of
    // the hit is kept apart for the normal in rayCast.
    q.hitMatrix = m;
    q.partHit = q.partOrigin + q.partDirection * q.best;
    return true;
}

void testCandidates() {
    RayQuery& q = query();
    // Sorting lets the loop stop at the first candidate that is too far. The stable order keeps
    // parts with equal t as they were queued, and since a later hit must be strictly nearer, the
    // earlier part wins a tie.
    std::stable_sort(q.candidates, q.candidates + q.count,
                     [](const Candidate& a, const Candidate& b) { return a.t < b.t; });
    for (int i = 0; i < q.count; ++i) {
        const Candidate& c = q.candidates[i];
        // With a best hit at 0.3, a part whose box is met at 0.35 is not tested, and neither are
        // those sorted after it.
        if (!(c.t < q.best)) break;
        if (intersectPart(*c.part->drawMatrix, c.part->group->tree)) *q.resultPart = c.part;
    }
    // Empties the batch for the next parts; q.best carries over, so later batches have to beat
    // this one.
    q.count = 0;
}

void addCandidate(Entity::MeshPart* part) {
    RayQuery& q = query();
    float t = 0.0f;
    if (part->entity->box.intersectRay(t, q.direction, *q.start) == OrientedBox::kMiss) return;
    if (!(t < q.best) || t < 0.0f) return;
    q.candidates[q.count++] = Candidate{t, part};
    // Testing as soon as the array is full keeps the next write within indices 0 to 15, and a hit
    // found now already culls the rest of the walk.
    if (q.count == kCandidates) testCandidates();
}

void walkOctree(const MeshGroup::PartTree::Node* node) {
    RayQuery& q = query();
    float t;
    // A node that fails takes its whole subtree with it. Negative t means a box behind the start,
    // and as best begins at 1, boxes met only at or beyond the end point are dropped too.
    if (!Scene::intersectRayBox(q.direction, *q.start, node->box, t) || !(t < q.best) || t < 0.0f) return;
    for (List<Entity::MeshPart*>::Node* n = node->elements.first(); n; n = n->next) addCandidate(n->element);
    for (const MeshGroup::PartTree::Node* child : node->children)
        if (child) walkOctree(child);
}

void collectFromTree(const MeshTools::BinaryTiangleTree* node) {
    RayQuery& q = query();
    for (; node; node = node->right) {
        // As in intersectTree, a miss also drops the nodes further along right.
        if (!node->box.intersects(q.partBox)) return;
        // Only the node's box has been tested, not the triangle itself, so the sink can receive
        // triangles that do not touch the query box.
        if (node->triangle) {
            const vec3d* c = node->triangle->corners;
            q.sink(c[0].transform(q.matrix), c[1].transform(q.matrix), c[2].transform(q.matrix), q.context);
        }
        if (node->left) collectFromTree(node->left);
    }
}

// The world bounds of a part's mesh: the corners of its group's box through the part's matrix.
BoundingBox partWorldBounds(const Entity::MeshPart& part) {
    const OrientedBox& b = part.group->box;
    BoundingBox bounds;
    for (int k = 0; k < 8; ++k) {
        vec3d corner = b.centre;
        // Bit i of k picks the side along axis i: k = 5 (binary 101) adds axes 0 and 2 and
        // subtracts axis 1.
        for (int i = 0; i < 3; ++i) corner += b.axis[i] * (((k >> i) & 1) ? b.halfSize[i] : -b.halfSize[i]);
        const vec3d p = corner.transform(*part.drawMatrix);
        // The first corner seeds both extremes, so the box does not depend on its initial values.
        if (k == 0) {
            bounds.min = p;
            bounds.max = p;
        } else {
            bounds.min.minimize(p);
            bounds.max.maximize(p);
        }
    }
    bounds.updateCentre();
    return bounds;
}

// The parts the box query uses: those of entities without a body, with a triangle tree.
bool isStatic(const Entity::MeshPart& part) { return !part.entity->getPhysics() && part.group->tree; }

// The triangles of one part near the query's world box, given the inverse of its matrix.
void collectFromPart(const Entity::MeshPart& part, const matrix4d& inverse) {
    RayQuery& q = query();
    // collectFromTree uses this matrix to bring the corners back to world space; it must belong to
    // the same part as the inverse.
    q.matrix = *part.drawMatrix;
    // The part-space box around all eight corners of the world box: under a rotation the two
    // extreme corners alone would not bound it.
    const BoundingBox& w = *q.worldBox;
    for (int k = 0; k < 8; ++k) {
        // The bits of k choose min or max per axis: k = 6 gives min.x, max.y, max.z.
        vec3d corner((k & 1) ? w.max.x : w.min.x, (k & 2) ? w.max.y : w.min.y, (k & 4) ? w.max.z : w.min.z);
        vec3d p = corner.transform(inverse);
        if (k == 0) {
            q.partBox.min = p;
            q.partBox.max = p;
        } else {
            q.partBox.min.minimize(p);
            q.partBox.max.maximize(p);
        }
    }
    q.partBox.updateCentre();
    collectFromTree(part.group->tree);
}

void collectFromOctree(const MeshGroup::PartTree::Node* node) {
    RayQuery& q = query();
    if (!node->box.intersects(*q.worldBox)) return;
    for (List<Entity::MeshPart*>::Node* n = node->elements.first(); n; n = n->next) {
        Entity::MeshPart* part = n->element;
        if (!isStatic(*part)) continue;
        // Far cheaper than the inverse and the tree walk for the parts the box misses.
        if (!partWorldBounds(*part).intersects(*q.worldBox)) continue;
        if (!invert(q.inverse, *part->drawMatrix)) continue;
        collectFromPart(*part, q.inverse);
    }
    for (const MeshGroup::PartTree::Node* child : node->children)
        if (child) collectFromOctree(child);
}

// Visits a node's parts before its children, like collectFromOctree, but without a box test, so
// every static part with an invertible matrix is listed. Bounds and inverse are computed once here
// and reused by later queries on the record.
void gatherStaticParts(const MeshGroup::PartTree::Node* node, std::vector<Scene::StaticPart>& out) {
    for (List<Entity::MeshPart*>::Node* n = node->elements.first(); n; n = n->next) {
        const Entity::MeshPart* part = n->element;
        if (!isStatic(*part)) continue;
        Scene::StaticPart record;
        if (!invert(record.inverse, *part->drawMatrix)) continue;
        record.part = part;
        record.bounds = partWorldBounds(*part);
        out.push_back(record);
    }
    for (const MeshGroup::PartTree::Node* child : node->children)
        if (child) gatherStaticParts(child, out);
}

}  // namespace

Scene::TerrainRay& Scene::terrainRay() {
    static TerrainRay ray = nullptr;
    return ray;
}

bool Scene::intersectRayBox(const vec3d& direction, const vec3d& origin, const BoundingBox& box, float& t) {
    static const int order[3] = {2, 0, 1};
    for (int axis : order) {
        const float o = component(origin, axis), d = component(direction, axis);
        float face;
        // Only the face on the origin's side can be the entry. An axis on which the origin lies
        // between the faces, or along which the ray does not move, is passed over, which also
        // avoids dividing by zero.
        if (o < component(box.min, axis) && d != 0.0f)
            face = component(box.min, axis);
        else if (o > component(box.max, axis) && d != 0.0f)
            face = component(box.max, axis);
        else
            continue;
        // Origin 0, direction 10 and a near face at 2 give t = 0.2.
        const float candidate = (face - o) / d;
        const vec3d p = origin + direction * candidate;
        bool within = true;
        for (int other = 0; other < 3; ++other) {
            // The tested axis is left out because p lies on that face by construction, and
            // rounding could put it just outside.
            if (other == axis) continue;
            const float c = component(p, other);
            if (c < component(box.min, other) || c > component(box.max, other)) within = false;
        }
        if (within) {
            t = candidate;
            return true;
        }
    }
    // No facing plane was crossed within the box, so only an origin inside still counts; t is set
    // to 0 on a miss as well.
    t = 0.0f;
    return origin.x >= box.min.x && origin.x <= box.max.x && origin.y >= box.min.y && origin.y <= box.max.y &&
           origin.z >= box.min.z && origin.z <= box.max.z;
}

bool Scene::intersectTriangle(const vec3d& d, const vec3d& o, const MeshTools::Triangle& triangle, float best,
                              float& t) {
    const vec3d& c0 = triangle.corners[0];
    const vec3d e1 = triangle.corners[1] - c0;
    const vec3d e2 = triangle.corners[2] - c0;
    const vec3d p = d.cross(e2);
    const float det = e1.dot(p);
    // Back faces give a negative det. Nothing is normalised, so det grows with the ray's length
    // and the triangle's size, and the limit also drops very small triangles.
    if (det < 0.001f) return false;
    const vec3d s = o - c0;
    // u and v stay scaled by det, which puts off the division until the point is known to be
    // inside. For corners (0,0,0), (1,0,0), (0,1,0), origin (0.25,0.25,5) and direction (0,0,-10),
    // det is 10, u and v are 2.5 and hit is 5 / 10 = 0.5.
    const float u = s.dot(p);
    if (u < 0.0f || u > det) return false;
    const vec3d q = s.cross(e1);
    const float v = d.dot(q);
    if (v < 0.0f || u + v > det) return false;
    const float hit = e2.dot(q) / det;
    // The negated comparisons reject a NaN too, and t is written only on a hit.
    if (!(hit > 0.0f) || !(hit < best)) return false;
    t = hit;
    return true;
}

int Scene::rayCast(vec3d* start, vec3d* end, float* distance, Entity::MeshPart** resultPart) {
    RayQuery& q = query();
    q.start = start;
    q.end = end;
    // Taken before any hit moves *end, so t keeps referring to the full segment. If start equals
    // end the direction is zero, det is 0 for each triangle and nothing is hit.
    q.direction = *end - *start;
    q.best = 1.0f;
    q.count = 0;
    q.resultPart = resultPart;
    q.triangle = nullptr;
    // The caller's value is put aside so that a non-null *resultPart can signal a hit below; a
    // miss restores it.
    Entity::MeshPart* before = *resultPart;
    *resultPart = nullptr;
    if (MeshGroup::instances().getCount() == 0) {
        *resultPart = before;
        return 0;
    }
    for (List<MeshGroup*>::Node* n = MeshGroup::instances().first(); n; n = n->next) {
        if (n->element->octree) walkOctree(n->element->octree);
        // Tests the remaining partial batch before the next group, whose walk then profits from
        // any nearer hit.
        if (q.count) testCandidates();
    }
    if (!*resultPart) {
        *resultPart = before;
        return 0;
    }
    if (distance) *distance = (*start - *end).length();
    // The hit triangle's normal in world space (the box tests of the search overwrote it).
    vec3d normal = turn(q.triangle->normal, q.hitMatrix);
    normal.normalize();
    OrientedBox::rayHitNormal() = normal;
    return 1;
}

PickResult Scene::pick(vec3d* start, vec3d* end, float* distance, int32_t terrainOption, int32_t value,
                       int32_t event) {
    PickResult result;
    // Without a mesh hit this stays at the maximum, so a terrain hit at any smaller distance wins.
    float best = FLT_MAX;
    float local = 0.0f;
    if (!distance) distance = &local;
    Entity::MeshPart* part = nullptr;
    if (rayCast(start, end, distance, &part) && *distance < FLT_MAX) {
        result.kind = PickResult::kMeshPart;
        result.part = part;
        best = *distance;
    }
    float terrainDistance = 0.0f;
    // A mesh hit has already moved *end, so the terrain is then tested only along the shortened
    // segment.
    if (terrainRay() && terrainRay()(*start, *end, terrainDistance, terrainOption) && best > terrainDistance) {
        result.kind = PickResult::kTerrain;
        result.part = nullptr;
        *distance = terrainDistance;
    }
    if (result.part && result.part->mouseCallback) {
        // The record lives on the stack and points at the caller's vectors, so a callback must not
        // keep its address.
        PickInfo info{start, end, value, event};
        result.part->mouseCallback(result.part, &info);
    }
    return result;
}

void Scene::collectTriangles(const BoundingBox& queryBox, TriangleSink sink, void* context) {
    RayQuery& q = query();
    q.worldBox = &queryBox;
    q.sink = sink;
    q.context = context;
    for (List<MeshGroup*>::Node* n = MeshGroup::instances().first(); n; n = n->next)
        if (n->element->octree) collectFromOctree(n->element->octree);
    // The box belongs to the caller, so the pointer is not kept beyond the call.
    q.worldBox = nullptr;
}

void Scene::staticParts(std::vector<StaticPart>& parts) {
    parts.clear();
    for (List<MeshGroup*>::Node* n = MeshGroup::instances().first(); n; n = n->next)
        if (n->element->octree) gatherStaticParts(n->element->octree, parts);
}

void Scene::collectTriangles(const StaticPart& part, const BoundingBox& queryBox, TriangleSink sink, void* context) {
    if (!part.bounds.intersects(queryBox)) return;
    RayQuery& q = query();
    q.worldBox = &queryBox;
    q.sink = sink;
    q.context = context;
    // The stored inverse takes the box into part space, but the way back uses the part's current
    // matrix, so the two disagree once the part has moved.
    collectFromPart(*part.part, part.inverse);
    q.worldBox = nullptr;
}

// Refers into the shared record, so the value changes with the next hit; copy it to keep it.
const vec3d& Scene::lastPartSpaceHit() { return query().partHit; }

const MeshTools::Triangle* Scene::lastTriangle() { return query().triangle; }
