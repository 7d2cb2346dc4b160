// Disk-file calls through the Windows C runtime (_open and friends), text or binary mode.
#include "base/FileSystem.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

// Works on disk files through C runtime descriptors, with -1 as the sign of failure. The mode
// chosen in openFile governs the later calls: in text mode line ends are translated, so byte
// counts can differ from those on disk.
int FileSystem::openFile(const char* path, bool create, bool binary, bool readOnly) {
    int mode = binary ? _O_BINARY : _O_TEXT;
    if (create) {
        // A missing file makes this fail harmlessly. When creating, readOnly has no effect.
        _unlink(path);
        return _open(path, _O_CREAT | _O_TRUNC | _O_RDWR | mode, _S_IREAD | _S_IWRITE);
    }
    return _open(path, (readOnly ? _O_RDONLY : _O_RDWR) | mode);
}

int FileSystem::readFile(int fd, void* buffer, int count) {
    return _read(fd, buffer, (unsigned)count);
}

int FileSystem::writeFile(int fd, const void* buffer, int count) {
    return _write(fd, buffer, (unsigned)count);
}

int FileSystem::seekFile(int fd, int offset, int origin) {
    // 0 to 2 are SEEK_SET, SEEK_CUR and SEEK_END.
    if (origin < 0 || origin > 2) return -1;
    return int(_lseek(fd, offset, origin));
}

int FileSystem::closeFile(int fd) { return _close(fd); }
