// The interface of every readable or writable data source. Only the byte operations are declared
// here so far; the file layer adds the file information, opening and closing.
#pragma once

class FileInterface {
public:
    virtual ~FileInterface() = default;

    virtual int read(void* buffer, int count) = 0;
    virtual int write(const void* buffer, int count) = 0;
    // origin 0 from the start, 1 from the current position, 2 from the end.
    virtual int seek(int offset, int origin) = 0;
    virtual int tell() = 0;
    virtual int size() = 0;
};
