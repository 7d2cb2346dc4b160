// The embedded-file record of disk files (theme files carry their textures in it). The reader
// takes its lengths and names from files users pass around, so every length is checked against
// the bytes left, the stored name is reduced to its last component and must be a plain file
// name, and the file is written only inside the given folder.
#include "base/File.h"

#include "base/Log.h"

#include <cctype>
#include <cstring>
#include <memory>

namespace {

const int kMaxNameLength = 255;  // longest file name component Windows accepts

// The text after the last "/" or backslash, or the whole text when it holds neither.
String lastComponent(const String& path) {
    const char* text = path.c_str();
    int start = 0;
    for (int i = 0; i < path.getLength(); ++i)
        if (text[i] == '/' || text[i] == '\\') start = i + 1;
    return String(text + start, path.getLength() - start);
}

bool isDeviceName(const char* name, int length) {
    // The part before the first "." with trailing blanks removed names the device: "con.txt",
    // "NUL " and "com1.jpg" all open a device on Windows.
    int end = 0;
    while (end < length && name[end] != '.') ++end;
    while (end > 0 && name[end - 1] == ' ') --end;
    char base[5] = {0};
    if (end < 3 || end > 4) return false;
    for (int i = 0; i < end; ++i) base[i] = char(std::toupper((unsigned char)name[i]));
    if (end == 3)
        return !std::strcmp(base, "CON") || !std::strcmp(base, "NUL") ||
               !std::strcmp(base, "PRN") || !std::strcmp(base, "AUX");
    bool port = !std::strncmp(base, "COM", 3) || !std::strncmp(base, "LPT", 3);
    return port && base[3] >= '1' && base[3] <= '9';
}

// A name that, joined to a folder, names a file inside that folder and nothing else.
bool isPlainFileName(const String& name) {
    int length = name.getLength();
    const char* text = name.c_str();
    if (length == 0 || length > kMaxNameLength) return false;
    if (!std::strcmp(text, ".") || !std::strcmp(text, "..")) return false;
    for (int i = 0; i < length; ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c < 32 || std::strchr(":/\\<>\"|?*", c)) return false;
    }
    // Windows drops trailing dots and blanks, so "x." would land as "x" and "..." as the folder.
    if (text[length - 1] == '.' || text[length - 1] == ' ') return false;
    return !isDeviceName(text, length);
}

bool readInt(FileInterface& file, int& value) {
    unsigned char bytes[4];
    if (file.read(bytes, 4) != 4) return false;
    value = int(unsigned(bytes[0]) | unsigned(bytes[1]) << 8 | unsigned(bytes[2]) << 16 |
                unsigned(bytes[3]) << 24);
    return true;
}

bool writeInt(FileInterface& file, int value) {
    unsigned char bytes[4] = {(unsigned char)value, (unsigned char)(value >> 8),
                              (unsigned char)(value >> 16), (unsigned char)(value >> 24)};
    return file.write(bytes, 4) == 4;
}

}  // namespace

int File::embedFile(const String& path) {
    if (!opened || path.isEmpty()) return 0;
    std::unique_ptr<unsigned char[]> data;
    int count = 0;
    {
        ::File source(path, false, true, true);
        if (source.isOpen()) {
            int length = source.size();
            data.reset(new unsigned char[length > 0 ? length : 1]);
            count = length > 0 ? source.read(data.get(), length) : 0;
            if (count < 0) count = 0;
            source.close();
        }
    }
    String fileName = lastComponent(path);
    writeInt(*this, fileName.getLength());
    if (fileName.getLength() > 0) write(fileName.c_str(), fileName.getLength());
    writeInt(*this, count);
    return count > 0 ? write(data.get(), count) : 0;
}

String File::extractFile(const String& folder) {
    if (!opened || folder.isEmpty()) return String();

    int nameLength = 0;
    if (!readInt(*this, nameLength)) return String();
    if (nameLength < 0 || nameLength > size() - tell()) {
        Log::info("Error in extractFile(): damaged record, name length %i.", nameLength);
        seek(0, 2);
        return String();
    }
    std::unique_ptr<char[]> nameBytes(new char[nameLength + 1]);
    if (read(nameBytes.get(), nameLength) != nameLength) return String();
    String storedName(nameBytes.get(), nameLength);

    int dataLength = 0;
    if (!readInt(*this, dataLength)) return String();
    if (dataLength < 0 || dataLength > size() - tell()) {
        Log::info("Error in extractFile(): damaged record, data length %i.", dataLength);
        seek(0, 2);
        return String();
    }

    String fileName = lastComponent(storedName);
    if (!isPlainFileName(fileName)) {
        Log::info("Error in extractFile(): rejected file name [%s].", storedName.c_str());
        seek(dataLength, 1);
        return String();
    }
    if (dataLength == 0) return String();

    std::unique_ptr<unsigned char[]> data(new unsigned char[dataLength]);
    if (read(data.get(), dataLength) != dataLength) {
        Log::info("Error in extractFile(): the data of [%s] is cut short.", fileName.c_str());
        return String();
    }

    char last = folder.c_str()[folder.getLength() - 1];
    String target = (last == '/' || last == '\\') ? folder + fileName : folder + "/" + fileName;
    ::File output(target, true, true, false);
    bool written = output.isOpen() && output.write(data.get(), dataLength) == dataLength;
    output.close();
    if (!written) {
        Log::info("Error in extractFile(): could not write [%s].", target.c_str());
        return String();
    }
    return target;
}
