// Runs of parts per mesh group.
#include "render/DrawList.h"

// Collects parts into runs: beginGroup only notes the group, and the first add opens its run.
void DrawList::beginGroup(MeshGroup* group) { pending = group; }

void DrawList::add(Entity::MeshPart* part) {
    if (pending) {
        list.push_back(Run{pending, {}});
        pending = nullptr;
    }
    // A part that comes before any beginGroup has no run and is ignored.
    if (!list.empty()) list.back().parts.push_back(part);
}

size_t DrawList::partCount() const {
    size_t n = 0;
    for (const Run& run : list) n += run.parts.size();
    return n;
}
