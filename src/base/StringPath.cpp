// The path helpers of String that ask the platform: absolute paths and the program's folder.
#include "base/String.h"

#include "base/PathPlatform.h"

// Asks the platform for paths through one static buffer that each lookup overwrites, so the
// functions copy the answer into a String at once; threads must not use it at the same time.
char* getPathBuffer() {
    static char buffer[PathBufferSize];
    return buffer;
}

String& String::fullPath(String& result) const {
    char* buffer = getPathBuffer();
    const int count = characters ? PathPlatform::getFullPathName(c_str(), buffer, PathBufferSize) : 0;
    if (count <= 0) {
        result.release();
        return result;
    }
    result.assign(buffer, count);
    return result;
}

String& getProgramDirectory(String& result) {
    char* buffer = getPathBuffer();
    const int count = PathPlatform::getModuleFileName(buffer, PathBufferSize);
    const String module(buffer, count > 0 ? count : 0);
    module.getPath(result);
    const char separator = PathPlatform::separator();
    // getPath drops the last separator, so it is put back: "/app/run" gives "/app", then "/app/",
    // ready for makeAbsolutePath to append to.
    result.append(&separator, 1);
    return result;
}

String makeAbsolutePath(const String& path) {
    if (path.isAbsolutePath()) return path;
    String directory;
    getProgramDirectory(directory);
    return directory + path;
}
