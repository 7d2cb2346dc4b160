// The native build has no device: fonts have no shared buffers there.
#include "widgets/UIFont.h"

void UIFont::init() {}
void UIFont::releaseVertexBuffer() {}
void UIFont::createVertexBuffer() {}
void UIFont::free() {}
bool UIFont::hasVertexBuffer() { return false; }
