// Resource numbers of the room's textures in the program (resources/textures/textures.rc, made by
// tools/make_room_textures.py, uses the same numbers).
#pragma once

#include <cstdint>

namespace SurfaceResources {
constexpr uint32_t kLight = 102;
constexpr uint32_t kBlueSilence = 110;
constexpr uint32_t kOzean = 111;
constexpr uint32_t kForest = 112;
constexpr uint32_t kWood = 114;
constexpr uint32_t kBrushedMetal = 125;
constexpr uint32_t kGreenHaze = 137;
constexpr uint32_t kYellowSound = 140;
constexpr uint32_t kBrownLeather = 154;
}  // namespace SurfaceResources
