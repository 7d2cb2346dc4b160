// Native half of Entity::Shadow's device members that portable code calls (split class; new
// device code uses RenderBackend): nothing is drawn or copied.
#include "render/EntityShadow.h"

void Entity::Shadow::drawMap(Shadow*) {}
void Entity::Shadow::copyMap(Shadow*) {}
