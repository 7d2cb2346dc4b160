// The system's colour and open dialogs, message boxes (through UserMessage, so automated runs do
// not block) and the shell's open verb.
#include "settings/win32/DialogServices.h"

#include "base/UserMessage.h"

#include <commdlg.h>
#include <shellapi.h>

#include <cstring>

namespace {

class SystemDialogServices : public DialogServices {
public:
    bool chooseColour(HWND owner, COLORREF& colour, COLORREF* custom) override {
        CHOOSECOLORA choose = {};
        choose.lStructSize = sizeof choose;
        choose.hwndOwner = owner;
        choose.rgbResult = colour;
        choose.lpCustColors = custom;
        // Without CC_RGBINIT the dialog ignores rgbResult and would not start at the caller's
        // colour.
        choose.Flags = CC_RGBINIT | CC_FULLOPEN;
        if (!ChooseColorA(&choose)) return false;
        colour = choose.rgbResult;
        return true;
    }

    bool openPicture(HWND owner, String& path) override {
        char file[MAX_PATH] = {0};
        // At most 259 characters are copied, so the zeroed last byte of the 260 keeps a longer
        // path terminated.
        std::strncpy(file, path.c_str(), MAX_PATH - 1);
        OPENFILENAMEA open = {};
        open.lStructSize = sizeof open;
        open.hwndOwner = owner;
        // Name and pattern alternate, and the list ends at two nulls: the written one and the
        // literal's own.
        open.lpstrFilter =
            "JPEG (*.jpg)\0*.jpg\0Bitmap (*.bmp)\0*.bmp\0PCX (*.pcx)\0*.pcx\0Targa (*.tga)\0*.tga\0";
        open.lpstrFile = file;
        open.nMaxFile = MAX_PATH;
        open.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
        if (!GetOpenFileNameA(&open)) return false;
        path = String(file);
        return true;
    }

    int message(HWND owner, const char* text, const char* caption, UINT style) override {
        return UserMessage::show(owner, text, caption, style);
    }

    void openInShell(HWND owner, const char* target) override {
        ShellExecuteA(owner, nullptr, target, nullptr, nullptr, SW_SHOWDEFAULT);
    }

    // A failure is not reported: the link counts as visited all the same.
    void openAddress(const char* address) override {
        SHELLEXECUTEINFOA info = {};
        info.cbSize = sizeof info;
        info.lpVerb = "open";
        info.lpFile = address;
        info.nShow = SW_SHOWNORMAL;
        ShellExecuteExA(&info);
    }
};

DialogServices*& installed() {
    static DialogServices* services = nullptr;
    return services;
}

}  // namespace

DialogServices& DialogServices::current() {
    static SystemDialogServices system;
    return installed() ? *installed() : system;
}

void DialogServices::use(DialogServices* fake) { installed() = fake; }
