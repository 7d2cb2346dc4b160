// Without the Windows shell there are no item pictures: no image list, no indices, no icons.
// Icons then show their material only.
#include "workspace/IconImages.h"

namespace {
class NoImages : public Workspace::IconImages {
public:
    bool openImageList() override { return false; }
    bool hasImageList() override { return false; }
    void closeImageList() override {}
    Image getFileIndex(const String&) override { return Image(); }
    Image getFileImage(const String&) override { return Image(); }
    Image getSpecialImage(int, bool) override { return Image(); }
    HICON__* getListIcon(int32_t) override { return nullptr; }
    HICON__* getLinkOverlay() override { return nullptr; }
    void destroyIcon(HICON__*) override {}
};
}  // namespace

Workspace::IconImages& Workspace::IconImages::platform() {
    static NoImages images;
    return images;
}
