// Memory files: bounded copies in and out of the buffer.
#include "base/FileArray.h"

#include <cstring>

// Serves reads and writes from one memory buffer through a shared position, and frees that buffer
// on close or destruction only when it is owned.
FileArray::FileArray(void* buffer, int size, bool owns)
    : bytes(static_cast<unsigned char*>(buffer)),
      byteCount(buffer && size > 0 ? size : 0),
      ownsBuffer(owns ? 1 : 0) {
    // Depends on the pointer alone, so an empty buffer still counts as open, with size 0.
    opened = buffer ? 1 : 0;
}

FileArray::~FileArray() { freeBuffer(); }

void FileArray::freeBuffer() {
    if (ownsBuffer) delete[] bytes;
    if (ownsBuffer) bytes = nullptr;
    ownsBuffer = 0;
}

int FileArray::read(void* buffer, int count) {
    if (!buffer || !bytes || count <= 0 || position >= byteCount) return 0;
    // Clips to what is left: 10 bytes at position 8 with count 5 copies 2.
    int n = count < byteCount - position ? count : byteCount - position;
    std::memcpy(buffer, bytes + position, n);
    position += n;
    return n;
}

int FileArray::write(const void* buffer, int count) {
    if (!buffer || !bytes || count <= 0 || position >= byteCount) return 0;
    int n = count < byteCount - position ? count : byteCount - position;
    std::memcpy(bytes + position, buffer, n);
    position += n;
    return n;
}

int FileArray::seek(int offset, int origin) {
    position = seekWithin(position, byteCount, offset, origin);
    return position;
}

void FileArray::close() {
    if (ownsBuffer) {
        // Nulls bytes, so later reads and writes return 0.
        freeBuffer();
        byteCount = 0;
        position = 0;
    }
    FileInterface::close();
}
