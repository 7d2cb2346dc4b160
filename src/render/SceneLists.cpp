// The two global lists of the scene: the entity list and the mesh-group list. They live in one
// object so that at process exit the entities still listed give back their mesh parts before
// the groups those parts point into are deleted. The entity list owns no entity: entities are
// members of their owners (the wastebasket's, a static entity's) or deleted by them, so the
// exit path only takes them out of the list.
#include "render/Entity.h"
#include "render/EntityMeshPart.h"
#include "render/MeshGroup.h"

namespace {

// Takes every entity out of the list, destroying it when asked.
void freeEntities(List<Entity*>& list, bool deleteEntities) {
    while (List<Entity*>::Node* node = list.first()) {
        Entity* entity = node->element;
        entity->listNode = nullptr;
        list.removeNode(node, false);
        if (deleteEntities) delete entity;
    }
}

struct SceneLists {
    List<MeshGroup*> groups;
    List<Entity*> entities;

    SceneLists() = default;
    SceneLists(const SceneLists&) = delete;
    SceneLists& operator=(const SceneLists&) = delete;
    ~SceneLists() {
        // Only the parts: an entity's shadow and physics belong to modules that may be gone.
        for (List<Entity*>::Node* n = entities.first(); n; n = n->next) n->element->parts.clear(true);
        freeEntities(entities, false);
        groups.clear(true);
    }
};

SceneLists& sceneLists() {
    static SceneLists lists;
    return lists;
}

}  // namespace

List<Entity*>& Entity::entityList() { return sceneLists().entities; }

List<MeshGroup*>& MeshGroup::instances() { return sceneLists().groups; }

void Entity::freeAll(bool deleteEntities) { freeEntities(entityList(), deleteEntities); }

void MeshGroup::freeAll() { instances().clear(true); }

void Entity::freeScene() {
    for (List<Entity*>::Node* n = entityList().first(); n; n = n->next) n->element->clear();
    MeshGroup::freeAll();
    freeAll(false);
}
