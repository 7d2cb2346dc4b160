// The one interface of every readable or writable data source: disk file (File), module resource
// (Resource), memory buffer (FileArray) and archive member (Pack::File). Loaders read through it
// and do not care where the bytes come from. Objects made by open() delete themselves on close().
#pragma once

#include "base/FileInfo.h"
#include "base/String.h"

class FileInterface : public FileInfo {
public:
    virtual ~FileInterface();

    virtual int read(void* buffer, int count) = 0;
    // Reads one embedded-file record at the current position and writes its file into folder.
    // Returns the written file's path; an empty String when nothing was written (a failure, or a
    // record without data). Only disk files carry records.
    virtual String extractFile(const String& folder);
    virtual int write(const void* buffer, int count);
    // Appends one embedded-file record of the file at path; returns the data bytes written.
    virtual int embedFile(const String& path);
    // origin 0 from the start, 1 from the current position, 2 from the end (end + offset, as the C
    // runtime's lseek). Memory-based files keep the position within 0..size.
    virtual int seek(int offset, int origin) = 0;
    virtual int tell() = 0;
    virtual int size() = 0;
    // Releases what the object holds; deletes the object when delete-on-close is set.
    virtual void close();

    // A path "archive.pack:member" opens an archive member, any other path a disk file.
    static FileInterface* open(const String& path, bool create, bool binary, bool readOnly);

    bool isOpen() const { return opened != 0; }
    void setDeleteOnClose(bool flag) { deleteOnClose = flag ? 1 : 0; }

protected:
    // The position after seek (offset, origin) inside a memory of size bytes: anything outside
    // 0..size (a negative position counts as too large) becomes size.
    static int seekWithin(int position, int size, int offset, int origin);

    int opened = 0;
    int deleteOnClose = 0;
};
