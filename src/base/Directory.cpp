// Directory: the search pattern and the entry records; scan() is the platform's.
#include "base/Directory.h"

Directory::Directory(const String& folderPath, bool create) : path(folderPath) {
    int length = path.getLength();
    bool endsWithSlash = length > 0 && path.c_str()[length - 1] == '/';
    pattern = endsWithSlash ? path : path + "/";
    if (path.find("*", 0) < 0) pattern = pattern + "*";
    scan(create);
}

Directory::~Directory() { clear(); }

void Directory::clear() {
    path = String();
    pattern = String();
    entryDirectory = String();
    entryAbsoluteDirectory = String();
    files.deleteAll();
    folders.deleteAll();
}

void Directory::addEntry(const char* entryName, bool isFolder, int size) {
    if (!entryName[0]) return;
    // Skips exactly "." and ".."; names such as ".x" or "..." are kept.
    if (entryName[0] == '.' && (!entryName[1] || (entryName[1] == '.' && !entryName[2]))) return;
    // Worked out once, at the first entry kept, then copied into each record. clear() empties the
    // string, which makes the next entry rebuild both.
    if (entryDirectory.isEmpty()) {
        entryDirectory = path + "/";
        String full;
        path.fullPath(full);
        full.toSlashes();
        entryAbsoluteDirectory = full + "/";
    }
    if (isFolder) {
        FolderInfo* folder = new FolderInfo;
        folder->name = String(entryName);
        folder->directory = entryDirectory;
        folder->absoluteDirectory = entryAbsoluteDirectory;
        folders.pushBack(folder);
    } else {
        FileInfo* file = new FileInfo;
        file->name = String(entryName);
        file->directory = entryDirectory;
        file->absoluteDirectory = entryAbsoluteDirectory;
        file->fileSize = size;
        files.pushBack(file);
    }
}
