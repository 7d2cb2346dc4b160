// Native stand-in for the shadow maps' device side: nothing is drawn or copied.
#include "render/EntityShadow.h"

void Entity::Shadow::drawMap(Shadow*) {}
void Entity::Shadow::copyMap(Shadow*) {}
