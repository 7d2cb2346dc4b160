// The wastebasket's three looks: the meshes, textures, materials, states and callbacks of the
// parts of each style. Every style has one trash part, the filling, which the clip plane cuts.
#include "workspace/Wastebasket.h"

#include "../../resources/ResourceIds.h"
#include "base/Color.h"
#include "base/Log.h"
#include "render/EntityMeshPart.h"
#include "render/Mesh.h"
#include "render/Scene.h"
#include "workspace/WastebasketPlatform.h"

using Wastebasket = Workspace::Wastebasket;

namespace {

// Sets the material's diffuse and ambient to plain greys with the first component, alpha, fixed at
// 1. Diffuse may go above 1, as the frame's 1.4 and the modern vessel's 1.5 do.
void setGrey(Entity::MeshPart* part, float diffuse, float ambient) {
    part->material.diffuse = Color(1.0f, diffuse, diffuse, diffuse);
    part->material.ambient = Color(1.0f, ambient, ambient, ambient);
}

void beginDrawModulate(Entity::MeshPart* part) { WastebasketPlatform::beginDrawModulate(part); }
void beginDrawAddSigned(Entity::MeshPart* part) { WastebasketPlatform::beginDrawAddSigned(part); }
void endDraw(Entity::MeshPart* part) { WastebasketPlatform::endDraw(part); }

// The hit point arrives in world space and goes to the basket in its own frame.
void onPartMouse(Entity::MeshPart* part, PickInfo* info) {
    // The type check is what makes the cast below valid, since the callback gets only a part and
    // its entity. An event without a part, info or entity is dropped.
    if (!part || !info || !part->entity || part->entity->getType() != GrabEntity::kTypeWastebasket) return;
    vec3d local;
    // Without a hit point, local keeps its default-constructed value, and the event is still
    // passed on.
    if (info->hitPoint) part->entity->worldToLocal(local, *info->hitPoint);
    static_cast<Wastebasket*>(part->entity)->onMouse(info->event, local);
}

// The reflecting parts: the environment map on stage 1 and the draw callbacks around them.
void reflect(Entity::MeshPart* part, EnvMap& map, Entity::MeshPart::Callback begin) {
    // The map's texture is taken once, at build time. load() therefore has to create the map
    // before it calls buildParts().
    part->textures[1] = EnvMap::getTexture(&map);
    part->preDrawCallback = begin;
    part->postDrawCallback = &endDraw;
}

}  // namespace

Entity::MeshPart* Wastebasket::addPart(int meshResource, const char* name) {
    Mesh<MeshVertex> mesh(MeshVertex::format, String(name));
    MeshTools::loadOBJ(mesh, meshResource, loadTransform());
    if (*mesh.indexCountRef() == 0) {
        Log::write("Workspace::Wastebasket: mesh %d (%s) has no triangles, the part is left out.\n", meshResource, name);
        return nullptr;
    }
    MeshPart* part = addMesh(mesh, 0, 0, 0, 1);
    if (part) part->mouseCallback = &onPartMouse;
    return part;
}

void Wastebasket::addTrash(int meshResource, const char* meshName, const char* textureType, int textureResource,
                           const char* textureName) {
    // Assigned even when null: setFill() and updateTrashClip() then return at once, and the basket
    // stands without a filling.
    trashPart = addPart(meshResource, meshName);
    if (!trashPart) return;
    trashPart->textures[0].loadFromResource(String(textureName), String(textureType), textureResource);
    setGrey(trashPart, 1.0f, 0.85f);
    trashPart->twoSided = 1;
    // This only switches the clipping on. The plane comes from updateTrashClip(), which load()
    // calls at its end and preDraw() calls again.
    trashPart->clipPlaneEnabled = 1;
    // fill outlives a style change, so the new part takes its visibility from it here, by the same
    // rule as setFill().
    trashPart->hidden = fill == 0.0f ? 1 : 0;
}

// The same group drawn once more with the cull reversed, so that the far side of the glass
// shows through the near side; it shares the textures, material, states and callbacks.
void Wastebasket::addSecondSide(MeshPart* first) {
    // The second part reuses the first one's group instead of copying the mesh, so the shared
    // element counts one more user.
    ++first->groupNode->element->refCount;
    MeshPart* again = attachPart(first->groupNode, 0);
    if (!again) return;
    // These are copies taken now: whatever is set on the first part later does not reach the
    // second. Hence the vessels call this last.
    again->textures[0] = first->textures[0];
    again->textures[1] = first->textures[1];
    again->material = first->material;
    again->alphaBlend = first->alphaBlend;
    again->reversedCull = 1;
    again->preDrawCallback = first->preDrawCallback;
    again->postDrawCallback = first->postDrawCallback;
    again->mouseCallback = first->mouseCallback;
}

void Wastebasket::buildParts() {
    // trashLevel() reads this factor, so it must follow the style. At a fill of 20 (two items) the
    // level is 0.03 + 0.2 x 1.9 = 0.41, but 0.33 with the modern glass's 1.5.
    heightFactor = trashHeightFactor(style);
    switch (style) {
    case metal: loadMetalBasket(); break;
    case glassModern: loadGlassModern(); break;
    default: loadGlassNormal(); break;
    }
}

void Wastebasket::loadMetalBasket() {
    Log::enter("Workspace::Wastebasket", "loadMetalBasket");
    addTrash(IDR_MESH_BASKET_TRASH, "Metal Basket Trash", "pcx", IDR_BASKET_TRASH, "Metal Basket Trash");
    if (MeshPart* basket = addPart(IDR_MESH_METAL_BASKET, "Metal Basket")) {
        // The mesh's white (254, 254, 254) is the holes of the wire.
        ColorKey key;
        key.set(254, 254, 254, 0);
        basket->textures[0].loadFromResource(String("Metal Basket"), String("bmp"), IDB_METAL_BASKET, &key);
        basket->textures[0].correctAlphaBorder();
        reflect(basket, environmentMap, &beginDrawModulate);
        setGrey(basket, 0.35f, 0.7f);
        basket->twoSided = 1;
        // The alpha test drops pixels of low alpha outright, so the holes leave no depth behind;
        // blending applies to those that pass.
        basket->alphaTest = 1;
        basket->alphaRef = 200;
        basket->alphaBlend = 1;
    }
    Log::leave();
}

void Wastebasket::loadGlassNormal() {
    Log::enter("Workspace::Wastebasket", "loadGlassNormal");
    addTrash(IDR_MESH_BASKET_TRASH, "Glass Normal Trash", "pcx", IDR_BASKET_TRASH, "Glass Normal Trash");
    if (MeshPart* frame = addPart(IDR_MESH_GLASS_NORMAL_FRAME, "Glass Normal Frame")) {
        ColorARGB grey(255, 195, 195, 195);
        // The frame has no picture of its own: a 2x2 texture of one grey gives the modulating
        // stage something to read.
        frame->textures[0].create(String("Glass Normal Frame"), 2, 2, 1, 0, StructTexture::formatA8R8G8B8,
                                  StructTexture::poolManaged);
        frame->textures[0].fill(&grey);
        reflect(frame, environmentMap, &beginDrawModulate);
        setGrey(frame, 1.4f, 0.5f);
        frame->twoSided = 1;
    }
    if (MeshPart* vessel = addPart(IDR_MESH_GLASS_NORMAL_VESSEL, "Glass Normal Vessel")) {
        vessel->textures[0].loadFromResource(String("Glass Normal Vessel"), String("pcx"), IDR_GLASS_NORMAL_VESSEL);
        // Only alpha is scaled, so a texel of alpha 255 ends near 204 and the glass lets the scene
        // through with its colours unchanged.
        vessel->textures[0] *= Color(0.8f, 1.0f, 1.0f, 1.0f);
        reflect(vessel, environmentMap, &beginDrawModulate);
        setGrey(vessel, 0.6f, 0.53f);
        vessel->alphaBlend = 1;
        addSecondSide(vessel);
    }
    Log::leave();
}

void Wastebasket::loadGlassModern() {
    Log::enter("Workspace::Wastebasket", "loadGlassModern");
    addTrash(IDR_MESH_GLASS_MODERN_TRASH, "Glass Modern Trash", "bmp", IDB_GLASS_MODERN_TRASH, "Glass Modern Trash");
    if (MeshPart* vessel = addPart(IDR_MESH_GLASS_MODERN_VESSEL, "Glass Vessel Mesh")) {
        vessel->textures[0].loadFromResource(String("Glass Modern Vessel"), String("pcx"), IDR_GLASS_MODERN_VESSEL);
        vessel->textures[0] *= Color(0.75f, 1.0f, 1.0f, 1.0f);
        // Signed addition subtracts a half from the sum, so a mid-grey texel leaves the lit colour
        // as it is, while darker and lighter ones shift it down or up.
        reflect(vessel, environmentMap, &beginDrawAddSigned);
        setGrey(vessel, 1.5f, 0.2f);
        vessel->alphaBlend = 1;
        addSecondSide(vessel);
    }
    Log::leave();
}
