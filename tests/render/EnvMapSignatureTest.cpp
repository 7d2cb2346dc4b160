// The environment map's scene signature: it stays for an unchanged scene and moves with every
// kind of change the faces could show, including a texture record made anew where a freed one
// lay; the entity the map leaves out does not count.
#include "render/EnvMapSignature.h"

#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/Entity.h"
#include "render/EntityMeshPart.h"
#include "render/EnvMap.h"
#include "render/Light.h"
#include "render/MeshGroup.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Stored = StructTexture::StoredTexture;

// Never has to run; only its address, being other than null, must change the signature.
void noDraw(Entity::MeshPart*) {}

// A listed record as loading the file leaves it, shown by the handle.
void showFile(StructTexture& handle, const char* fileName) {
    // The record is listed and named before the handle asks for the same name, so the load has a
    // record to find.
    Stored* record = Stored::append();
    record->setName(fileName);
    record->fromFile = 1;
    handle.load(fileName);
}

// Two entities share one group: icon is the scene that counts, while owner is handed to
// addEntities as the one to leave out.
struct Scene : ::testing::Test {
    void SetUp() override {
        List<MeshGroup*>::Node* node = [] {
            MeshGroup* group = new MeshGroup;
            group->name = String("block");
            group->box.halfSize[0] = group->box.halfSize[1] = group->box.halfSize[2] = 1.0f;
            return group->registerInstance();
        }();
        part = icon.attachPart(node, 0);
        // owner's part needs a reference of its own, or freeing icon in TearDown would delete the
        // group under it.
        ++node->element->refCount;
        owner.attachPart(node, 0);
        showFile(part->textures[0], "picture.bmp");
    }
    // The entities are freed while the texture records their parts show still exist; the records
    // go last.
    void TearDown() override {
        icon.free();
        owner.free();
        Stored::freeAll();
    }
    // Each call starts from a fresh EnvMapSignature, so two results differ only when the scene
    // state they read differs.
    uint64_t signature() {
        EnvMapSignature s;
        s.addEntities(&owner);
        s.addPassStates(map);
        return s.value();
    }

    Entity icon{1};
    Entity owner{2};
    Entity::MeshPart* part = nullptr;
    EnvMap map{nullptr, EnvMap::kKindDynamic, 0};
    EnvMap other{nullptr, EnvMap::kKindDynamic, 0};
};

}  // namespace

TEST_F(Scene, EveryKindOfChangeMovesTheSignature) {
    // Both maps are made before the first signature is taken, so their creation cannot count as
    // one of the changes.
    EnvMap::create(&map, 0, 64, 1);
    EnvMap::create(&other, 0, 64, 1);
    // The changes pile up, as no row undoes its own. Each row is therefore measured against the
    // signature taken just before it, and a new row must alter something the earlier ones have not
    // already set to the same value.
    struct Row {
        const char* what;
        std::function<void(Scene&)> change;
    } rows[] = {
        {"an entity moved", [](Scene& s) { s.icon.world.m[3][0] += 0.01f, s.icon.update(); }},
        {"an entity hidden", [](Scene& s) { s.icon.hidden = 1; }},
        {"a render group bit", [](Scene& s) { s.icon.groupBits = 4; }},
        {"a part hidden", [](Scene& s) { s.part->hidden = 1; }},
        {"a part's alpha", [](Scene& s) { s.part->alpha = 200; }},
        {"a part's blending", [](Scene& s) { s.part->alphaBlend = 1; }},
        {"a part's material", [](Scene& s) { s.part->material.diffuse.r = 0.5f; }},
        {"a part's draw callback", [](Scene& s) { s.part->preDrawCallback = noDraw; }},
        {"a part's clip plane", [](Scene& s) { s.part->clipPlaneEnabled = 1; }},
        {"another texture shown", [](Scene& s) { showFile(s.part->textures[2], "overlay.bmp"); }},
        {"the texture made anew",
         [](Scene& s) {
             // Slot and file name are the same afterwards, so only the identity of the new record
             // can tell the two scenes apart.
             s.part->textures[0].release();
             showFile(s.part->textures[0], "picture.bmp");
         }},
        {"texels written in place", [](Scene&) { ++Stored::writes(); }},
        {"the light turned", [](Scene&) { Light::get().position.x += 1.0f; }},
        {"the fog", [](Scene&) { Camera::get().fogEnd += 1.0f; }},
        {"hidden groups", [](Scene&) { CD3D::get().hiddenGroups ^= 8u; }},
        {"another map redrawn", [](Scene& s) { EnvMap::update(&s.other, vec3d(), 0); }},
        {"an entity added",
         [](Scene& s) {
             // Static because the signature is taken after the lambda returns; a local entity
             // would be destroyed by then and the scene would look unchanged.
             static Entity late{1};
             ++s.part->groupNode->element->refCount;
             late.attachPart(s.part->groupNode, 0);
         }},
    };
    for (const Row& r : rows) {
        const uint64_t before = signature();
        // Taken a second time without a change, so a signature that varies by itself fails here
        // and does not pass as a detected change.
        EXPECT_EQ(signature(), before) << "unchanged before: " << r.what;
        r.change(*this);
        EXPECT_NE(signature(), before) << r.what;
    }
    // The entity added by the last row is out of scope here, so it is found through the list. The
    // loop stops right after free, which can change the list being walked.
    for (List<Entity*>::Node* n = Entity::entityList().first(); n; n = n->next)
        if (n->element != &icon && n->element != &owner) {
            n->element->free();
            break;
        }
}

TEST_F(Scene, TheLeftOutEntityDoesNotCount) {
    const uint64_t before = signature();
    owner.world.m[3][1] = 5.0f;
    owner.update();
    // Its place and the visibility of its part both change, covering the entity's own data as well
    // as its parts'.
    owner.parts.first()->element->hidden = 1;
    EXPECT_EQ(signature(), before);
}
