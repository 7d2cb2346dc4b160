// Selection of the shell in use, and the path helpers every shell user shares.
#include "workspace/Shell.h"

#include "base/Log.h"

namespace {

// Holds the pointer to the shell in use and compares paths as text, without touching the disk.
// Comparisons go through folded, which treats both slashes as one and ignores the case of A to Z
// only; other characters must match exactly.
Workspace::Shell*& installed() {
    static Workspace::Shell* shell = nullptr;
    return shell;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

char folded(char c) {
    if (c == '/') return '\\';
    if (c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
    return c;
}

}  // namespace

Workspace::Shell& Workspace::Shell::current() {
    // With nothing installed, or after use(nullptr), the platform's shell answers.
    Shell* shell = installed();
    return shell ? *shell : platform();
}

void Workspace::Shell::use(Shell* shell) { installed() = shell; }

Workspace::Shell::OperationResult Workspace::Shell::fileOperation(Operation operation,
                                                                   const std::vector<String>& from,
                                                                   const String& to,
                                                                   uint32_t flags) {
    for (const String& path : from) {
        if (hasWildcard(path)) {
            Log::info("Shell: file operation %i on \"%s\" refused: a wildcard in a path",
                      int(operation), path.c_str());
            return OperationResult();
        }
    }
    if (hasWildcard(to)) {
        Log::info("Shell: file operation %i to \"%s\" refused: a wildcard in a path",
                  int(operation), to.c_str());
        return OperationResult();
    }
    return performFileOperation(operation, from, to, flags);
}

bool Workspace::Shell::hasWildcard(const String& path) {
    const char* p = path.c_str();
    for (int i = 0; i < path.getLength(); ++i)
        if (p[i] == '*' || p[i] == '?') return true;
    return false;
}

String Workspace::Shell::normalisePath(const String& path) {
    String result(path);
    result.replace('/', '\\');
    return result;
}

bool Workspace::Shell::samePath(const String& a, const String& b) {
    // Folding maps one character to one, so different lengths can never match; "C:\Temp\" and
    // "C:\Temp" therefore differ.
    if (a.getLength() != b.getLength()) return false;
    const char* x = a.c_str();
    const char* y = b.c_str();
    for (int i = 0; i < a.getLength(); ++i)
        if (folded(x[i]) != folded(y[i])) return false;
    return true;
}

// Two paths get equal keys exactly when samePath holds, so keys can stand in for it in a map.
std::string Workspace::Shell::pathKey(const String& path) {
    std::string key(path.c_str(), size_t(path.getLength()));
    for (char& c : key) c = folded(c);
    return key;
}

bool Workspace::Shell::isInFolder(const String& folder, const String& path) {
    const char* f = folder.c_str();
    const char* p = path.c_str();
    int n = folder.getLength();
    // A trailing separator of the folder ("C:\Desktop\") names the same folder.
    while (n > 0 && isSeparator(f[n - 1])) --n;
    // For "C:\Desktop\" n becomes 10, and "c:/desktop/a.txt" passes with its separator at index
    // 10. The folder itself is too short, and "C:\Desktop2\a.txt" fails on the '2'.
    if (n == 0 || path.getLength() <= n + 1) return false;
    for (int i = 0; i < n; ++i)
        if (folded(f[i]) != folded(p[i])) return false;
    if (!isSeparator(p[n])) return false;
    // A further separator means a deeper level, and only direct children count.
    for (int i = n + 1; i < path.getLength(); ++i)
        if (isSeparator(p[i])) return false;
    return true;
}

String Workspace::Shell::fileNamePart(const String& path) {
    const char* p = path.c_str();
    int start = 0;
    for (int i = 0; i < path.getLength(); ++i)
        if (isSeparator(p[i])) start = i + 1;
    // "C:\Docs\a.txt" gives start 8 and "a.txt"; a path ending in a separator gives an empty name.
    return String(p + start, path.getLength() - start);
}

String Workspace::Shell::getSpecialItemPath(int item) {
    // The shell's published class identifiers of its special items.
    switch (item) {
        case myComputer: return "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
        case recycleBin: return "::{645FF040-5081-101B-9F08-00AA002F954E}";
        case desktop: return "::{00021400-0000-0000-C000-000000000046}";
        case internetExplorer: return "::{871C5380-42A0-1069-A2EA-08002B30309D}";
        case network: return "::{208D2C60-3AEA-1069-A2D7-08002B30309D}";
        case myDocuments: return "::{450D8FBA-AD25-11D0-98A8-0800361B1103}";
        default: return "";
    }
}
