// One archive member as a file: reads decode the archive's bytes; the position stays inside
// the member, so no read runs into the neighbouring members or the directory.
#include "base/File.h"
#include "base/Pack.h"

// When two entries share a name, the first one wins. An owned pack is released by the destructor
// even when the member was not found.
Pack::File::File(Pack* owner, const String& member, bool owns)
    : pack(owner), archive(owner ? owner->archive : nullptr), ownsPack(owns ? 1 : 0) {
    if (!pack || !pack->directory || !archive) return;
    for (auto* node = pack->directory->entries.first(); node; node = node->next) {
        if (node->element->name == member) {
            entry = node->element;
            archive->seek(entry->offset, 0);
            opened = 1;
            return;
        }
    }
}

Pack::File::~File() { releasePack(); }

// Runs twice when close() is followed by the destructor; clearing ownsPack keeps the pack from
// being deleted again.
void Pack::File::releasePack() {
    if (ownsPack) delete pack;
    ownsPack = 0;
    pack = nullptr;
    archive = nullptr;
}

int Pack::File::read(void* buffer, int count) {
    if (!opened) return 0;
    if (!buffer) return -1;
    // With size 10 and position 8, a count of 5 gives left = 2 and reads 2 bytes.
    int left = entry->size - position;
    if (count <= 0 || left <= 0) return 0;
    int n = count < left ? count : left;
    // Members opened on one pack share this archive's file position, so each read first seeks to
    // its own place.
    if (archive->seek(entry->offset + position, 0) != entry->offset + position) return 0;
    int got = archive->read(buffer, n);
    if (got <= 0) return 0;
    pack->decode(static_cast<unsigned char*>(buffer), got);
    position += got;
    return got;
}

// Moves only the member's position; the archive follows at the next read.
int Pack::File::seek(int offset, int origin) {
    if (!opened || origin < 0 || origin > 2) return 0;
    position = seekWithin(position, entry->size, offset, origin);
    return position;
}

int Pack::File::tell() { return opened ? position : 0; }

int Pack::File::size() { return opened ? entry->size : 0; }

void Pack::File::close() {
    releasePack();
    FileInterface::close();
}
