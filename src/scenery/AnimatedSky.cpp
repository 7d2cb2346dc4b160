// The animated sky: construction with its preset colours, and release.
#include "scenery/AnimatedSky.h"

#include "render/Light.h"
#include "scenery/SceneryDevice.h"

// Builds the one sky object with its light and preset colours, and frees what it owns. The
// reference at namespace scope makes get construct it during static initialisation, and the
// destructor goes through free.
AnimatedSky::AnimatedSky()
    : light(&Light::get()),
      presets{ColorARGB(0, 33, 103, 171).toColor(), ColorARGB(0, 209, 121, 38).toColor(),
              ColorARGB(0, 39, 96, 171).toColor(), ColorARGB(0, 121, 121, 141).toColor(),
              ColorARGB(0, 255, 255, 0).toColor()} {}

AnimatedSky::~AnimatedSky() { free(); }

AnimatedSky& AnimatedSky::get() {
    static AnimatedSky sky;
    return sky;
}

namespace {

[[maybe_unused]] const AnimatedSky& constructedAtStart = AnimatedSky::get();

}  // namespace

void AnimatedSky::free() {
    SceneryDevice::release(vertexBuffer);
    SceneryDevice::release(indexBuffer);
    delete meshTree;
    meshTree = nullptr;
    // Blocks go first, while the array holding their pointers still exists.
    for (int i = 0; i < colourRecordCount; ++i) delete[] colourRecords[i].block;
    delete[] colourRecords;
    colourRecords = nullptr;
    colourRecordCount = 0;
    delete[] block;
    block = nullptr;
}
