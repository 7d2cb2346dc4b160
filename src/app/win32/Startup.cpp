// Start-up and shutdown of the program: command line, trace log, COM, language, single
// instance, the window classes and the main window as a child of the shell's desktop list view
// (or, with "-windowed", an ordinary overlapped window), Direct3D, audio, fonts, the tray icon,
// the desktop, the tips, the first frame and the tray menu; then the main loop.
#include "app/win32/Application.h"

#include "app/ApplicationSettingsTarget.h"
#include "app/CommandLine.h"
#include "app/InfoToolTip.h"
#include "app/UILanguage.h"
#include "app/win32/ApplicationDialogHost.h"
#include "app/win32/StartupFigures.h"
#include "app/win32/WindowsLoopHost.h"
#include "app/win32/WorkspaceCalls.h"
#include "base/Language.h"
#include "base/Log.h"
#include "base/PathPlatform.h"
#include "base/UserMessage.h"
#include "audio/Audio.h"
#include "physics/EntityPhysics.h"
#include "render/CD3D.h"
#include "scenery/Scenery.h"
#include "widgets/UIFont.h"
#include "widgets/WidgetEngineSteps.h"
#include "widgets/Widget.h"
#include "settings/Settings.h"
#include "settings/win32/DialogTools.h"
#include "settings/win32/SettingsDialogHost.h"
#include "workspace/IconSet.h"
#include "workspace/SettingsLink.h"
#include "workspace/StepTimes.h"
#include "workspace/Workspace.h"
#include "workspace/win32/Clipboard.h"
#include "app/win32/Dialogs.h"
#include "ResourceIds.h"

#include <d3d9.h>
#include <mmsystem.h>
#include <dsound.h>
#include <shellapi.h>

#include <objbase.h>

#include <cstdlib>

namespace {

const char* const kWindowClass = "Veldana Window Class";
const char* const kHelperWindowClass = "Veldana Helper Window Class";

HINSTANCE instanceHandle = nullptr;
HANDLE instanceMutex = nullptr;

// The settings dialog's view of this program, installed once the main window exists.
std::unique_ptr<ApplicationDialogHost> dialogHost;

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
    return String(buffer, length > 0 ? length : 0);
}

// The first run's question how the icons are laid out: only an explicit "Ordered" gives the grid.
// Where boxes are switched off (VELDANA_NO_MESSAGEBOX=1, unattended runs) the question is traced
// and answered "Unordered" as closing the dialog would.
int askFirstRunPlacement(HINSTANCE instance, HWND owner) {
    const char* quiet = std::getenv("VELDANA_NO_MESSAGEBOX");
    INT_PTR answer = IDC_FIRST_RUN_UNORDERED;
    if (quiet && quiet[0] == '1')
        Log::info("First-run question not shown; the icons are scattered");
    else
        answer = Dialogs::showFirstRun(instance, owner);
    return answer == IDC_FIRST_RUN_ORDERED ? Workspace::IconSet::placeGrid : Workspace::IconSet::placeRandom;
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
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    if (!mutex) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return true;
    }
    instanceMutex = mutex;
    std::atexit(closeInstanceMutex);
    return false;
}

Application& Application::get() {
    static Application application;
    return application;
}

Application::Application() : workspace(new Workspace(*this)), updateChecker(version.c_str(), timeGetTime()) {
    // The workspace has just opened or created the key: its absence before was the first run.
    firstRun = workspace->isFirstRun();
    registryKey = Registry::openKey(Workspace::kRegistryName, true);
    // The settings read their stored values from the key just opened; before this they hold
    // their defaults, whatever the order in which static objects were built.
    Settings::get().readFromRegistry(registryKey);
}

Application::~Application() {
    workspace.reset();
    Registry::closeKey(registryKey);
}

bool Application::isOverTips(int32_t clientX, int32_t clientY) { return tips && tips->isUnderCursor(clientX, clientY); }

void Application::setCursor(int kind) {
    if (kind == 0)
        cursor = LoadCursorA(nullptr, IDC_ARROW);
    else if (kind == 1)
        cursor = LoadCursorA(instanceHandle, MAKEINTRESOURCEA(IDCUR_MOVE));
    else if (kind == 2)
        cursor = LoadCursorA(instanceHandle, MAKEINTRESOURCEA(IDCUR_ROTATE));
    SetCursor(cursor);
}

int Application::run(HINSTANCE instance, const String& commandLine, int showCommand) {
    instanceHandle = instance;
    const CommandLine options = CommandLine::parse(commandLine);
    windowed = options.windowed;
    if (options.log) openLog();
    Log::enter("Application", "run");
    Log::info("Command line: %s", commandLine.c_str());
    Log::info("windowed: %i, width: %i, height: %i", options.windowed ? 1 : 0, options.width,
              options.height);
    startCom();
    loadLanguages();
    const char* failure = startWindow(options, showCommand);
    if (!failure) failure = startDevice();
    if (failure) {
        shutdown();
        Log::error("%s", failure);
        return -1;
    }
    startDesktop();
    const int exitCode = runMainLoop();
    UnregisterClassA(kWindowClass, instanceHandle);
    shutdown();
    Log::info("Exit code: %i", exitCode);
    Log::leave();
    return exitCode;
}

// The shell's folders, menus and notifications are COM objects of this thread.
void Application::startCom() {
    comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (!comStarted) Log::error("COM could not be started");
}

// The four language packages from the resources, then the language of this run.
void Application::loadLanguages() {
    Language& language = Language::get();
    language.loadFromResource(IDR_LANGUAGE_GERMAN, language.addLanguage("Deutsch"));
    language.loadFromResource(IDR_LANGUAGE_ENGLISH, language.addLanguage("English"));
    language.loadFromResource(IDR_LANGUAGE_SWEDISH, language.addLanguage("Svenska"));
    language.loadFromResource(IDR_LANGUAGE_HUNGARIAN, language.addLanguage("Hungarian"));
    chooseLanguage();
}

// The single instance, the window classes and the main window over the shell's desktop, and the
// hosts that need the window. Null, or the failure's trace line once its message was shown.
const char* Application::startWindow(const CommandLine& options, int showCommand) {
    if (checkSingleInstance()) {
        Language& language = Language::get();
        UserMessage::show(nullptr, language.getText("App_Already_Running").c_str(),
                          language.getText("Info").c_str(), MB_ICONINFORMATION);
        return "another instance is running";
    }
    setCursor(0);
    if (!registerWindowClasses()) {
        UserMessage::show(nullptr, "Window Class could not be registered", "Error", MB_OK);
        return "window class not registered";
    }
    DialogTools::findDesktopListView();
    if (!createMainWindow(options, showCommand)) {
        UnregisterClassA(kWindowClass, instanceHandle);
        UserMessage::show(nullptr, "Window could not be created", "Error", MB_OK);
        return "main window not created";
    }
    Workspace::Clipboard::setOwner(window);
    dialogHost.reset(new ApplicationDialogHost(window));
    SettingsDialogHost::use(dialogHost.get());
    return nullptr;
}

// Direct3D on the main window; null, or the failure's trace line (Direct3D shows its messages).
const char* Application::startDevice() {
    if (StepTimes::enabled()) Log::info("Step time process start to Direct3D: %u ms", millisecondsSinceProcessStart());
    bool started;
    {
        StepTimes::Scope step("Direct3D");
        started = startDirect3D();
    }
    if (started) return nullptr;
    UnregisterClassA(kWindowClass, instanceHandle);
    return "Direct3D not started";
}

// Everything on the device: audio, fonts, the tray icon, the desktop, the tips, the first frame
// and the tray menu.
void Application::startDesktop() {
    {
        StepTimes::Scope step("audio");
        startAudio();
    }
    {
        StepTimes::Scope step("fonts and tray icon");
        createFonts();
        addTrayIcon();
    }
    {
        StepTimes::Scope step("workspace");
        startWorkspace();
    }
    {
        StepTimes::Scope step("tips");
        startTips();
    }
    firstFrame();
    trayMenu.build();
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
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instanceHandle;
    windowClass.hIcon = LoadIconA(instanceHandle, MAKEINTRESOURCEA(IDI_VELDANA));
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
        UnregisterClassA(kWindowClass, instanceHandle);
        Log::error("RegisterClassA failed for %s", kHelperWindowClass);
        return false;
    }
    HWND helper = CreateWindowExA(0, kHelperWindowClass, "Helper", WS_POPUP | WS_VISIBLE, 0, 0, 0,
                                  0, nullptr, nullptr, instanceHandle, nullptr);
    if (helper) DestroyWindow(helper);
    UnregisterClassA(kHelperWindowClass, instanceHandle);
    Log::leave();
    return true;
}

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
    createdRect = {(int)rect.left, (int)rect.top, (int)rect.right, (int)rect.bottom};
    DragAcceptFiles(window, TRUE);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
    Log::leave();
    return true;
}

// The Direct3D object, the texture-size limits and the device on the main window.
bool Application::startDirect3D() {
    CD3D& d3d = CD3D::get();
    if (!d3d.initDirect3D(window)) {
        UserMessage::show(window, "Direct3D could not be initialized", "Error", MB_OK);
        return false;
    }
    d3d.getTextureLimits()->maxTextureEdge = 1024;
    d3d.getTextureLimits()->shadowBaseEdge = 64;
    // The program's modules that start and end with the engine, at the places CD3D gives them.
    CD3D::ModuleSteps& steps = d3d.moduleSteps;
    steps.initPhysics = [] { Entity::Physics::initWorld(); };
    steps.freePhysics = [] { Entity::Physics::freeWorld(); };
    steps.freeAudio = [] { Audio::get().free(); };
    WidgetEngineSteps::install(steps);
    // The scenery's steps and its hooks into picking and the entities.
    Scenery::install();
    CD3D::DisplaySettings settings;
    settings.windowed = 1;
    if (!d3d.init(nullptr, settings, "Veldana", window, false)) {
        d3d.releaseDirect3D();
        return false;
    }
    return true;
}

// 16-bit sound with a 3D listener on the main window. Without a sound device the program runs
// silently, so the result is not checked. A stored "Sound" of 0 keeps it silent from the start;
// later changes of the setting reach the audio system through the program's settings target.
void Application::startAudio() {
    Audio::get().init(16, window, 1, DSSCL_PRIORITY, 44100);
    SettingsTarget::use(&ApplicationSettingsTarget::get());
    Audio::get().setEnabled(Settings::get().getSound() != 0);
}

// The two bitmap fonts: 16 x 16 glyph cells from the PCX sheets in the resources. "Tahoma" (white
// glyphs, alpha from red) is the default font; "Tahoma Black" (dark glyphs, alpha from the
// inverted red) is found by name.
void Application::createFonts() {
    font = UIFont::fromResource(IDR_GLYPHS_REGULAR, 0.4f, 0.75f, 1, "Tahoma");
    UIFont::fromResource(IDR_GLYPHS_BOLD, 0.38f, 0.9f, 6, "Tahoma Black");
}

void Application::addTrayIcon() {
    trayIcon.add(window, LoadIconA(instanceHandle, MAKEINTRESOURCEA(IDI_VELDANA)), "Veldana");
}

// The desktop: the settings' changes reach it from now on, the first run asks how to place the
// icons, and init builds the room, the icons and the wastebasket.
void Application::startWorkspace() {
    ApplicationSettingsTarget::get().forwardWorkspaceTo(&workspace->getSettingsLink());
    if (firstRun) workspace->setFirstRunPlacement(askFirstRunPlacement(instanceHandle, window));
    WorkspaceCalls::init();
}

// The tips balloon, which opens by itself one second from now; its pictures load at their own
// size, past the texture clamp. Clicks on it stay its own (isOverTips).
void Application::startTips() {
    Log::write("Init Info Tool Tip...\n");
    CD3D::get().disableTextureClamp();
    tips = InfoToolTip::create(registryKey, timeGetTime());
    CD3D::get().enableTextureClamp();
    Log::write("done...\n\n");
}

void Application::firstFrame() {
    Log::write("Calc workspace first time...\n");
    {
        StepTimes::Scope step("first update");
        WorkspaceCalls::update();
    }
    Log::write("done...\n\n");
    Log::write("Draw workspace first time...\n");
    {
        StepTimes::Scope step("first drawing");
        drawFrame();
    }
    Log::write("done...\n\n");
    traceStartupFigures();
    traceProcessFigures("at start");
}

int Application::runMainLoop() {
    loop.reset(new MainLoop(timeGetTime(), createdRect));
    WindowsLoopHost host(window, windowed);
    const int code = loop->run(host);
    Log::info("Frames drawn by the main loop: %u", (unsigned)loop->getFramesDrawn());
    return code;
}

void Application::requestRedraw() {
    if (loop) loop->requestRedraw();
}

void Application::refreshDesktop() {
    HWND listView = DialogTools::getDesktopHandles().listView;
    if (!listView) return;
    PostMessageA(listView, WM_KEYDOWN, VK_F5, 0);
    PostMessageA(listView, WM_KEYUP, VK_F5, 0);
}

void Application::shutdown() {
    Log::enter("Application", "shutdown");
    traceProcessFigures("at close");
    WorkspaceCalls::free();
    ApplicationSettingsTarget::get().forwardWorkspaceTo(nullptr);
    // The balloon's widgets go before the engine's shutdown removes what is left of the list.
    if (tips) InfoToolTip::free(tips);
    SettingsDialogHost::use(nullptr);
    dialogHost.reset();
    trayMenu.destroy();
    trayIcon.remove();
    // The engine's shutdown also clears the language texts and closes the log.
    CD3D& d3d = CD3D::get();
    if (CD3D::getDevice()) {
        d3d.free();
        d3d.releaseDirect3D();
    } else {
        Language::get().clear();
    }
    if (comStarted) CoUninitialize();
    comStarted = false;
    Log::leave();
}
