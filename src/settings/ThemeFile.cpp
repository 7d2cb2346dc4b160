// Theme files: tagged little-endian records of the seventeen values, the three textures embedded,
// and an end marker. Theme files are passed between users, so the reader checks every value and
// every embedded record and keeps the theme's own value wherever the file is damaged; embedded
// textures are only ever written into the Temp folder of the themes.
#include "base/File.h"
#include "base/Log.h"
#include "settings/FileOps.h"
#include "settings/Theme.h"

#include <cctype>
#include <vector>

namespace {

const int kMaxNameLength = 255;

bool readFileInt(File& file, uint32_t& value) {
    unsigned char bytes[4];
    if (file.read(bytes, 4) != 4) return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
            uint32_t(bytes[3]) << 24;
    return true;
}

bool writeFileInt(File& file, uint32_t value) {
    unsigned char bytes[4] = {(unsigned char)value, (unsigned char)(value >> 8),
                              (unsigned char)(value >> 16), (unsigned char)(value >> 24)};
    return file.write(bytes, 4) == 4;
}

// A texture path as the file layer opens it: under the program folder or absolute.
String resolveTexture(const String& texturePath) {
    return FileOps::toPlatformSeparators(
        makeAbsolutePath(Settings::Theme::makeRelativePath(texturePath)));
}

bool samePath(const String& a, const String& b) {
    String left = FileOps::toPlatformSeparators(a), right = FileOps::toPlatformSeparators(b);
    left.toLower();
    right.toLower();
    return left == right;
}

// The bare file name an embedded record at the file's position will be unpacked as (the last
// component of its stored name); empty when the record is damaged. The position stays.
String peekRecordName(File& file) {
    const int start = file.tell();
    String result;
    uint32_t length = 0;
    if (readFileInt(file, length) && int32_t(length) > 0 && int32_t(length) <= kMaxNameLength &&
        int32_t(length) <= file.size() - file.tell()) {
        char buffer[kMaxNameLength];
        if (file.read(buffer, int(length)) == int(length)) {
            int begin = 0;
            for (int i = 0; i < int(length); ++i)
                if (buffer[i] == '/' || buffer[i] == '\\') begin = i + 1;
            result = String(buffer + begin, int(length) - begin);
        }
    }
    file.seek(start, 0);
    return result;
}

}  // namespace

void Settings::Theme::saveToFile() {
    Log::enter("Settings::Theme", "saveToFile");
    File file(path, true, true, false);
    if (!file.isOpen()) {
        file.close();
        Log::error("File could not be opened");
        return;
    }
    bool complete = true;
    for (int tag = 1; tag <= TagCount; ++tag) {
        if (const String* field = pathField(tag)) {
            if (field->isEmpty()) continue;
            complete = writeFileInt(file, uint32_t(tag)) && complete;
            file.embedFile(resolveTexture(*field));
            continue;
        }
        complete = writeFileInt(file, uint32_t(tag)) && writeFileInt(file, getRaw(tag)) && complete;
    }
    complete = writeFileInt(file, uint32_t(endMarker)) && complete;
    file.close();
    if (!complete) Log::info("Error in saveToFile(): the file was not written completely.");
    Log::leave();
}

void Settings::Theme::loadFromFile() {
    Log::enter("Settings::Theme", "loadFromFile");
    // Only a missing file is made from the theme's values. A file that exists but cannot be
    // opened (locked, unreadable) is somebody's theme and stays as it is.
    if (FileOps::isMissing(path)) {
        Log::info("The file is missing; it is written from the theme's values.");
        saveToFile();
        Log::leave();
        return;
    }
    File file(path, false, true, true);
    if (!file.isOpen()) {
        file.close();
        Log::error("File could not be opened");
        return;
    }

    std::vector<String> unpacked;
    uint32_t raw = 0;
    while (readFileInt(file, raw) && raw != 0) {
        const int tag = int32_t(raw);
        if (tag < 1 || tag > TagCount) {
            Log::info("Unknown tag %i skipped.", tag);
            continue;
        }
        if (String* field = pathField(tag)) {
            *field = unpackTexture(file, unpacked.data(), int(unpacked.size()));
            if (!field->isEmpty()) unpacked.push_back(*field);
            continue;
        }
        uint32_t value = 0;
        if (!readFileInt(file, value)) {
            Log::info("The record of tag %i is cut short.", tag);
            break;
        }
        if (isValid(tag, value))
            setRaw(tag, value);
        else
            Log::info("The value %i of tag %i is out of range; the theme keeps %i.", int32_t(value),
                      tag, int32_t(getRaw(tag)));
    }
    file.close();
    Log::leave();
}

String Settings::Theme::unpackTexture(File& file, const String* unpacked, int unpackedCount) const {
    // Textures unpack by file name, so a theme being previewed could replace a texture of the
    // same name that the current theme shows (or one this file unpacked for another tag). Such a
    // texture gets a numbered sub-folder of Temp instead.
    const String temp = Settings::get().getTempDirectory();
    const String fileName = peekRecordName(file);
    if (fileName.isEmpty()) return file.extractFile(temp);

    std::vector<String> inUse(unpacked, unpacked + unpackedCount);
    const Theme* current = Settings::get().getCurrentTheme();
    if (current != this) {
        for (const String* texture : {&current->customIconStyle, &current->customWall,
                                      &current->customFloor})
            if (!texture->isEmpty()) inUse.push_back(resolveTexture(*texture));
    }
    const char separator[2] = {FileOps::separator(), 0};
    String folder = temp;
    for (int k = 1;; ++k) {
        bool taken = false;
        for (const String& used : inUse) taken = taken || samePath(used, folder + fileName);
        if (!taken) break;
        String number;
        String::format(number, "%i", k);
        folder = temp + number + separator;
    }
    if (!(folder == temp)) FileOps::makeFolder(folder);
    return file.extractFile(folder);
}
