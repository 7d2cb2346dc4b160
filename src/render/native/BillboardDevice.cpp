// Native stand-in for the billboards' device side: there is no quad and nothing is drawn.
#include "render/Billboard.h"

void Billboard::initQuad() {}
void Billboard::releaseQuad() {}
bool Billboard::hasQuad() { return false; }
void Billboard::render(Billboard*) {}
