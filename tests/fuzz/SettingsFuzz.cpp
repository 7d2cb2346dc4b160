// Stored settings values: the bytes are records (a value-name byte, a length byte, that many
// value bytes) written into a fresh program key of the in-memory registry, from which the
// settings and the current theme are read as at start-up. Every ranged value read must lie in
// its range.
#include "FuzzSupport.h"
#include "base/Registry.h"
#include "base/native/RegistryStore.h"
#include "settings/Settings.h"
#include "settings/Theme.h"

#include <cstdlib>
#include <vector>

namespace {

std::vector<const char*> valueNames() {
    std::vector<const char*> names = {
        "Activate Wallpaper", "Wallpaper Waiting Time", "Shadow", "TakenInPoint",
        "TakenInPoint Illumination", "FadeInFilenames", "FadeInFilenamesDist", "DynMousePointer",
        "ShowNewVersion", "Desktop Symbols", "DefCamTarget", "Sound"};
    for (int tag = 1; tag <= Settings::Theme::TagCount; ++tag)
        names.push_back(Settings::Theme::getValueName(tag));
    return names;
}

void checkRanges(Settings& settings) {
    // On/off values are taken as stored (any non-zero is on); the ranged ones are checked.
    bool ok = settings.getWallpaperWaitingTime() >= 1 && settings.getWallpaperWaitingTime() <= 999;
    ok = ok && settings.getFadeInFilenamesDist() >= 50 && settings.getFadeInFilenamesDist() <= 400;
    const int32_t view = settings.getDefCamTarget();
    ok = ok && view >= 1 && view <= 7 && view != 2;
    const int32_t* point = settings.getThrowInPoint();
    ok = ok && point[0] >= 0 && point[0] <= 100 && point[1] >= 0 && point[1] <= 100;
    const Settings::Theme& theme = *settings.getCurrentTheme();
    ok = ok && theme.getLightingDirection() >= 0 && theme.getLightingDirection() <= 3;
    ok = ok && theme.getIconStyle() >= 0 && theme.getIconStyle() <= 4;
    ok = ok && theme.getAmbient() >= 0 && theme.getAmbient() <= 8;
    ok = ok && theme.getWallRepeat() >= 1 && theme.getWallRepeat() <= 30;
    ok = ok && theme.getSurfaceRepeat() >= 1 && theme.getSurfaceRepeat() <= 30;
    for (int32_t percent : {theme.getIconReflection(), theme.getSurfaceReflection(),
                            theme.getAmbientLighting()})
        ok = ok && percent >= 0 && percent <= 100;
    // Texture paths never carry the terminator or what followed it.
    for (const String& texture : {theme.getCustomIconStyle(), theme.getCustomWall(),
                                  theme.getCustomFloor()})
        for (int i = 0; i < texture.getLength(); ++i) ok = ok && texture.c_str()[i] != 0;
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<const char*> names = valueNames();
    fuzz::traceInput();
    RegistryStore::reset();
    Registry::Key key = Registry::openKey("VeldanaFuzz", true);
    for (size_t at = 0; at + 2 <= size;) {
        const char* name = names[data[at] % names.size()];
        const size_t length = data[at + 1];
        at += 2;
        const size_t available = length < size - at ? length : size - at;
        Registry::writeBinary(name, data + at, int32_t(available), key);
        at += available;
    }
    Settings& settings = Settings::get();
    settings.readFromRegistry(key);
    checkRanges(settings);
    settings.readFromRegistry(nullptr);
    Registry::closeKey(key);
    return 0;
}
