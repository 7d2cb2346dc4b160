// The environment map's scene signature: the bytes of the entity list, the parts and the pass
// states, folded with FNV-1a.
#include "render/EnvMapSignature.h"

#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/Entity.h"
#include "render/EntityMeshPart.h"
#include "render/EnvMap.h"
#include "render/Light.h"
#include "render/StructTexture.h"

// The records hashed whole must be all value bytes (float and int fields, no padding).
static_assert(sizeof(OrientedBox) == 15 * sizeof(float), "OrientedBox has no padding");
// Normal, point and d make 3 + 3 + 1 = 7 floats. A padding byte would carry an indeterminate value
// into the hash and could report a change where none happened.
static_assert(sizeof(Plane) == 7 * sizeof(float), "Plane has no padding");
static_assert(sizeof(Material) == 17 * sizeof(float), "Material has no padding");
static_assert(sizeof(matrix4d) == 16 * sizeof(float), "matrix4d has no padding");

// Carries on from the running hash, so the order of the calls is part of the result, while
// splitting one run of bytes over several calls is not. No lengths are mixed in.
void EnvMapSignature::addBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint64_t h = hash;
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        // The xor comes before the multiplication, as FNV-1a requires; the product wraps modulo
        // 2^64, which unsigned arithmetic defines.
        h *= 1099511628211ull;
    }
    hash = h;
}

void EnvMapSignature::addTexture(const StructTexture& texture) {
    // The default test comes first, so the stored record is read just for a handle that has one of
    // its own.
    add(texture.isDefault() ? 0u : texture.getStored()->serial);
}

void EnvMapSignature::addEntity(const Entity& entity) {
    // The address stands for the entity's identity: putting another entity with equal state in its
    // place changes the hash if it lies elsewhere.
    add(&entity);
    add(entity.getType());
    add(entity.hidden);
    add(entity.groupBits);
    add(entity.world);
    add(entity.box);
    add(entity.parts.getCount());
    for (const List<Entity::MeshPart*>::Node* n = entity.parts.first(); n; n = n->next) {
        const Entity::MeshPart& p = *n->element;
        add(p.hidden);
        add(p.local);
        // Hashes the matrix behind the pointer, not the pointer, so a change made through a shared
        // matrix is noticed even when the part itself is untouched.
        add(p.drawMatrix ? *p.drawMatrix : p.ownWorld);
        add(p.box);
        add(p.fogEnabled);
        add(p.alphaBlend);
        add(p.zWrite);
        add(p.alphaTest);
        add(p.twoSided);
        add(p.reversedCull);
        add(p.alphaRef);
        add(p.alpha);
        add(p.srcBlend);
        add(p.destBlend);
        add(p.mipBias);
        add(p.material);
        add(p.addressMode);
        add(p.borderColor.value);
        add(p.group);
        // A part without a mesh group has entered its null pointer above and adds nothing more
        // here.
        if (p.group) {
            add(p.group->vertexCount);
            add(p.group->triangleCount);
            addTexture(p.group->texture);
        }
        for (const StructTexture& t : p.textures) addTexture(t);
        add(p.preDrawCallback);
        add(p.postDrawCallback);
        add(p.clipPlaneEnabled);
        add(p.clipPlane);
        add(p.ownMatrix);
    }
}

void EnvMapSignature::addEntities(const Entity* except) {
    const List<Entity*>& entities = Entity::entityList();
    // The count includes the excepted entity, but its state stays out below, so a change to the
    // owner alone does not alter what this method adds. Reordering the list does.
    add(entities.getCount());
    for (const List<Entity*>::Node* n = entities.first(); n; n = n->next)
        if (n->element != except) addEntity(*n->element);
}

void EnvMapSignature::addPassStates(const EnvMap& map) {
    const Light& light = Light::get();
    add(light.position);
    add(light.diffuse);
    add(light.ambient);
    const Camera& camera = Camera::get();
    add(camera.fogEnabled);
    add(camera.fogStart);
    add(camera.fogEnd);
    add(camera.fogColour.value);
    add(camera.mipLodBias);
    const CD3D& engine = CD3D::get();
    add(engine.cullMode);
    add(engine.reversedCullMode);
    add(engine.hiddenGroups);
    // A texture keeps its serial when its texels are rewritten in place, so the serials alone
    // would miss that; this count covers it.
    add(StructTexture::StoredTexture::writes());
    // The map's own count must stay out: each redraw would change the signature, which would make
    // the next redraw due, and so on without end.
    for (const List<EnvMap*>::Node* n = EnvMap::instances().first(); n; n = n->next)
        if (n->element != &map) add(n->element->drawCount);
}
