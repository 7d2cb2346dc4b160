// The meshes as the program loads them: from its RCDATA resources, through MeshTools::loadOBJ.
#include "../MeshTestSupport.h"
#include "base/Resource.h"
#include "ResourceIds.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Loads the executable once for the suite and points Resource at it for each test, so that loadOBJ
// finds the meshes by resource id. The handle is shared through a static member and must outlive
// every use by Resource.
class MeshProgramResourceTest : public ::testing::Test {
protected:
    // A data file mapping gives access to resources without running the program's code. A failure
    // is not reported here but by SetUp.
    static void SetUpTestSuite() { module = LoadLibraryExA(VELDANA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE); }
    static void TearDownTestSuite() {
        if (module) FreeLibrary(module);
        module = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(module, nullptr) << "cannot load " << VELDANA_EXE;
        Resource::setModule(module);
    }
    // Resource lets go of the module before the suite frees it.
    void TearDown() override { Resource::setModule(nullptr); }

    static HMODULE module;
};
HMODULE MeshProgramResourceTest::module = nullptr;

}  // namespace

TEST_F(MeshProgramResourceTest, IconBlockAndWastebasketMeshesLoad) {
    matrix4d icon(vec3d(0, 0, 0.9f), vec3d(0, -1, 0), vec3d(-1, 0, 0), vec3d());
    icon.scale(0.002f);
    matrix4d basket(vec3d(1, 0, 0), vec3d(0, 0, 1), vec3d(0, -1, 0), vec3d());
    basket.scale(-0.0047f);
    for (int id : {IDR_MESH_ICON_BLOCK, IDR_MESH_METAL_BASKET, IDR_MESH_BASKET_TRASH,
                   IDR_MESH_GLASS_NORMAL_VESSEL, IDR_MESH_GLASS_MODERN_VESSEL,
                   IDR_MESH_GLASS_MODERN_TRASH, IDR_MESH_GLASS_NORMAL_FRAME}) {
        TestMesh mesh(VertexFormat::mesh, "m");
        MeshTools::loadOBJ(mesh, id, id == IDR_MESH_ICON_BLOCK ? icon : basket);
        EXPECT_GT(*mesh.vertexCountRef(), 0) << id;
        // Without shared corners every index would have its own vertex and the counts would be
        // equal.
        EXPECT_GT(*mesh.indexCountRef(), *mesh.vertexCountRef()) << id << " was not welded";
        EXPECT_NE(mesh.getTree(), nullptr) << id;
        const BoundingBox& box = *mesh.bounds();
        // The load matrix brings each mesh to roughly one unit of width; a wrong scale falls
        // outside 0.5 to 1.1.
        EXPECT_GT(box.max.x - box.min.x, 0.5f) << id;
        EXPECT_LT(box.max.x - box.min.x, 1.1f) << id;
    }

    // A resource the program does not have leaves the mesh as it was.
    TestMesh missing(VertexFormat::mesh, "m");
    MeshTools::loadOBJ(missing, 9999, icon);
    EXPECT_EQ(*missing.vertexCountRef(), 0);
    EXPECT_EQ(missing.getTree(), nullptr);
}
