// The platform side of the path helpers: the running program's file name, a path's absolute form
// and the separator the program's folder ends with.
#pragma once

namespace PathPlatform {
// Both write a terminated path of at most size - 1 characters and return its length; 0 on failure.
int getModuleFileName(char* buffer, int size);
int getFullPathName(const char* path, char* buffer, int size);
char separator();
}
