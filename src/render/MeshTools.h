// The abstract base of every mesh, and the mesh tools that work on any vertex type through it:
// the Wavefront OBJ loader, the triangle tree, normal smoothing, welding, transforms, and the
// volume and centre of mass of closed triangle sets.
#pragma once

#include "base/BoundingBox.h"
#include "base/DynArray.h"
#include "base/vec3d.h"

#include <cstdint>

class FileInterface;
class StructTexture;
class VertexInterface;
class matrix4d;

class MeshTools {
public:
    // The bounding-box tree over a mesh's triangles: each inner node splits its triangles in two
    // halves along the longest axis of its box, each leaf holds one triangle. Normal smoothing
    // and welding find coincident vertices through it; picking finds the triangles a ray meets.
    // A node owns its subtrees and its triangle.
    struct BinaryTiangleTree {
        struct Triangle {
            vec3d corners[3];
            vec3d centroid;
            vec3d normal;
            short indices[3] = {0, 0, 0};

            // The centroid, and the unit normal of (c1 - c0) x (c2 - c0) (zero when degenerate).
            void set(const vec3d& c0, const vec3d& c1, const vec3d& c2, short i0, short i1, short i2);
        };

        BinaryTiangleTree* left = nullptr;
        BinaryTiangleTree* right = nullptr;
        Triangle* triangle = nullptr;
        BoundingBox box;

        BinaryTiangleTree() = default;
        BinaryTiangleTree(const BinaryTiangleTree&) = delete;
        BinaryTiangleTree& operator=(const BinaryTiangleTree&) = delete;
        ~BinaryTiangleTree() {
            delete left;
            delete right;
            delete triangle;
        }
    };
    using Triangle = BinaryTiangleTree::Triangle;

    // A closed triangle set for the buoyancy code: positions, three indices per triangle, and an
    // offset added to the centre of mass.
    struct Hull {
        DynArray<vec3d> positions{32};
        DynArray<short> indices{32};
        vec3d offset;
        int indexCount = 0;
    };

    MeshTools() = default;
    MeshTools(const MeshTools&) = delete;
    MeshTools& operator=(const MeshTools&) = delete;
    // Deletes the triangle tree when the mesh still holds it.
    virtual ~MeshTools();

    // The slots through which the tools reach a mesh. vertex and index grow the arrays to hold
    // the element; the counts are read and written through their references.
    virtual void setTexture(const StructTexture& texture) = 0;
    virtual StructTexture* texture() = 0;
    virtual void setBounds(const BoundingBox& box) = 0;
    virtual BoundingBox* bounds() = 0;
    virtual VertexInterface& vertex(int i) = 0;
    virtual int* vertexCountRef() = 0;
    virtual short& index(int i) = 0;
    virtual short* indexData() = 0;
    virtual int* indexCountRef() = 0;

    BinaryTiangleTree* getTree() const { return tree; }
    // Replaces the mesh's tree, deleting the one it held.
    void setTree(BinaryTiangleTree* root);
    // Hands the tree over to a new owner (a mesh group); the mesh then holds none.
    BinaryTiangleTree* takeTree();

    // Loads the OBJ resource (RCDATA id) into a fresh mesh: parse, tree, normals smoothed between
    // faces within about 83 degrees, identical vertices welded. A missing resource leaves the
    // mesh untouched.
    static MeshTools& loadOBJ(MeshTools& mesh, int resourceId, const matrix4d& placement);
    // Reads the whole file as OBJ text into the mesh as an unindexed triangle list with flat
    // normals (the index list is 0, 1, 2, ...). Positions are doubled, then placed by the matrix.
    // Returns 1 when the file had data, 0 otherwise.
    static int parseOBJ(FileInterface& file, MeshTools& mesh, const matrix4d& placement);
    // parseOBJ over a byte buffer.
    static int parseOBJ(const char* text, int size, MeshTools& mesh, const matrix4d& placement);

    // Builds the bounding-box tree over the mesh's triangles and gives it to the mesh; null (and
    // the mesh's tree unchanged) when there are no triangles.
    static BinaryTiangleTree* buildTriangleTree(MeshTools& mesh);
    // The tree builder's steps: a node over count triangles (which it reorders), the box of all
    // their corners, the split along the box's longest axis (ties go to x, then y) into the
    // lower-centroid half of count / 2 triangles and the rest, and the order of that split.
    static BinaryTiangleTree* buildTreeNode(Triangle* triangles, int count, int depth);
    static BoundingBox triangleBounds(const Triangle* triangles, int count);
    static int splitTriangles(Triangle* triangles, int count, const BoundingBox& box);
    static bool compareCentroids(const Triangle& a, const Triangle& b, int axis);
    // Calls visit for every leaf triangle whose box holds the point (bounds included), breadth
    // first. A tree that is a single leaf hands over its triangle without a box test.
    static void findTrianglesAt(const BinaryTiangleTree& root, const vec3d& point,
                                void (*visit)(const Triangle& triangle, void* context), void* context);

    // Gives coincident vertices the average normal of their faces that lie within acos(threshold)
    // of the first such vertex's face. Nothing without a tree.
    static MeshTools& computeNormals(MeshTools& mesh, float threshold);
    // Merges vertices equal in position, normal and texture coordinate, compacting the vertices in
    // first-seen order. Needs the identity index list of a freshly parsed mesh; nothing without a
    // tree.
    static MeshTools& weld(MeshTools& mesh);
    // Positions by m, normals by m's rotation with its rows normalised; rebuilds the bounds.
    static void transform(MeshTools& mesh, const matrix4d& m);

    // Signed volume of the hull's triangles (positive when they are wound outwards).
    static float computeVolume(Hull& hull);
    // Centre of mass of the hull plus its offset; zero with fewer than four triangles. The
    // result is shared and overwritten by the next call.
    static vec3d& computeCenterOfMass(Hull& hull);

protected:
    BinaryTiangleTree* tree = nullptr;
};
