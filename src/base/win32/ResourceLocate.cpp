// Finds a resource with FindResourceA / LoadResource / LockResource / SizeofResource in the
// module set with Resource::setModule, or in the program's own image.
#include "base/Resource.h"

#include <windows.h>

bool Resource::locate(int id, const char* type, const unsigned char*& bytes, int& size) {
    HMODULE module = static_cast<HMODULE>(getModule());
    if (!module) module = GetModuleHandleA(nullptr);
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!info) return false;
    HGLOBAL handle = LoadResource(module, info);
    if (!handle) return false;
    bytes = static_cast<const unsigned char*>(LockResource(handle));
    size = int(SizeofResource(module, info));
    return bytes != nullptr;
}
