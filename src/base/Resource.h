// A read-only file over a resource of the program's module (RCDATA language texts, meshes,
// sounds). The module is the one set with setModule (the application stores its instance
// handle there at start-up; tests load another image as a data file); null means the program
// itself. Natively there is no image: without a module every Resource is not open and has size
// 0, and a module is the path of a folder of resource sources whose RCDATA resources are read
// from their files (tests of the whole desktop).
#pragma once

#include "base/FileInterface.h"

class Resource : public FileInterface {
public:
    // type: a resource type name or a numeric type made into a pointer (as MAKEINTRESOURCE);
    // rcData is the numeric type RCDATA.
    Resource(int id, const char* type);

    int read(void* buffer, int count) override;
    int seek(int offset, int origin) override;
    int tell() override { return position; }
    int size() override { return byteCount; }

    static const char* const rcData;
    static void setModule(void* module);
    static void* getModule();

private:
    // Finds the resource in the module; false when there is none.
    static bool locate(int id, const char* type, const unsigned char*& bytes, int& size);

    const unsigned char* bytes = nullptr;
    int byteCount = 0;
    int position = 0;
};
