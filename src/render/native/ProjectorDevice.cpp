// Native half of the projector and mirror device states (split class; new device code uses
// RenderBackend): nothing is set or drawn.
#include "render/Mirror.h"
#include "render/Projector.h"

void Projector::apply(int, Projector*) {}
void Projector::applyStates(int, Projector*) {}
void Projector::setDefaultStates(int) {}
void Mirror::render(Mirror*, DrawCallback, DrawCallback) {}
