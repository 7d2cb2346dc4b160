// The binary form of String: an int32 little-endian length, then the bytes, no terminator.
#include "base/String.h"

#include "base/FileInterface.h"
#include "base/Log.h"

#include <cstring>

bool String::write(FileInterface& file) const {
    const unsigned value = static_cast<unsigned>(length);
    const unsigned char header[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                     static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    if (file.write(header, 4) != 4) return false;
    return length == 0 || file.write(characters, length) == length;
}

bool String::read(FileInterface& file) {
    unsigned char header[4] = {0, 0, 0, 0};
    const int got = file.read(header, 4);
    release();
    if (got <= 0) {
        // Nothing delivered: the length counts as 0.
        allocate(0);
        return false;
    }
    if (got != 4) {
        Log::write("Error in String::read(): the length is cut off after %i bytes\n", got);
        return false;
    }
    const int count = static_cast<int>(header[0] | header[1] << 8 | header[2] << 16 | static_cast<unsigned>(header[3]) << 24);
    if (count < 0) {
        Log::write("Error in String::read(): the stored length (%i) is negative\n", count);
        return false;
    }
    // The stored length is not trusted: the text is read in growing steps, so a length beyond the
    // data that remains costs at most twice the data actually there, never the claimed amount.
    char* text = nullptr;
    int done = 0;
    int step = count < 4096 ? count : 4096;
    while (done < count) {
        if (step > count - done) step = count - done;
        char* bigger = new char[done + step + 1];
        if (done > 0) std::memcpy(bigger, text, done);
        delete[] text;
        text = bigger;
        const int part = file.read(text + done, step);
        if (part != step) {
            delete[] text;
            Log::write("Error in String::read(): the stored length (%i) exceeds the data\n", count);
            return false;
        }
        done += step;
        if (step < (1 << 30) / 2) step *= 2;
    }
    if (!text) {
        allocate(0);
        return true;
    }
    text[count] = 0;
    characters = text;
    length = count;
    return true;
}
