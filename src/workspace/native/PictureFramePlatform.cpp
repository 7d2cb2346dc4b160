// The native build has no desktop and therefore no wallpaper.
#include "workspace/PictureFramePlatform.h"

String PictureFramePlatform::wallpaperPath() { return String(); }
