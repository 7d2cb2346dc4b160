// Native stand-in for the disk-file calls: POSIX descriptors; binary and text mode are the same.
#include "base/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Wraps the POSIX descriptor calls: openFile returns the descriptor that the other calls take, and
// a failing system call comes back as -1.
int FileSystem::openFile(const char* path, bool create, bool, bool readOnly) {
    if (create) {
        ::unlink(path);
        return ::open(path, O_CREAT | O_TRUNC | O_RDWR, S_IRUSR | S_IWUSR);
    }
    return ::open(path, readOnly ? O_RDONLY : O_RDWR);
}

int FileSystem::readFile(int fd, void* buffer, int count) { return int(::read(fd, buffer, count)); }

int FileSystem::writeFile(int fd, const void* buffer, int count) {
    return int(::write(fd, buffer, count));
}

int FileSystem::seekFile(int fd, int offset, int origin) {
    static const int whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // Checked first because origin indexes the table.
    if (origin < 0 || origin > 2) return -1;
    off_t result = ::lseek(fd, offset, whence[origin]);
    // A position above 2147483647 does not fit the int result and counts as a failure.
    return result < 0 || result > 0x7fffffff ? -1 : int(result);
}

int FileSystem::closeFile(int fd) { return ::close(fd); }
