// The register of default-pool objects.
#include "render/DefaultPool.h"

// Kept for the whole run: objects that are destroyed at exit still unregister themselves.
List<DefaultPool::Entry*>& DefaultPool::entries() {
    static List<Entry*>* list = new List<Entry*>();
    return *list;
}

// Adding an object again changes nothing, not even its late flag. The list owns the entry made
// here but not the object, which must call remove before it dies.
void DefaultPool::add(Object* object, bool late) {
    if (!object) return;
    for (auto* n = entries().first(); n; n = n->next)
        if (n->element->object == object) return;
    entries().pushBack(new Entry{object, late});
}

void DefaultPool::remove(Object* object) {
    for (auto* n = entries().first(); n; n = n->next) {
        if (n->element->object == object) {
            n->remove(true);
            return;
        }
    }
}

int DefaultPool::getCount() { return entries().getCount(); }

void DefaultPool::releaseAll() {
    // The entries stay listed for recreateAll. releaseDefault must not unregister its object,
    // because the loop still reads n->next afterwards.
    for (auto* n = entries().first(); n; n = n->next) n->element->object->releaseDefault();
}

// Handles one kind per call, so a full rebuild takes a call with false and then one with true. A
// failure is counted and the walk goes on.
int DefaultPool::recreateAll(bool lateOnes) {
    int failures = 0;
    for (auto* n = entries().first(); n; n = n->next)
        if (n->element->late == lateOnes && !n->element->object->recreateDefault()) ++failures;
    return failures;
}

int DefaultPool::liveCount() {
    int live = 0;
    for (auto* n = entries().first(); n; n = n->next)
        if (n->element->object->holdsDefault()) ++live;
    return live;
}
