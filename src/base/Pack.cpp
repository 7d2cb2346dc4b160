// Archive directories: reading, checking and caching. A damaged directory (counts or lengths
// that run past the end of the file, a cut-off table) makes the archive invalid.
#include "base/Pack.h"

#include "base/File.h"
#include "base/Log.h"

#include <memory>

namespace {
// The records belong to this list; a Pack only points at its own.
List<Pack::DirectoryRecord*>& directoryCache() {
    static List<Pack::DirectoryRecord*> cache;
    return cache;
}

const unsigned char kMagic[7] = {'_', 'P', 'A', 'C', 'K', '_', 0};
}  // namespace

// A path without ".pack" leaves archive null. Two packs of one path share the directory record,
// yet each opens its own archive and so has its own file position.
Pack::Pack(const String& path) {
    buildInverse();
    if (path.find(".pack", 0) < 0) return;
    archive = new ::File(path, false, true, true);
    if (!archive->isOpen()) return;
    for (auto* node = directoryCache().first(); node; node = node->next) {
        if (node->element->path == path) {
            directory = node->element;
            valid = 1;
            return;
        }
    }
    // A null result is not registered, so the next Pack of this path reads the file again.
    directory = readDirectory(path);
    if (directory) {
        registerDirectory(directory);
        valid = 1;
    }
}

Pack::~Pack() {
    if (archive) {
        archive->close();
        delete archive;
    }
}

// Lowest byte first: decoded bytes 44, 1, 0, 0 give 44 + 256 = 300. On a short read value keeps
// its old content.
bool Pack::readInt(int& value) {
    unsigned char bytes[4];
    if (archive->read(bytes, 4) != 4) return false;
    decode(bytes, 4);
    value = int(unsigned(bytes[0]) | unsigned(bytes[1]) << 8 | unsigned(bytes[2]) << 16 |
                unsigned(bytes[3]) << 24);
    return true;
}

Pack::DirectoryRecord* Pack::readDirectory(const String& path) {
    unsigned char magic[7];
    int got = archive->read(magic, 7);
    decode(magic, got > 0 ? got : 0);
    bool same = got == 7;
    for (int i = 0; same && i < 7; ++i) same = magic[i] == kMagic[i];
    if (!same) {
        Log::info("This is no valid .pack File!");
        return nullptr;
    }

    std::unique_ptr<DirectoryRecord> record(new DirectoryRecord);
    record->path = path;
    int fileSize = archive->size();
    // The magic and the count take 7 + 4 = 11 bytes, so a 100-byte file has room for at most (100
    // - 11) / 8 = 11 entries; a larger count is rejected before the loop.
    int count = 0;
    // Each entry takes at least its two 4-byte lengths.
    bool intact = readInt(count) && count >= 0 && count <= (fileSize - 11) / 8;
    for (int i = 0; intact && i < count; ++i) {
        int nameLength = 0, dataSize = 0;
        // Checked before the allocation below, so a damaged length cannot ask for more bytes than
        // the file has left.
        intact = readInt(nameLength) && nameLength >= 0 &&
                 nameLength <= fileSize - archive->tell();
        if (!intact) break;
        std::unique_ptr<char[]> name(new char[nameLength + 1]);
        intact = archive->read(name.get(), nameLength) == nameLength;
        if (!intact) break;
        decode(reinterpret_cast<unsigned char*>(name.get()), nameLength);
        intact = readInt(dataSize) && dataSize >= 0 && dataSize <= fileSize - archive->tell();
        if (!intact) break;
        Entry* entry = new Entry;
        entry->name = String(name.get(), nameLength);
        entry->offset = archive->tell();
        entry->size = dataSize;
        record->entries.pushBack(entry);
        archive->seek(dataSize, 1);
    }
    if (!intact) {
        Log::info("Error in Pack(): the directory of %s is damaged.", path.c_str());
        return nullptr;
    }
    return record.release();
}

void Pack::registerDirectory(DirectoryRecord* record) { directoryCache().pushBack(record); }

// Packs and open members keep bare pointers into these records, so call this only when none of
// them is in use.
void Pack::freeDirectoryCache() { directoryCache().deleteAll(); }

int Pack::getCachedDirectoryCount() { return directoryCache().getCount(); }
