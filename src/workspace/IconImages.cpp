// The image source in use.
#include "workspace/IconImages.h"

namespace {
// Keeps one unowned pointer to an installed source; while it is null, current() answers with
// platform() instead.
Workspace::IconImages*& installed() {
    static Workspace::IconImages* images = nullptr;
    return images;
}
}  // namespace

Workspace::IconImages& Workspace::IconImages::current() { return installed() ? *installed() : platform(); }

void Workspace::IconImages::use(IconImages* images) { installed() = images; }
