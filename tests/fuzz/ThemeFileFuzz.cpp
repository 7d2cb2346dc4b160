// Theme files: the bytes as a .theme file passed on by another user. The theme is read, written
// back (its unpacked textures embedded again) and read once more, which must give the same
// values. Unpacked textures land in the themes' Temp folder, emptied after every input.
#include "FuzzSupport.h"
#include "settings/Settings.h"
#include "settings/Theme.h"

#include <array>
#include <cstdlib>

namespace {

using Theme = Settings::Theme;

std::array<uint32_t, 14> valuesOf(const Theme& theme) {
    return {uint32_t(theme.getLightingDirection()),
            uint32_t(theme.getUserLightingDirection().horizontal) |
                uint32_t(theme.getUserLightingDirection().vertical) << 16,
            theme.getIconSelColor().value,
            theme.getIconTextSelColor().value,
            theme.getLariatFillColor().value,
            theme.getLariatBorderColor().value,
            uint32_t(theme.getIconStyle()),
            uint32_t(theme.getIconReflection()),
            uint32_t(theme.getAmbient()),
            uint32_t(theme.getWallRepeat()),
            uint32_t(theme.getSurfaceRepeat()),
            uint32_t(theme.getSurfaceReflection()),
            theme.getLightingColor().value,
            uint32_t(theme.getAmbientLighting())};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No registry key: the defaults, the theme folders made, nothing stored.
    Settings::get().readFromRegistry(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    const std::string path = fuzz::writeScratch("Fuzz.theme", data, size);
    Theme theme{String(path.c_str())};
    theme.loadFromFile();
    theme.saveToFile();
    Theme again{String(path.c_str())};
    again.loadFromFile();
    if (valuesOf(theme) != valuesOf(again)) std::abort();
    const std::string temp = Settings::get().getTempDirectory().c_str();
    fuzz::emptyFolder(temp);
    return 0;
}
