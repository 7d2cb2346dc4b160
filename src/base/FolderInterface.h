// Base of the things that hold files: a disk folder listing (Directory) and an archive (Pack).
#pragma once

#include "base/FileInfo.h"

class FolderInterface : public FolderInfo {
public:
    virtual ~FolderInterface() {}
    virtual void clear() = 0;
    bool isValid() const { return valid != 0; }

protected:
    int valid = 0;
};
