// Test-only window inspector for the whole-program tests, run under Wine next to the program:
//   WindowTool list                         one JSON object per window (top-level windows and all
//                                           their descendants): handle, parent, owner, process,
//                                           class, text (in full Unicode), style, visibility,
//                                           window and client rect
//   WindowTool post HWND MSG WPARAM LPARAM  PostMessageA (numbers decimal or 0x hex); prints 1 or 0
//   WindowTool size HWND WIDTH HEIGHT       gives the window that outer size, as a user's drag
//                                           of its border would; prints 1 or 0
//   WindowTool process PID                  one JSON object with the process's GDI and USER
//                                           object counts, kernel handle count and private bytes
//   WindowTool ping HWND                    SendMessageTimeout(WM_NULL), 5 s; prints 1 or 0
// Window classes and parent links are Win32 facts that X tools cannot see.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The text's UTF-16 units, those outside printable ASCII as JSON escapes (a pair stays a pair).
void printJsonString(const wchar_t* text) {
    std::putchar('"');
    for (const wchar_t* p = text; *p; ++p) {
        const unsigned unit = (unsigned)*p;
        if (unit == '"' || unit == '\\')
            std::printf("\\%c", (char)unit);
        else if (unit < 0x20 || unit >= 0x7f)
            std::printf("\\u%04x", unit);
        else
            std::putchar((char)unit);
    }
    std::putchar('"');
}

unsigned long handleValue(HWND window) { return (unsigned long)(ULONG_PTR)window; }

void printWindow(HWND window) {
    // Wide: window texts name files whose names the ANSI code page cannot hold.
    wchar_t className[256] = L"";
    wchar_t text[512] = L"";
    GetClassNameW(window, className, 256);
    GetWindowTextW(window, text, 512);
    HWND parent = GetAncestor(window, GA_PARENT);
    if (parent == GetDesktopWindow()) parent = nullptr;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    RECT rect = {}, client = {};
    GetWindowRect(window, &rect);
    GetClientRect(window, &client);
    std::printf("{\"hwnd\": %lu, \"parent\": %lu, \"owner\": %lu, \"pid\": %lu, \"class\": ",
                handleValue(window), handleValue(parent), handleValue(GetWindow(window, GW_OWNER)),
                (unsigned long)pid);
    printJsonString(className);
    std::printf(", \"text\": ");
    printJsonString(text);
    std::printf(", \"style\": %lu, \"exstyle\": %lu, \"visible\": %d, "
                "\"rect\": [%ld, %ld, %ld, %ld], \"client\": [%ld, %ld]}\n",
                (unsigned long)GetWindowLongA(window, GWL_STYLE),
                (unsigned long)GetWindowLongA(window, GWL_EXSTYLE), IsWindowVisible(window) ? 1 : 0,
                rect.left, rect.top, rect.right, rect.bottom, client.right, client.bottom);
}

void printTree(HWND window) {
    printWindow(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        printTree(child);
}

BOOL CALLBACK printTopLevel(HWND window, LPARAM) {
    printTree(window);
    return TRUE;
}

unsigned long number(const char* text) { return std::strtoul(text, nullptr, 0); }

// The figures a leak shows in; -1 for one that cannot be read.
int printProcess(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return 1;
    DWORD handles = 0;
    long handleCount = GetProcessHandleCount(process, &handles) ? (long)handles : -1;
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    double privateBytes = -1;
    if (GetProcessMemoryInfo(process, (PROCESS_MEMORY_COUNTERS*)&memory, sizeof memory))
        privateBytes = (double)memory.PrivateUsage;
    std::printf("{\"gdi\": %lu, \"user\": %lu, \"handles\": %ld, \"private\": %.0f}\n",
                (unsigned long)GetGuiResources(process, GR_GDIOBJECTS),
                (unsigned long)GetGuiResources(process, GR_USEROBJECTS), handleCount, privateBytes);
    CloseHandle(process);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        EnumWindows(printTopLevel, 0);
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "post") == 0) {
        BOOL posted = PostMessageA((HWND)(ULONG_PTR)number(argv[2]), (UINT)number(argv[3]),
                                   (WPARAM)number(argv[4]), (LPARAM)number(argv[5]));
        std::printf("%d\n", posted ? 1 : 0);
        return posted ? 0 : 1;
    }
    if (argc == 5 && std::strcmp(argv[1], "size") == 0) {
        BOOL sized = SetWindowPos((HWND)(ULONG_PTR)number(argv[2]), nullptr, 0, 0,
                                  (int)number(argv[3]), (int)number(argv[4]),
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        std::printf("%d\n", sized ? 1 : 0);
        return sized ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "process") == 0) return printProcess((DWORD)number(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "ping") == 0) {
        DWORD_PTR result = 0;
        BOOL answered = SendMessageTimeoutA((HWND)(ULONG_PTR)number(argv[2]), WM_NULL, 0, 0,
                                            SMTO_ABORTIFHUNG, 5000, &result) != 0;
        std::printf("%d\n", answered ? 1 : 0);
        return answered ? 0 : 1;
    }
    std::fprintf(stderr, "usage: WindowTool list | post HWND MSG WPARAM LPARAM | size HWND W H"
                         " | process PID | ping HWND\n");
    return 2;
}
