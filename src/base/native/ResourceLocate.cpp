// Native stand-in of the module's resources. The host build has no module image: without a
// module nothing is found. A module set with Resource::setModule is a folder of resource sources
// (the repository's resources/), given as its path: its Veldana.rc and the .rc files it includes
// name each resource's file, with the numbers of ResourceIds.h. Only RCDATA resources are served
// (their bytes are the file's as they are; the other types are not plain files in an image).
#include "base/Resource.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The RCDATA resources of one folder: number to file path, and the bytes of those read so far.
struct Folder {
    std::map<int, std::string> files;
    std::map<int, std::vector<unsigned char>> bytes;
};

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The quoted text of a line such as `#include "lang/lang.rc"` or `106 RCDATA "meshes/x.obj"`.
std::string quoted(const std::string& line) {
    const size_t open = line.find('"');
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// `#define NAME number` lines of a header.
void readDefines(const std::string& path, std::map<std::string, int>& numbers) {
    std::string text;
    if (!readText(path, text)) return;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string directive, name, value;
        if (!(words >> directive >> name >> value) || directive != "#define") continue;
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 0);
        if (end && *end == 0) numbers[name] = int(number);
    }
}

// One .rc file: its includes (file names relative to the folder, as the resource compiler's
// include path has it) and its RCDATA lines. Blocks such as dialogs never have RCDATA as their
// second word, and their lines are skipped.
void readScript(const std::string& folder, const std::string& name, std::map<std::string, int>& numbers,
                Folder& resources, int depth) {
    std::string text;
    if (depth > 8 || !readText(folder + "/" + name, text)) return;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first, second;
        if (!(words >> first)) continue;
        if (first == "#include") {
            std::string included = quoted(line);
            while (included.compare(0, 3, "../") == 0) included.erase(0, 3);
            if (included.size() > 2 && included.compare(included.size() - 2, 2, ".h") == 0)
                readDefines(folder + "/" + included, numbers);
            else if (!included.empty())
                readScript(folder, included, numbers, resources, depth + 1);
            continue;
        }
        if (!(words >> second) || second != "RCDATA") continue;
        const std::string file = quoted(line);
        if (file.empty()) continue;
        int id = -1;
        if (std::isdigit(static_cast<unsigned char>(first[0]))) {
            id = std::atoi(first.c_str());
        } else {
            auto number = numbers.find(first);
            if (number != numbers.end()) id = number->second;
        }
        if (id >= 0) resources.files[id] = folder + "/" + file;
    }
}

Folder& folderAt(const std::string& path) {
    static std::map<std::string, std::unique_ptr<Folder>> folders;
    std::unique_ptr<Folder>& folder = folders[path];
    if (!folder) {
        folder.reset(new Folder());
        std::map<std::string, int> numbers;
        readDefines(path + "/ResourceIds.h", numbers);
        readScript(path, "Veldana.rc", numbers, *folder, 0);
    }
    return *folder;
}

}  // namespace

bool Resource::locate(int id, const char* type, const unsigned char*& bytes, int& size) {
    const char* folderPath = static_cast<const char*>(getModule());
    if (!folderPath || type != rcData) return false;
    static std::mutex guard;
    std::lock_guard<std::mutex> lock(guard);
    Folder& folder = folderAt(folderPath);
    auto file = folder.files.find(id);
    if (file == folder.files.end()) return false;
    auto read = folder.bytes.find(id);
    if (read == folder.bytes.end()) {
        std::string text;
        if (!readText(file->second, text)) return false;
        read = folder.bytes.emplace(id, std::vector<unsigned char>(text.begin(), text.end())).first;
    }
    bytes = read->second.data();
    size = int(read->second.size());
    return !read->second.empty();
}
