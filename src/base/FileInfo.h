// Name and folder records of listed and opened files and folders. Every file object starts with
// a FileInfo; Directory listings hold them as entries.
#pragma once

#include "base/String.h"

struct FolderInfo {
    String name;               // without folder
    String directory;          // the folder part of the path as given, followed by "/"
    String absoluteDirectory;  // the full folder with "/" separators, followed by "/"
};

struct FileInfo {
    String name;
    String directory;
    String absoluteDirectory;
    int fileSize = 0;          // bytes; low 32 bits for listed files
};
