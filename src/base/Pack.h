// Reader of ".pack" archives: data files bundled into one read-only file whose bytes all pass
// through the Coding substitution. Decoded layout: "_PACK_\0", int32 entry count, then per
// entry int32 name length, name, int32 data size, data. An archive's directory is read once and
// kept in a process-wide cache keyed by the archive's path; Pack::File reads one member.
#pragma once

#include "base/Coding.h"
#include "base/FileInterface.h"
#include "base/FolderInterface.h"
#include "base/List.h"
#include "base/String.h"

class File;

class Pack : public FolderInterface, public Coding {
public:
    struct Entry {
        String name;
        int offset = 0;  // absolute position of the member's data in the archive
        int size = 0;
    };
    struct DirectoryRecord {
        String path;  // as given, compared exactly
        List<Entry*> entries;
    };

    class File : public FileInterface {
    public:
        // Searches the pack's entries for exactly this name; not open when there is none.
        // With ownsPack set, close() destroys the pack.
        File(Pack* pack, const String& member, bool ownsPack = false);
        ~File() override;

        int read(void* buffer, int count) override;
        int seek(int offset, int origin) override;
        int tell() override;
        int size() override;
        void close() override;

    private:
        void releasePack();

        const Entry* entry = nullptr;
        Pack* pack;
        ::File* archive;
        int position = 0;  // within the member, always 0..size
        int ownsPack;
    };

    explicit Pack(const String& path);
    ~Pack() override;

    void clear() override {}

    static void registerDirectory(DirectoryRecord* record);
    static void freeDirectoryCache();
    static int getCachedDirectoryCount();

private:
    DirectoryRecord* readDirectory(const String& path);
    bool readInt(int& value);

    ::File* archive = nullptr;
    DirectoryRecord* directory = nullptr;
};
