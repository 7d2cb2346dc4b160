// Without a device there are no states to set.
#include "workspace/IconDrawPlatform.h"

void beginIconDraw(bool) {}
void endIconDraw() {}
void clearIconEnvironmentDepth() {}
