// Folder listing through FindFirstFileA / FindNextFileA; a missing folder is made with
// CreateDirectoryA when asked.
#include "base/Directory.h"

#include <windows.h>

void Directory::scan(bool create) {
    files.deleteAll();
    folders.deleteAll();
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) {
        if (create) CreateDirectoryA(path.c_str(), nullptr);
        return;
    }
    valid = 1;
    do {
        bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        addEntry(data.cFileName, isFolder, int(data.nFileSizeLow));
    } while (FindNextFileA(search, &data));
    FindClose(search);
}
