// A disk file over a C runtime descriptor. Text mode (binary off) writes "\n" as CR LF on
// Windows. File also writes and reads the embedded-file record that theme files carry:
// int32 name length, the name, int32 data length, the data (little-endian, no padding).
#pragma once

#include "base/FileInterface.h"

class File : public FileInterface {
public:
    // create: an existing file is removed and a new, empty one opened for reading and writing.
    // Otherwise read-only or read/write. A failed open leaves the object not open and logs why.
    File(const String& path, bool create, bool binary, bool readOnly);
    ~File() override;

    int read(void* buffer, int count) override;
    int write(const void* buffer, int count) override;
    int seek(int offset, int origin) override;
    int tell() override;
    // The larger of the known size and the current position, so a file grows as it is written.
    int size() override;
    void close() override;

    int embedFile(const String& path) override;
    String extractFile(const String& folder) override;

private:
    int descriptor = -1;
};
