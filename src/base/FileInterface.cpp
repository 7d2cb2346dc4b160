// FileInterface: shared defaults, the bounded seek of the memory-based files, and open(), which
// turns a path into a disk file or an archive member.
#include "base/FileInterface.h"

#include "base/File.h"
#include "base/Log.h"
#include "base/Pack.h"

#include <cstdint>

// Supplies the fallbacks for sources that cannot write or carry records, and chooses the concrete
// source for a path. Objects from open() are marked to delete themselves, so their life ends in
// close().
FileInterface::~FileInterface() {}

String FileInterface::extractFile(const String&) { return String(); }

int FileInterface::write(const void*, int) { return -1; }

int FileInterface::embedFile(const String&) { return -1; }

void FileInterface::close() {
    opened = 0;
    // Nothing may touch the object after this, and the flag suits only objects made with new.
    if (deleteOnClose) delete this;
}

int FileInterface::seekWithin(int position, int size, int offset, int origin) {
    // 64 bits keep position plus offset from overflowing. With size 100, position 90 and offset 20
    // from origin 1, 110 becomes 100.
    int64_t target = position;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = int64_t(position) + offset; break;
    case 2: target = int64_t(size) + offset; break;
    default: break;
    }
    if (target < 0 || target > size) target = size;
    return int(target);
}

FileInterface* FileInterface::open(const String& path, bool create, bool binary, bool readOnly) {
    Log::enter("FileInterface", "open");
    Log::info("Filename: %s", path.c_str());
    FileInterface* result;
    int split = path.find(".pack:", 0);
    if (split >= 0) {
        // For "a.pack:b.txt" split is 1: the archive is the first 6 characters, the member the 5
        // from index 7.
        String archivePath(path.c_str(), split + 5);
        String member(path.c_str() + split + 6, path.getLength() - split - 6);
        Pack* pack = new Pack(archivePath);
        if (pack->isValid()) {
            result = new Pack::File(pack, member, true);
        } else {
            delete pack;
            // The empty path never opens, so callers get an object to test with isOpen(), not
            // null.
            result = new ::File(String(), false, binary, true);
        }
    } else {
        result = new ::File(path, create, binary, readOnly);
    }
    result->setDeleteOnClose(true);
    Log::leave();
    return result;
}
