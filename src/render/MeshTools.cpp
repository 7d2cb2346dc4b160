// The triangle tree and the tools that look vertices up through it: normal smoothing and welding.
#include "render/MeshTools.h"

#include "render/VertexInterface.h"

#include <algorithm>
#include <vector>

namespace {

// Vertex numbers are stored as 16-bit values; they count up to 65535.
int vertexNumber(short stored) {
    // Going through unsigned short undoes the sign: vertex 40000 is stored as -25536 and comes
    // back as 40000.
    return static_cast<unsigned short>(stored);
}

// Exact comparison without tolerance: corners that differ in the last bit count as separate
// points. It also serves to compare normals.
bool samePosition(const vec3d& a, const vec3d& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The borders belong to the box. They must, because the points looked up are triangle corners,
// which lie on the faces of their boxes, and a flat triangle along an axis plane has a box of zero
// thickness.
bool contains(const BoundingBox& box, const vec3d& p) {
    return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y &&
           p.z >= box.min.z && p.z <= box.max.z;
}

}  // namespace

MeshTools::~MeshTools() {
    delete tree;
}

// The mesh owns its tree, so a replaced one is deleted; passing the current root again must not
// free it.
void MeshTools::setTree(BinaryTiangleTree* root) {
    if (root != tree) delete tree;
    tree = root;
}

// Ownership passes to the caller; the destructor then finds null and deletes nothing.
MeshTools::BinaryTiangleTree* MeshTools::takeTree() {
    BinaryTiangleTree* root = tree;
    tree = nullptr;
    return root;
}

// The corner order decides which way the normal points: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1),
// and swapping the last two gives (0,0,-1). The centroid is kept because the tree build sorts by
// it.
void MeshTools::Triangle::set(const vec3d& c0, const vec3d& c1, const vec3d& c2, short i0, short i1,
                              short i2) {
    corners[0] = c0;
    corners[1] = c1;
    corners[2] = c2;
    centroid = (c0 + c1 + c2) * 0.33333334f;
    normal = (c1 - c0).cross(c2 - c0);
    normal.normalize();
    indices[0] = i0;
    indices[1] = i1;
    indices[2] = i2;
}

// Works on copies of the corner positions, so the tree doesn't follow later changes to the
// vertices. Indices beyond the last full triple are ignored. The mesh keeps ownership of the
// returned root; with no triangles the result is null and a tree set earlier stays.
MeshTools::BinaryTiangleTree* MeshTools::buildTriangleTree(MeshTools& mesh) {
    const int count = *mesh.indexCountRef() / 3;
    if (count <= 0) return nullptr;
    std::vector<Triangle> triangles(count);
    for (int t = 0; t < count; ++t) {
        const short i0 = mesh.index(3 * t), i1 = mesh.index(3 * t + 1), i2 = mesh.index(3 * t + 2);
        const vec3d c0 = mesh.vertex(vertexNumber(i0)).getPosition();
        const vec3d c1 = mesh.vertex(vertexNumber(i1)).getPosition();
        const vec3d c2 = mesh.vertex(vertexNumber(i2)).getPosition();
        triangles[t].set(c0, c1, c2, i0, i1, i2);
    }
    BinaryTiangleTree* root = buildTreeNode(triangles.data(), count, 0);
    mesh.setTree(root);
    return root;
}

// Needs count >= 1. A leaf holds its own copy of one triangle; an inner node has two children and
// no triangle, which is how the searches tell them apart. The split reorders the array in place,
// so each child simply takes a contiguous part: 5 triangles become 2 and 3.
MeshTools::BinaryTiangleTree* MeshTools::buildTreeNode(Triangle* triangles, int count, int depth) {
    BinaryTiangleTree* node = new BinaryTiangleTree;
    node->box = triangleBounds(triangles, count);
    if (count == 1) {
        node->triangle = new Triangle(triangles[0]);
        return node;
    }
    const int half = splitTriangles(triangles, count, node->box);
    node->left = buildTreeNode(triangles, half, depth + 1);
    node->right = buildTreeNode(triangles + half, count - half, depth + 1);
    return node;
}

// The box starts as a single real corner, so it grows from the geometry and not from whatever a
// new box holds.
BoundingBox MeshTools::triangleBounds(const Triangle* triangles, int count) {
    BoundingBox box;
    box.set(triangles[0].corners[0]);
    for (int t = 0; t < count; ++t) {
        for (const vec3d& corner : triangles[t].corners) {
            box.min.minimize(corner);
            box.max.maximize(corner);
        }
    }
    box.updateCentre();
    return box;
}

// Sorts along the longest side of the box and cuts at the middle by count, not by position. Both
// halves therefore get at least one triangle even when all centroids coincide, and the recursion
// ends. On equal sides the earlier axis wins: extents 2, 5, 5 sort along y.
int MeshTools::splitTriangles(Triangle* triangles, int count, const BoundingBox& box) {
    const float dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
    int axis = 0;
    if (dy > dx) axis = 1;
    if (dz > std::max(dx, dy)) axis = 2;
    std::sort(triangles, triangles + count,
              [axis](const Triangle& a, const Triangle& b) { return compareCentroids(a, b, axis); });
    return count / 2;
}

// Reads x, y and z as an array, so vec3d must keep them as consecutive floats in that order.
bool MeshTools::compareCentroids(const Triangle& a, const Triangle& b, int axis) {
    const float* ca = &a.centroid.x;
    const float* cb = &b.centroid.x;
    return ca[axis] < cb[axis];
}

// Walks the tree level by level with two lists that swap roles, one being read while the other
// collects the next level. The box test only narrows the search: a visited triangle may merely
// have the point inside its box, and a root that is itself a leaf is reported untested. Visitors
// must therefore compare the corners themselves.
void MeshTools::findTrianglesAt(const BinaryTiangleTree& root, const vec3d& point,
                                void (*visit)(const Triangle& triangle, void* context), void* context) {
    if (root.triangle) {
        visit(*root.triangle, context);
        return;
    }
    DynArray<const BinaryTiangleTree*> frontiers[2] = {DynArray<const BinaryTiangleTree*>(64),
                                                       DynArray<const BinaryTiangleTree*>(64)};
    int counts[2] = {1, 0};
    frontiers[0][0] = &root;
    int current = 0;
    while (counts[current] > 0) {
        const int next = 1 - current;
        counts[next] = 0;
        for (int n = 0; n < counts[current]; ++n) {
            const BinaryTiangleTree* node = frontiers[current][n];
            for (const BinaryTiangleTree* child : {node->left, node->right}) {
                if (!child || !contains(child->box, point)) continue;
                if (child->triangle) {
                    visit(*child->triangle, context);
                } else {
                    frontiers[next][counts[next]++] = child;
                }
            }
        }
        current = next;
    }
}

namespace {

struct SmoothGroup {
    MeshTools* mesh;
    std::vector<char>* flags;
    vec3d point;
    vec3d seedNormal;
    float threshold;
    vec3d sum;
    std::vector<int> members;
};

// Takes a corner at the point when its face normal is close enough to the seed's. For unit normals
// the threshold is a cosine: 0.5 accepts faces up to 60 degrees apart, so the edge of a cube (dot
// 0) stays sharp. A vertex shared by several faces is listed once per face, and each face adds its
// normal to the sum.
void collectSmoothed(const MeshTools::Triangle& triangle, void* context) {
    SmoothGroup& g = *static_cast<SmoothGroup*>(context);
    for (int c = 0; c < 3; ++c) {
        const int v = vertexNumber(triangle.indices[c]);
        if (v >= static_cast<int>(g.flags->size()) || (*g.flags)[v]) continue;
        if (!samePosition(triangle.corners[c], g.point)) continue;
        if (g.seedNormal.dot(triangle.normal) < g.threshold) continue;
        g.members.push_back(v);
        g.sum += triangle.normal;
    }
}

struct WeldGroup {
    MeshTools* mesh;
    std::vector<char>* flags;
    vec3d point;
    const vec3d* normal;     // null when the vertices have no normal
    const vec2d* texCoord;   // null when they have no texture coordinate
    std::vector<int> members;
};

// Position, normal and texture coordinate must all match exactly, so vertices along a texture seam
// or a hard edge remain separate.
void collectWelded(const MeshTools::Triangle& triangle, void* context) {
    WeldGroup& g = *static_cast<WeldGroup*>(context);
    for (int c = 0; c < 3; ++c) {
        const int v = vertexNumber(triangle.indices[c]);
        if (v >= static_cast<int>(g.flags->size()) || (*g.flags)[v]) continue;
        if (!samePosition(triangle.corners[c], g.point)) continue;
        VertexInterface& other = g.mesh->vertex(v);
        if (g.normal && !samePosition(*g.normal, other.getNormal())) continue;
        if (g.texCoord && (g.texCoord->x != other.getTexCoord().x || g.texCoord->y != other.getTexCoord().y))
            continue;
        g.members.push_back(v);
    }
}

}  // namespace

// Needs the tree from buildTriangleTree(); without it the mesh is returned unchanged. Each vertex
// joins at most one group, so a later seed can't overwrite a smoothed normal, and the grouping
// depends on vertex order.
MeshTools& MeshTools::computeNormals(MeshTools& mesh, float threshold) {
    if (!mesh.tree) return mesh;
    const int count = *mesh.vertexCountRef();
    std::vector<char> flags(count > 0 ? count : 0, 0);
    for (int i = 0; i < count; ++i) {
        if (flags[i]) continue;
        VertexInterface& seed = mesh.vertex(i);
        SmoothGroup group{&mesh, &flags, seed.getPosition(), seed.getNormal(), threshold, vec3d(), {}};
        findTrianglesAt(*mesh.tree, group.point, collectSmoothed, &group);
        if (group.members.empty()) continue;
        group.sum.normalize();
        for (int v : group.members) {
            flags[v] = 1;
            if (vec3d* normal = mesh.vertex(v).normalPtr()) *normal = group.sum;
        }
    }
    return mesh;
}

// Compacts the vertices in place, one slot per group of equal ones. Slot out never passes i, so
// writing it can't destroy a vertex still waiting to be a seed. Like computeNormals(), it does
// nothing without a tree.
MeshTools& MeshTools::weld(MeshTools& mesh) {
    if (!mesh.tree) return mesh;
    const int count = *mesh.vertexCountRef();
    std::vector<char> flags(count > 0 ? count : 0, 0);
    int out = 0;
    for (int i = 0; i < count; ++i) {
        if (flags[i]) continue;
        // Copies: writing vertex out below may replace the seed itself.
        VertexInterface& seed = mesh.vertex(i);
        const vec3d position = seed.getPosition();
        const vec3d normal = seed.getNormal();
        const vec2d texCoord = seed.getTexCoord();
        WeldGroup group{&mesh, &flags, position, seed.normalPtr() ? &normal : nullptr,
                        seed.texCoordPtr() ? &texCoord : nullptr, {}};
        findTrianglesAt(*mesh.tree, position, collectWelded, &group);
        // A vertex that matches no triangle corner gets no slot and is dropped from the mesh.
        if (group.members.empty()) continue;
        for (int v : group.members) {
            flags[v] = 1;
            mesh.index(v) = static_cast<short>(out);
        }
        VertexInterface& target = mesh.vertex(out);
        if (vec3d* p = target.positionPtr()) *p = position;
        if (vec3d* n = target.normalPtr()) *n = normal;
        if (vec2d* t = target.texCoordPtr()) *t = texCoord;
        ++out;
    }
    *mesh.vertexCountRef() = out;
    return mesh;
}
