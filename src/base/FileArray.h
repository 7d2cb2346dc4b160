// A file over a memory buffer (HTTP bodies, tests). Reads and writes stay inside the buffer;
// writing never grows it. An owned buffer must come from new char[] / new unsigned char[].
#pragma once

#include "base/FileInterface.h"

class FileArray : public FileInterface {
public:
    FileArray(void* buffer, int size, bool owns);
    ~FileArray() override;

    int read(void* buffer, int count) override;
    int write(const void* buffer, int count) override;
    int seek(int offset, int origin) override;
    int tell() override { return position; }
    int size() override { return byteCount; }
    void close() override;

private:
    void freeBuffer();

    unsigned char* bytes;
    int byteCount;
    int position = 0;
    int ownsBuffer;
};
