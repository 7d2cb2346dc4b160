// Listing of one disk folder: its files and its sub-folders, in the order the operating system
// reports them (Wine reports them unsorted). "." and ".." are left out.
#pragma once

#include "base/FileInfo.h"
#include "base/FolderInterface.h"
#include "base/List.h"
#include "base/String.h"

class Directory : public FolderInterface {
public:
    // With create set a missing folder is made (one level); its listing is then empty.
    Directory(const String& path, bool create);
    ~Directory() override;

    void scan(bool create);
    List<FileInfo*>& getFiles() { return files; }
    List<FolderInfo*>& getFolders() { return folders; }
    void clear() override;

private:
    void addEntry(const char* entryName, bool isFolder, int size);

    String path;
    String pattern;
    String entryDirectory;          // path + "/"
    String entryAbsoluteDirectory;  // full path with "/" separators + "/"
    List<FileInfo*> files;
    List<FolderInfo*> folders;
};
