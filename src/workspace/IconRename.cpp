// Rename target rules.
#include "workspace/IconRename.h"

#include "base/Log.h"
#include "base/Utf8.h"
#include "workspace/IconLabel.h"
#include "workspace/IconRecord.h"
#include "workspace/Shell.h"

#include <cctype>
#include <cstring>

namespace {

bool isReserved(const String& name) {
    // The device names count with any extension: "con.txt" still opens the console.
    const char* text = name.c_str();
    // The stem ends at the first dot, not the last: "con.tar.gz" is tested as "con".
    int stem = 0;
    while (stem < name.getLength() && text[stem] != '.') ++stem;
    // The zeros left after at most four copied characters terminate the string for strcmp; the
    // length test below keeps the copy inside the buffer.
    char upper[8] = {};
    if (stem < 3 || stem > 4) return false;
    for (int i = 0; i < stem; ++i) upper[i] = char(std::toupper(static_cast<unsigned char>(text[i])));
    static const char* const names[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* n : names)
        if (!std::strcmp(upper, n)) return true;
    // "com1.txt" is reserved, "com0" fails the digit range, and "com10" was already let through by
    // its stem of five.
    return stem == 4 && (!std::strncmp(upper, "COM", 3) || !std::strncmp(upper, "LPT", 3)) &&
           upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

Workspace::IconRename::Result Workspace::IconRename::target(const String& path, int type,
                                                            const String& newName,
                                                            bool extensionsShown,
                                                            String& newPath) {
    const char* text = newName.c_str();
    const int n = newName.getLength();
    bool onlyDots = true;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '/') return separator;
        if (c < 32 || std::strchr(":*?\"<>|", c)) return badCharacter;
        if (c != '.' && c != ' ') onlyDots = false;
    }
    if (onlyDots) return emptyName;
    // Names are UTF-8; anything else names no file.
    if (!Utf8::isValid(newName)) return badCharacter;
    if (text[n - 1] == '.' || text[n - 1] == ' ') return trailingDot;
    if (isReserved(newName)) return reservedName;

    const String normal = Shell::normalisePath(path);
    const String oldName = Shell::fileNamePart(normal);
    String result(normal.c_str(), normal.getLength() - oldName.getLength());
    if (result.isEmpty() || result.c_str()[result.getLength() - 1] != '\\') result = result + "\\";
    result = result + newName;
    if (IconLabel::hidesExtension(oldName, type, extensionsShown))
        result = result + oldName.findLast('.');
    if (IconRecord::pathLength(result) > IconRecord::kMaxPathLength) return tooLong;
    newPath = result;
    return accepted;
}

bool Workspace::IconRename::rename(const String& path, int type, const String& newName, String& newPath) {
    Shell& shell = Shell::current();
    const Result result = target(path, type, newName, shell.isExtensionShown(), newPath);
    if (result != accepted) {
        Log::info("IconRename: name \"%s\" refused (%i)", newName.c_str(), int(result));
        return false;
    }
    const uint32_t flags = Shell::kAllowUndo | Shell::kNoConfirmation | Shell::kSimpleProgress |
                           Shell::kNoConfirmMkdir;
    return shell.fileOperation(Shell::opRename, {Shell::normalisePath(path)}, newPath, flags)
        .succeeded;
}
