// The two global lists of the scene: the entity list and the mesh-group list. They live in one
// object so that at process exit the entities still listed are destroyed (their parts release
// the groups) before the group list itself goes.
#include "render/Entity.h"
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
        freeEntities(entities, true);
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
