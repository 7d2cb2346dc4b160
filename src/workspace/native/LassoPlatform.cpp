// The lasso in the portable build: there is no device to draw on.
#include "workspace/LassoPlatform.h"

namespace LassoPlatform {
void draw(const Workspace::Selection::Dot*, int, const ColorARGB&, const ColorARGB&) {}
}
