// The desktop wallpaper from the system parameters.
#include "workspace/PictureFramePlatform.h"

#include <windows.h>

String PictureFramePlatform::wallpaperPath() {
    char buffer[MAX_PATH + 1] = {};
    if (!SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, buffer, 0)) return String();
    buffer[MAX_PATH] = 0;
    return String(buffer);
}
