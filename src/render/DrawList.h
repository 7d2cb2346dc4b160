// The mesh parts one pass of the entity render draws, in runs of one mesh group each, so that the
// device binds a group's buffers once per run. The portable front end (FramePass) fills it; the
// device's back end only sets states and draws it.
#pragma once

#include "render/Entity.h"

#include <cstddef>
#include <vector>

class Projector;

class DrawList {
public:
    struct Run {
        MeshGroup* group = nullptr;
        std::vector<Entity::MeshPart*> parts;
    };

    // Parts added from now on belong to the group's run; a run that got no part is dropped.
    void beginGroup(MeshGroup* group);
    void add(Entity::MeshPart* part);
    void clear() { list.clear(); }

    const std::vector<Run>& runs() const { return list; }
    size_t partCount() const;

private:
    std::vector<Run> list;
    MeshGroup* pending = nullptr;
};

// The parts one projector of the registry reaches in the projector pass.
struct ProjectedDrawList {
    Projector* projector = nullptr;
    DrawList parts;
};
