// Start-up and shutdown of the program: command line, trace log, single instance, the window
// classes and the main window as a child of the shell's desktop list view (or, with
// "-windowed", an ordinary overlapped window).
#include "app/win32/Application.h"

#include "app/CommandLine.h"
#include "app/UILanguage.h"
#include "base/Language.h"
#include "base/Log.h"
#include "base/PathPlatform.h"
#include "base/UserMessage.h"
#include "settings/win32/DialogTools.h"

#include <shellapi.h>

#include <cstdlib>

namespace {

const char* const kWindowClass = "Veldana Window Class";
const char* const kHelperWindowClass = "Veldana Helper Window Class";

HINSTANCE instanceHandle = nullptr;
// Stays null until checkSingleInstance has created the mutex as the first instance. Windows drops
// the name when the last handle to it closes, so this one stays open until exit.
HANDLE instanceMutex = nullptr;

void closeInstanceMutex() {
    if (instanceMutex) {
        CloseHandle(instanceMutex);
        instanceMutex = nullptr;
    }
}

// The full path of the program file; empty when it cannot be read.
String getModulePath() {
    char* buffer = getPathBuffer();
    int length = PathPlatform::getModuleFileName(buffer, PathBufferSize);
    // A zero or negative length gives an empty string, so a failed call never reaches the String
    // constructor as a negative count.
    return String(buffer, length > 0 ? length : 0);
}

// "Protokoll.txt" in the program's folder.
void openLog() {
    String folder;
    getProgramDirectory(folder);
    Log::open((folder + "Protokoll.txt").c_str());
}

}  // namespace

bool checkSingleInstance() {
    String name;
    getModulePath().getFilename(name);
    Log::info("Instance mutex: %s", name.c_str());
    // The mutex is created unowned because nobody ever waits on it; only the existence of its name
    // counts.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    if (!mutex) return true;
    // CreateMutexA also returns a valid handle when the name exists already, so the last error
    // alone tells the two cases apart. It has to be read before another call can change it.
    // Closing this second handle leaves the running instance's mutex in place.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return true;
    }
    instanceMutex = mutex;
    std::atexit(closeInstanceMutex);
    return false;
}

// The object is built on the first call, and with it the registry key is opened, so that call also
// settles whether this is the first run.
Application& Application::get() {
    static Application application;
    return application;
}

Application::Application() {
    registryKey = Registry::openKey("Veldana", false);
    // A failed open counts as the first run, and firstRun is set even if the second attempt yields
    // no key either. chooseLanguage relies on the flag.
    if (!registryKey) {
        registryKey = Registry::openKey("Veldana", true);
        firstRun = true;
    }
}

Application::~Application() { Registry::closeKey(registryKey); }

// Kinds 1 and 2 come from the program's own resources, so run must have stored instanceHandle
// before they are asked for. The cursor is shown at once and also kept, because windowProc sets it
// again on later mouse moves.
void Application::setCursor(int kind) {
    if (kind == 0)
        cursor = LoadCursorA(nullptr, IDC_ARROW);
    else if (kind == 1)
        cursor = LoadCursorA(instanceHandle, MAKEINTRESOURCEA(171));
    else if (kind == 2)
        cursor = LoadCursorA(instanceHandle, MAKEINTRESOURCEA(172));
    SetCursor(cursor);
}

int Application::run(HINSTANCE instance, const String& commandLine, int showCommand) {
    // Comes first because the cursor, both window classes and the main window are all created with
    // this handle.
    instanceHandle = instance;
    CommandLine options = CommandLine::parse(commandLine);
    if (options.log) openLog();
    Log::enter("Application", "run");
    Log::info("Command line: %s", commandLine.c_str());
    Log::info("windowed: %i, width: %i, height: %i", options.windowed ? 1 : 0, options.width,
              options.height);

    Language& language = Language::get();
    language.loadFromResource(138, language.addLanguage("Deutsch"));
    language.loadFromResource(139, language.addLanguage("English"));
    language.loadFromResource(186, language.addLanguage("Svenska"));
    language.loadFromResource(187, language.addLanguage("Hungarian"));
    // Needs the four languages added above: it either finds one by name or loads the stored
    // choice.
    chooseLanguage();

    // Checked only after the language is chosen, so that the message appears in the user's
    // language. The box must also come before shutdown, which clears the texts.
    if (checkSingleInstance()) {
        UserMessage::show(language.getText("App_Already_Running").c_str(),
                          language.getText("Info").c_str(), MB_ICONINFORMATION);
        shutdown();
        Log::error("another instance is running");
        return -1;
    }

    // Must precede the registration, which copies the cursor into the window class.
    setCursor(0);
    if (!registerWindowClasses()) {
        UserMessage::show("Window Class could not be registered", "Error", MB_OK);
        shutdown();
        Log::error("window class not registered");
        return -1;
    }
    // Looks up the shell's list view that createMainWindow then reads as parent or owner.
    DialogTools::findDesktopListView();
    if (!createMainWindow(options, showCommand)) {
        UnregisterClassA(kWindowClass, instanceHandle);
        UserMessage::show("Window could not be created", "Error", MB_OK);
        shutdown();
        Log::error("main window not created");
        return -1;
    }

    // Direct3D, audio, fonts, the tray icon, the workspace and the tips balloon start here, and
    // the first frame is drawn, once those subsystems exist.

    int exitCode = runMainLoop();
    // WM_DESTROY posts the quit message, so after a normal end of the loop the window is already
    // gone and its class can be unregistered.
    UnregisterClassA(kWindowClass, instanceHandle);
    shutdown();
    Log::info("Exit code: %i", exitCode);
    Log::leave();
    return exitCode;
}

// On the first run the language follows the Windows user interface language and is stored;
// later runs take the stored one.
void Application::chooseLanguage() {
    Language& language = Language::get();
    if (firstRun) {
        LANGID uiLanguage = GetUserDefaultUILanguage();
        language.setCurrent(language.findLanguage(uiLanguageName(uiLanguage)));
        language.save(registryKey, "Language");
        Log::info("UI language: 0x%04X", (unsigned)uiLanguage);
    } else {
        language.load(registryKey, "Language");
    }
    Log::info("Language: %s", language.getLanguageName(language.getCurrent()).c_str());
}

bool Application::registerWindowClasses() {
    Log::enter("Application", "registerWindowClasses");
    // Zeroing leaves the background brush null, so Windows does not erase the window's background
    // by itself.
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instanceHandle;
    windowClass.hIcon = LoadIconA(instanceHandle, MAKEINTRESOURCEA(184));
    windowClass.hCursor = cursor;
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassA(&windowClass)) {
        Log::error("RegisterClassA failed for %s", kWindowClass);
        return false;
    }

    // A throw-away helper window: created and destroyed at once.
    WNDCLASSA helperClass = {};
    helperClass.style = CS_DBLCLKS;
    helperClass.lpfnWndProc = DefWindowProcA;
    helperClass.hInstance = instanceHandle;
    helperClass.lpszClassName = kHelperWindowClass;
    if (!RegisterClassA(&helperClass)) {
        // Takes back the first registration, so that false always means no class is left behind.
        // The caller depends on this: it unregisters the main class only when creating the window
        // fails.
        UnregisterClassA(kWindowClass, instanceHandle);
        Log::error("RegisterClassA failed for %s", kHelperWindowClass);
        return false;
    }
    HWND helper = CreateWindowExA(0, kHelperWindowClass, "Helper", WS_POPUP | WS_VISIBLE, 0, 0, 0,
                                  0, nullptr, nullptr, instanceHandle, nullptr);
    // A helper that could not be created is no failure. One that exists must be destroyed first,
    // since a class cannot be unregistered while it has a window.
    if (helper) DestroyWindow(helper);
    UnregisterClassA(kHelperWindowClass, instanceHandle);
    Log::leave();
    return true;
}

// In both modes rect.right and rect.bottom hold a width and a height, not coordinates, because
// they go straight to CreateWindowExA. Windowed with 800 x 600, rect is {10, 10, 800, 600} and the
// window reaches from x = 10 to x = 810.
bool Application::createMainWindow(const CommandLine& options, int showCommand) {
    Log::enter("Application", "createMainWindow");
    HWND listView = DialogTools::getDesktopHandles().listView;
    Log::info("hWndSysListView: 0x%08X", (unsigned)(UINT_PTR)listView);
    DWORD style;
    RECT rect;
    if (options.windowed) {
        // The list view, when there is one, becomes the owner of the overlapped window.
        style = WS_VISIBLE | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;
        rect = {10, 10, options.width, options.height};
    } else {
        style = WS_CHILD | WS_VISIBLE;
        RECT client = {0, 0, 0, 0};
        // A client rectangle starts at 0, 0, so its right and bottom are its size. Without a list
        // view the size stays zero and the child window has no parent, which makes CreateWindowExA
        // fail and the start-up end.
        if (listView) GetClientRect(listView, &client);
        rect = {0, 0, client.right, client.bottom};
    }
    window = CreateWindowExA(0, kWindowClass, "Veldana", style, rect.left, rect.top, rect.right,
                             rect.bottom, listView, nullptr, instanceHandle, nullptr);
    if (!window) {
        Log::write("Error: CreateWindow fail.\n");
        Log::write("rect.left: %i , rect.top: %i\n", (int)rect.left, (int)rect.top);
        Log::write("rect.right: %i , rect.bottom: %i\n", (int)rect.right, (int)rect.bottom);
        Log::write("hWndSysListView: 0x%08X\n", (unsigned)(UINT_PTR)listView);
        Log::error("CreateWindowExA failed");
        return false;
    }
    Log::info("Window: %i, %i, %i x %i", (int)rect.left, (int)rect.top, (int)rect.right,
              (int)rect.bottom);
    DragAcceptFiles(window, TRUE);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    // Puts the window below its siblings; the zeros are ignored because of the no-size and no-move
    // flags.
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
    Log::leave();
    return true;
}

int Application::runMainLoop() {
    Log::info("Main loop");
    MSG message = {};
    for (;;) {
        // GetMessageA has three outcomes: 0 for the quit message, -1 for an error and otherwise a
        // message to dispatch. Testing only for non-zero would dispatch after an error.
        BOOL result = GetMessageA(&message, nullptr, 0, 0);
        if (result == 0) return (int)message.wParam;
        if (result == -1) return -1;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Runs on every way out of run, after the last use of a language text.
void Application::shutdown() {
    Log::enter("Application", "shutdown");
    // The workspace, the tips balloon and the Direct3D objects are released here once those
    // subsystems exist; the Direct3D release then also clears the language texts.
    Language::get().clear();
    Log::leave();
}

LRESULT CALLBACK Application::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        // Returning TRUE stops further handling. DefWindowProcA would put back the class cursor,
        // the arrow set at registration, and undo setCursor.
        case WM_SETCURSOR:
            SetCursor(get().cursor);
            return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
