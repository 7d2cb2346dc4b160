// The portable part of the theme store's file-system helpers.
#include "settings/FileOps.h"

String FileOps::toPlatformSeparators(const String& path) {
    String result(path);
    const char sep = separator();
    result.replace(sep == '/' ? '\\' : '/', sep);
    return result;
}
