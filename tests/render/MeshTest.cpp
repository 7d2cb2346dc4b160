/*
 * Checks how vertex payloads, the component pointers bound into them and a mesh's growing arrays
 * fit together. A VertexData has null component pointers until bind derives them from a format,
 * and a mesh does that binding for the slots it hands out. Callers write vertices and indices
 * through those slots and raise the counts themselves through vertexCountRef and indexCountRef;
 * bounds, buffer sizes and byte copies then go by these counts. The texture test also adds a
 * record to a static list, which it frees at its end.
 */
#include "MeshTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(VertexDataTest, MeshFormatBindsPositionNormalAndTexCoordInPayloadOrder) {
    VertexData<TestVertex> v;
    EXPECT_EQ(v.positionPtr(), nullptr);
    v.bind(VertexFormat::mesh);
    const unsigned char* base = reinterpret_cast<const unsigned char*>(&v.payload);
    // Three 4-byte floats each for position and normal put the normal at byte 12 and the texture
    // coordinate at 24; its two floats end the 32-byte payload.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(v.positionPtr()) - base, 0);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(v.normalPtr()) - base, 12);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(v.texCoordPtr()) - base, 24);
    EXPECT_EQ(v.colorPtr(), nullptr);
    // Reading a colour the format does not have gives 0 instead of following the null pointer.
    EXPECT_EQ(v.getColor(), 0u);

    // A diffuse layout puts the colour before the texture coordinate.
    VertexData<ParticleVertex> p;
    p.bind(ParticleVertex::format);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(p.colorPtr()) - reinterpret_cast<unsigned char*>(&p.payload), 12);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(p.texCoordPtr()) - reinterpret_cast<unsigned char*>(&p.payload), 16);
    EXPECT_EQ(p.normalPtr(), nullptr);

    // A format richer than the layout binds nothing past the payload.
    VertexData<LineVertex> line;
    line.bind(VertexFormat::mesh);
    EXPECT_NE(line.positionPtr(), nullptr);
    EXPECT_EQ(line.normalPtr(), nullptr);
    EXPECT_EQ(line.texCoordPtr(), nullptr);
}

// A memberwise copy would carry over a's pointers, so b and c would read and write a's payload.
// The address check catches that directly, and the write to b at the end catches it by its effect
// on a.
TEST(VertexDataTest, CopiesPointIntoTheirOwnPayload) {
    VertexData<TestVertex> a;
    a.bind(VertexFormat::mesh);
    a.getPosition() = vec3d(1, 2, 3);
    VertexData<TestVertex> b(a);
    VertexData<TestVertex> c;
    // c was never bound itself, so assignment has to bring over which components are bound as well
    // as their values.
    c = a;
    for (VertexData<TestVertex>* v : {&b, &c}) {
        EXPECT_EQ(reinterpret_cast<unsigned char*>(v->positionPtr()), reinterpret_cast<unsigned char*>(&v->payload));
        EXPECT_EQ(v->getPosition().y, 2.0f);
    }
    b.getPosition().x = 9.0f;
    EXPECT_EQ(a.getPosition().x, 1.0f);
}

TEST(MeshTest, FreshMeshIsEmptyAndGrowsByBlocksOfBoundVertices) {
    TestMesh mesh(VertexFormat::mesh, "Icon");
    EXPECT_EQ(*mesh.vertexCountRef(), 0);
    EXPECT_EQ(*mesh.indexCountRef(), 0);
    EXPECT_EQ(mesh.getName(), String("Icon"));
    const BoundingBox& box = *mesh.bounds();
    EXPECT_EQ(box.min.x, 0.0f);
    EXPECT_EQ(box.max.z, 0.0f);
    EXPECT_TRUE(mesh.texture()->isDefault());

    // Fill a whole block through the slots, then keep going: the arrays grow and keep the data,
    // and every vertex handed out is bound.
    for (int i = 0; i < 65; ++i) {
        // Asking for the slot at the current count is what makes the array grow. The count does
        // not move until the increment below, and v is fetched anew in each pass rather than held
        // across a growth.
        VertexInterface& v = mesh.vertex(*mesh.vertexCountRef());
        ASSERT_NE(v.positionPtr(), nullptr);
        EXPECT_EQ(v.getPosition().x, 0.0f) << "vertex " << i << " not zeroed";
        *v.positionPtr() = vec3d(static_cast<float>(i), 0, 0);
        ++*mesh.vertexCountRef();
        mesh.index(*mesh.indexCountRef()) = static_cast<short>(i);
        ++*mesh.indexCountRef();
    }
    // Vertex 7 was written before the array grew, so its value shows that growth carried old data
    // over.
    EXPECT_EQ(positionOf(mesh, 7).x, 7.0f);
    EXPECT_EQ(positionOf(mesh, 64).x, 64.0f);
    EXPECT_EQ(mesh.indexData()[64], 64);
}

TEST(MeshTest, ComputeBoundsGrowsFromTheBoxItHolds) {
    TestMesh mesh(VertexFormat::mesh, "m");
    // With a count of 0 the box stays at zero.
    mesh.computeBounds();
    EXPECT_EQ(mesh.bounds()->max.x, 0.0f);

    BoundingBox start;
    start.min = vec3d(-5, 0, 0);
    start.max = vec3d(-4, 1, 1);
    mesh.setBounds(start);
    // Writing a slot does not raise the count, so it is set to 2 afterwards; otherwise
    // computeBounds would pass over both vertices.
    mesh.vertex(0).getPosition() = vec3d(2, 3, -1);
    mesh.vertex(1).getPosition() = vec3d(1, -2, 4);
    *mesh.vertexCountRef() = 2;
    mesh.computeBounds();
    const BoundingBox& box = *mesh.bounds();
    // No vertex has an x below 1, so -5 can come only from the starting box. A caller who wants a
    // tight box must reset it first. The centre is renewed too: (-5 + 2) / 2 = -1.5.
    EXPECT_EQ(box.min.x, -5.0f);
    EXPECT_EQ(box.min.y, -2.0f);
    EXPECT_EQ(box.min.z, -1.0f);
    EXPECT_EQ(box.max.x, 2.0f);
    EXPECT_EQ(box.max.y, 3.0f);
    EXPECT_EQ(box.max.z, 4.0f);
    EXPECT_EQ(box.centre.x, -1.5f);
}

TEST(MeshTest, ClearEmptiesTheMeshForARebuild) {
    StructTexture::StoredTexture* record = StructTexture::StoredTexture::append();
    record->setName("Wall.bmp");
    record->fromFile = 1;
    StructTexture wall;
    wall.load("Wall.bmp");
    TestMesh mesh(VertexFormat::mesh, "Room");
    mesh.setTexture(wall);
    EXPECT_EQ(mesh.texture()->getStored(), record);
    // One use is held by wall and one by the mesh's own texture; clear gives back the mesh's,
    // leaving 1.
    EXPECT_EQ(record->users.getCount(), 2);
    mesh.addBox(vec3d(), vec3d(0, 0, 1), vec3d(0, -1, 0), vec2d(2, 1), 0.0f, 3, 1, 1);
    mesh.clear();
    EXPECT_TRUE(mesh.texture()->isDefault());
    EXPECT_EQ(record->users.getCount(), 1);
    EXPECT_EQ(*mesh.vertexCountRef(), 0);
    EXPECT_EQ(*mesh.indexCountRef(), 0);
    EXPECT_EQ(mesh.getName(), String("Room"));
    mesh.addBox(vec3d(), vec3d(0, 0, 1), vec3d(0, -1, 0), vec2d(2, 1), 0.0f, 3, 1, 1);
    // Had clear kept the old count, the second face would have brought it to 8.
    EXPECT_EQ(*mesh.vertexCountRef(), 4);
    EXPECT_EQ(positionOf(mesh, 3).x, 1.0f);
    // The last use is given up before the records are freed, and freeing them keeps Wall.bmp out
    // of later tests.
    wall.release();
    StructTexture::StoredTexture::freeAll();
}

// The buffer stride is the vertex layout's size: a 32-byte mesh of 4 vertices needs 128 bytes, a
// 20-byte billboard mesh 80, and the bytes are the payloads one after the other.
TEST(MeshTest, VertexBufferBytesFollowTheLayoutSize) {
    TestMesh mesh(VertexFormat::mesh, "m");
    mesh.addBox(vec3d(), vec3d(0, 0, 1), vec3d(0, -1, 0), vec2d(2, 1), 0.0f, 3, 1, 1);
    EXPECT_EQ(mesh.vertexBufferSize(), 128);
    // Two triangles take 6 indices of 2 bytes each.
    EXPECT_EQ(mesh.indexBufferSize(), 12);
    std::vector<float> bytes(32);
    mesh.copyVertices(bytes.data());
    EXPECT_EQ(bytes[8 + 0], 1.0f);    // vertex 1 position x
    EXPECT_EQ(bytes[8 + 5], 1.0f);    // its normal z
    EXPECT_EQ(bytes[8 + 6], 1.0f);    // its texture u

    Mesh<BillboardVertex> quad(BillboardVertex::format, "Billboard");
    for (int i = 0; i < 4; ++i) {
        quad.vertex(i).getPosition() = vec3d(static_cast<float>(i), 0, 0);
        quad.vertex(i).getTexCoord() = vec2d(0.5f, static_cast<float>(i));
    }
    *quad.vertexCountRef() = 4;
    EXPECT_EQ(quad.vertexBufferSize(), 80);
    // Five floats per vertex: vertex 3 starts at float 15, so its v is at 15 + 4 = 19.
    std::vector<float> packed(20);
    quad.copyVertices(packed.data());
    EXPECT_EQ(packed[5], 1.0f);   // vertex 1 position x at byte 20
    EXPECT_EQ(packed[19], 3.0f);  // vertex 3 texture v

    // No device in this build: no buffers, no crash.
    EXPECT_EQ(mesh.createVertexBuffer(0, 1), nullptr);
    EXPECT_EQ(mesh.createIndexBuffer(0, 1), nullptr);
}
