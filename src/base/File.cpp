// Disk files: open with the failure steps of the trace log, and the descriptor operations.
#include "base/File.h"

#include "base/FileSystem.h"
#include "base/Log.h"

#include <cerrno>

// Opens a path through FileSystem, records its size, name and folders, then passes reads, writes
// and seeks to the descriptor. A failed open still fills in the names but leaves opened at 0, so
// later reads, writes, seeks and size queries answer 0 without touching the descriptor. close()
// may delete the object, so it must be the last call on it.
File::File(const String& path, bool create, bool binary, bool readOnly) {
    Log::enter("File", "File");
    Log::info("Create: %i", create ? 1 : 0);
    Log::info("Binary: %i", binary ? 1 : 0);
    Log::info("ReadOnly: %i", readOnly ? 1 : 0);

    // Cleared so that the switch below cannot report an older failure.
    errno = 0;
    descriptor = path.isEmpty() ? -1 : FileSystem::openFile(path.c_str(), create, binary, readOnly);
    // An empty path skips openFile, so the code is set here and logged as not found.
    if (descriptor == -1 && path.isEmpty()) errno = ENOENT;
    if (descriptor != -1) {
        opened = 1;
        if (!create) {
            // The end offset is the size; the second seek returns to 0 for the first read.
            int end = FileSystem::seekFile(descriptor, 0, 2);
            fileSize = end < 0 ? 0 : end;
            FileSystem::seekFile(descriptor, 0, 0);
        }
    } else {
        switch (errno) {
        case ENOENT: Log::info("Error in File(): File or path not found."); break;
        case EACCES:
            Log::info("Error in File(): Tried to open read-only file for writing, file's sharing "
                      "mode does not allow specified operations, or given path is directory.");
            break;
        case EINVAL: Log::info("Error in File(): Invalid oflag or pmode argument."); break;
        case EMFILE:
            Log::info("Error in File(): No more file descriptors available (too many open files).");
            break;
        default: break;
        }
    }

    path.getFilename(name);
    String folder;
    path.getPath(folder);
    directory = folder + "/";
    String full, absoluteFolder;
    path.fullPath(full);
    full.getPath(absoluteFolder);
    absoluteFolder.toSlashes();
    absoluteDirectory = absoluteFolder + "/";
    Log::leave();
}

File::~File() {
    if (descriptor != -1) FileSystem::closeFile(descriptor);
}

int File::read(void* buffer, int count) {
    if (!opened || !buffer || count <= 0) return 0;
    return FileSystem::readFile(descriptor, buffer, count);
}

int File::write(const void* buffer, int count) {
    if (!opened || !buffer || count <= 0) return 0;
    return FileSystem::writeFile(descriptor, buffer, count);
}

int File::seek(int offset, int origin) {
    if (!opened) return 0;
    return FileSystem::seekFile(descriptor, offset, origin);
}

int File::tell() {
    if (!opened) return 0;
    return FileSystem::seekFile(descriptor, 0, 1);
}

int File::size() {
    if (!opened) return 0;
    int position = tell();
    // With fileSize 100 and the position at 120 after writing, this stores 120, which stays after
    // seeking back.
    if (position > fileSize) fileSize = position;
    return fileSize;
}

void File::close() {
    if (descriptor != -1) {
        FileSystem::closeFile(descriptor);
        // Must precede FileInterface::close(), which may run the destructor; -1 stops it closing
        // the descriptor twice.
        descriptor = -1;
    }
    FileInterface::close();
}
