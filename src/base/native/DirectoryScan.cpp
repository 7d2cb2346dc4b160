// Native stand-in for the folder listing: readdir over the folder of the search pattern (the
// pattern's "*" matches everything here).
#include "base/Directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

void Directory::scan(bool create) {
    files.deleteAll();
    folders.deleteAll();
    std::string folder = pattern.c_str();
    std::string::size_type star = folder.rfind('*');
    if (star != std::string::npos) folder.erase(star);
    if (folder.empty()) folder = ".";
    DIR* search = opendir(folder.c_str());
    if (!search) {
        if (create) mkdir(path.c_str(), 0755);
        return;
    }
    valid = 1;
    while (dirent* entry = readdir(search)) {
        struct stat info;
        std::string full = folder + (folder.back() == '/' ? "" : "/") + entry->d_name;
        if (stat(full.c_str(), &info) != 0) continue;
        addEntry(entry->d_name, S_ISDIR(info.st_mode), int(uint32_t(info.st_size)));
    }
    closedir(search);
}
