// The clipboard's file formats on Windows.
#include "workspace/win32/Clipboard.h"

#include "base/Log.h"
#include "base/Utf8.h"
#include "base/win32/WideText.h"
#include "workspace/ClipboardFormats.h"
#include "workspace/ItemIdList.h"
#include "workspace/Shell.h"
#include "workspace/win32/ShellItems.h"

#include <cstring>

#include <shlobj.h>

namespace {

using Bytes = Workspace::ClipboardFormats::Bytes;

// The window is kept in a function's static and handed out by reference, so setOwner and
// clipboardOwner share one variable.
HWND& ownerWindow() {
    static HWND window = nullptr;
    return window;
}

// The set window counts only while it still exists; after its destruction the hidden one takes
// over. That one is message-only, created at the first need and then kept.
HWND clipboardOwner() {
    if (ownerWindow() && IsWindow(ownerWindow())) return ownerWindow();
    static HWND hidden = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         GetModuleHandleA(nullptr), nullptr);
    return hidden;
}

// Another program may hold the clipboard for a moment.
bool openClipboard() {
    HWND owner = clipboardOwner();
    // Five tries with 10 ms after each failure, so a clipboard held elsewhere blocks the calling
    // thread for about 50 ms before the call gives up.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    Log::info("Clipboard: cannot be opened (error %lu)", GetLastError());
    return false;
}

// Copies bytes into movable global memory, the kind SetClipboardData requires. The caller owns the
// block and must free it unless the clipboard accepts it.
HGLOBAL toGlobal(const Bytes& bytes) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, bytes.size());
    if (!memory) return nullptr;
    void* data = GlobalLock(memory);
    if (!data) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    return memory;
}

// The bytes of one format; empty when the clipboard (already open) holds none.
Bytes readFormat(UINT format) {
    HANDLE memory = GetClipboardData(format);
    if (!memory) return {};
    // The block may be larger than what was asked for when it was allocated, so the result can
    // carry spare bytes at its end.
    const size_t size = GlobalSize(memory);
    const void* data = GlobalLock(memory);
    if (!data) return {};
    // Copied because the block belongs to the clipboard: it must not be freed here, and cannot be
    // relied on once the clipboard is closed.
    Bytes bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    GlobalUnlock(memory);
    return bytes;
}

// Registering a name again gives the same number, so these two can be called at each use without
// keeping the result.
UINT idListFormat() { return RegisterClipboardFormatA(CFSTR_SHELLIDLIST); }
UINT dropEffectFormat() { return RegisterClipboardFormatA(CFSTR_PREFERREDDROPEFFECT); }

}  // namespace

void Workspace::Clipboard::setOwner(HWND window) { ownerWindow() = window; }

bool Workspace::Clipboard::putFiles(const std::vector<String>& paths, int effect) {
    std::vector<std::u16string> names;
    std::vector<Bytes> items;
    for (const String& path : paths) {
        std::wstring wide;
        const String normal = Shell::normalisePath(path);
        // A paste hands the list to the shell's file operation, which reads "*" and "?" as
        // wildcards: such a name would reach other files.
        if (Shell::hasWildcard(normal) || !WideText::toWide(normal, wide) || wide.empty()) {
            Log::info("Clipboard: path \"%s\" left out", path.c_str());
            continue;
        }
        names.push_back(std::u16string(wide.begin(), wide.end()));
        // Each item as its whole list from the desktop root, so it keeps its own folder.
        LPITEMIDLIST list = ShellItems::parse(normal);
        if (list) {
            Bytes item = ItemIdList::bytes(reinterpret_cast<const uint8_t*>(list));
            if (!item.empty()) items.push_back(item);
            CoTaskMemFree(list);
        }
    }
    if (names.empty()) return false;

    struct Format {
        UINT format;
        HGLOBAL memory;
    };
    Format formats[3] = {{CF_HDROP, toGlobal(ClipboardFormats::dropFiles(names))},
                         {idListFormat(), nullptr},
                         {dropEffectFormat(), toGlobal(ClipboardFormats::dropEffect(effect))}};
    // Without an item for every name, the id list would disagree with the drop list.
    if (items.size() == names.size()) formats[1].memory = toGlobal(ClipboardFormats::idListArray(items));
    bool put = false;
    if (formats[0].memory && formats[2].memory && openClipboard()) {
        if (EmptyClipboard()) {
            put = true;
            for (Format& f : formats) {
                if (!f.memory) continue;
                if (SetClipboardData(f.format, f.memory)) {
                    f.memory = nullptr;  // the clipboard owns it now
                } else {
                    Log::info("Clipboard: format %u refused (error %lu)", f.format,
                              GetLastError());
                    put = put && f.format != CF_HDROP;
                }
            }
        } else {
            Log::info("Clipboard: cannot be emptied (error %lu)", GetLastError());
        }
        CloseClipboard();
    }
    for (Format& f : formats)
        if (f.memory) GlobalFree(f.memory);
    return put;
}

int Workspace::Clipboard::getDropEffect() {
    // Availability can be asked without opening the clipboard, so the retries are spent only when
    // the format is there. A clipboard that stays busy also gives -1.
    if (!IsClipboardFormatAvailable(dropEffectFormat()) || !openClipboard()) return -1;
    const Bytes bytes = readFormat(dropEffectFormat());
    CloseClipboard();
    return ClipboardFormats::readDropEffect(bytes.data(), bytes.size());
}

Workspace::Shell::ClipboardRead Workspace::Clipboard::getFiles(std::vector<String>& paths) {
    paths.clear();
    if (!IsClipboardFormatAvailable(CF_HDROP)) return Shell::clipboardNoFiles;
    if (!openClipboard()) return Shell::clipboardBusy;
    const Bytes bytes = readFormat(CF_HDROP);
    CloseClipboard();
    std::vector<std::u16string> wide;
    std::vector<std::string> narrow;
    if (!ClipboardFormats::readDropFiles(bytes.data(), bytes.size(), wide, narrow)) {
        Log::info("Clipboard: damaged drop list of %u bytes", unsigned(bytes.size()));
        return Shell::clipboardNoFiles;
    }
    // A narrow list (an older program's) is in the system's code page.
    for (const std::string& name : narrow)
        paths.push_back(WideText::fromAnsi(name.c_str(), int(name.size())));
    for (const std::u16string& name : wide) paths.push_back(Utf8::fromUtf16(name));
    return paths.empty() ? Shell::clipboardNoFiles : Shell::clipboardFiles;
}

bool Workspace::Clipboard::containsFile(const String& path) {
    std::vector<String> files;
    // A busy clipboard counts as not holding the path, so false is no proof of absence.
    if (getFiles(files) != Shell::clipboardFiles) return false;
    for (const String& file : files)
        if (Shell::samePath(file, path)) return true;
    return false;
}
