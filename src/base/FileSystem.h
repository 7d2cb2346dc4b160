// The platform side of disk files: the C runtime's descriptor calls, which differ between the
// builds only in text mode (Windows writes "\n" as CR LF and reads it back; the native stand-in
// has no text mode) and in the create permissions. Failures leave errno set.
#pragma once

namespace FileSystem {
// With create set an existing file is removed first and a new one opened for reading and
// writing; otherwise read-only or read/write. Returns the descriptor or -1.
int openFile(const char* path, bool create, bool binary, bool readOnly);
int readFile(int fd, void* buffer, int count);
int writeFile(int fd, const void* buffer, int count);
int seekFile(int fd, int offset, int origin);
int closeFile(int fd);
}
