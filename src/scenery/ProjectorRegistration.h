// A projector's registration with a scenery module (the terrain, the meadow), made when a shadow
// becomes visible: the places (blocks, grass patches) the projector falls on, each through an
// entry in that place's projector list.
#pragma once

#include "base/List.h"

class Projector;

// One place a projector falls on: its node in the place's list, and the place's pointer to it.
struct ProjectorLink {
    List<ProjectorLink*>::Node* node = nullptr;
    ProjectorLink** backPointer = nullptr;
};

struct ProjectorRegistration {
    Projector* projector = nullptr;
    // Owned.
    List<ProjectorLink*> links;

    // Takes every link out of the place that holds it (clearing the place's pointer to it) and
    // deletes the links.
    void unlinkAll() {
        for (List<ProjectorLink*>::Node* n = links.first(); n; n = n->next) {
            ProjectorLink* link = n->element;
            if (link->backPointer) *link->backPointer = nullptr;
            link->backPointer = nullptr;
            if (link->node) link->node->remove(false);
            link->node = nullptr;
        }
        links.clear(true);
    }

    // Appends a registration with no links yet.
    static ProjectorRegistration* add(List<ProjectorRegistration*>& list, Projector* projector) {
        ProjectorRegistration* registration = new ProjectorRegistration();
        registration->projector = projector;
        list.pushBack(registration);
        return registration;
    }

    // The first registration of the projector: unlinked, removed and deleted. False when it has
    // none.
    static bool remove(List<ProjectorRegistration*>& list, Projector* projector) {
        for (List<ProjectorRegistration*>::Node* n = list.first(); n; n = n->next) {
            if (n->element->projector != projector) continue;
            n->element->unlinkAll();
            list.removeNode(n, true);
            return true;
        }
        return false;
    }

    // Every registration unlinked and deleted.
    static void clear(List<ProjectorRegistration*>& list) {
        for (List<ProjectorRegistration*>::Node* n = list.first(); n; n = n->next) n->element->unlinkAll();
        list.clear(true);
    }
};
