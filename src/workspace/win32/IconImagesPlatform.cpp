// The Windows shell's item pictures: SHGetFileInfoW for indices, attributes and icons, the
// shell's link overlay from shell32's own icons, and the system image list at its extra-large
// size through SHGetImageList, which older shells export by ordinal 727 only. Every identifier
// list and every unwanted icon is freed here.
#include "workspace/IconImages.h"

#include "base/Log.h"
#include "base/win32/WideText.h"
#include "workspace/DesktopItem.h"

#include <windows.h>
#include <commctrl.h>
#include <commoncontrols.h>
#include <shellapi.h>
#include <shlobj.h>

namespace {

// {46EB5926-582E-4017-9FDF-E8998DAA0950}
const IID kImageListId = {0x46EB5926, 0x582E, 0x4017, {0x9F, 0xDF, 0xE8, 0x99, 0x8D, 0xAA, 0x09, 0x50}};

using GetImageList = HRESULT(WINAPI*)(int, REFIID, void**);

constexpr WORD kLinkOverlayIcon = 30;

int csidlOf(int type) {
    switch (type) {
    case Workspace::DesktopItem::myComputer: return CSIDL_DRIVES;
    case Workspace::DesktopItem::internetExplorer: return CSIDL_INTERNET;
    case Workspace::DesktopItem::network: return CSIDL_NETWORK;
    default: return CSIDL_PERSONAL;
    }
}

class ShellImages : public Workspace::IconImages {
public:
    bool openImageList() override {
        if (list) return true;
        HMODULE shell = LoadLibraryA("Shell32.dll");
        if (shell) {
            FARPROC entry = GetProcAddress(shell, "SHGetImageList");
            if (!entry) entry = GetProcAddress(shell, MAKEINTRESOURCEA(727));
            if (entry) {
                void* found = nullptr;
                if (SUCCEEDED(reinterpret_cast<GetImageList>(reinterpret_cast<void*>(entry))(SHIL_EXTRALARGE,
                                                                                               kImageListId, &found)))
                    list = static_cast<IImageList*>(found);
            }
            // The list stays valid: shell32 is loaded by the program for its other shell calls.
            FreeLibrary(shell);
        }
        if (!list) Log::write("Error in SHGetImageList\n");
        return list != nullptr;
    }
    bool hasImageList() override { return list != nullptr; }
    void closeImageList() override {
        if (list) list->Release();
        list = nullptr;
        // The shell hands every caller its one system list; asking again must find it alive.
    }

    Image getFileIndex(const String& path) override {
        // The index of the large list and the link attribute together; SHGFI_SYSICONINDEX makes
        // no icon handle that would only be destroyed again.
        SHFILEINFOW info = {};
        info.dwAttributes = SFGAO_LINK;
        Image image;
        std::wstring wide;
        if (!WideText::toWide(path, wide) ||
            !SHGetFileInfoW(wide.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                            SHGFI_SYSICONINDEX | SHGFI_LARGEICON | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED))
            return image;
        image.index = info.iIcon;
        image.link = (info.dwAttributes & SFGAO_LINK) != 0;
        return image;
    }

    Image getFileImage(const String& path) override {
        SHFILEINFOW info = {};
        const UINT flags = SHGFI_ICON | SHGFI_LARGEICON;
        Image image;
        std::wstring wide;
        if (!WideText::toWide(path, wide) ||
            !SHGetFileInfoW(wide.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info), flags))
            return image;
        return keep(info, true);
    }

    Image getSpecialImage(int type, bool wantIcon) override {
        Image image;
        LPITEMIDLIST items = nullptr;
        if (FAILED(SHGetSpecialFolderLocation(nullptr, csidlOf(type), &items)) || !items) return image;
        SHFILEINFOW info = {};
        if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(items), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                           SHGFI_PIDL | SHGFI_ICON | SHGFI_LARGEICON))
            image = keep(info, wantIcon);
        CoTaskMemFree(items);
        return image;
    }

    HICON__* getListIcon(int32_t index) override {
        HICON icon = nullptr;
        if (!list || index < 0 || FAILED(list->GetIcon(index, ILD_TRANSPARENT, &icon))) return nullptr;
        return icon;
    }

    // Shell32's icon 30 is the overlay the shell draws over shortcuts: the arrow in the lower
    // left corner of an otherwise transparent icon.
    HICON__* getLinkOverlay() override {
        HMODULE shell = GetModuleHandleW(L"shell32.dll");
        if (!shell) return nullptr;
        return static_cast<HICON>(LoadImageW(shell, MAKEINTRESOURCEW(kLinkOverlayIcon), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    }

    void destroyIcon(HICON__* icon) override {
        if (icon) DestroyIcon(icon);
    }

private:
    static Image keep(SHFILEINFOW& info, bool wantIcon) {
        Image image;
        image.index = info.iIcon;
        if (wantIcon)
            image.icon = info.hIcon;
        else if (info.hIcon)
            DestroyIcon(info.hIcon);
        return image;
    }

    IImageList* list = nullptr;
};

}  // namespace

Workspace::IconImages& Workspace::IconImages::platform() {
    static ShellImages images;
    return images;
}
