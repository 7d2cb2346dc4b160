// The desktop workspace: the room of desktop icons and the heart of the program. It holds the
// icons (through the icon set, which keeps them in step with both desktop folders), the room,
// the wastebasket, the selection, the stored icon positions, the camera views and the timers,
// and it runs one update and one render per frame. The application constructs it before the
// device exists, calls init once the device, the audio and the fonts exist, update and render
// every frame, the input handlers from its window procedure, and free before shutdown.
//
// The classes of the subsystem are nested names declared here and defined in their own headers;
// the workspace holds the ones it owns through pointers so that this header includes none of
// them, and connects them all to one object, Workspace::Links (WorkspaceLinks.h), given to each
// at its construction. The window system (cursor, keys, clock, menus, the shell's desktop
// window) is reached through Workspace::WindowSystem, whose fake lets the decisions run
// natively; the application that owns the workspace through Workspace::ApplicationLink.
#pragma once

#include "base/AnglePair.h"
#include "base/Color.h"
#include "base/KeyState.h"
#include "base/Registry.h"
#include "base/String.h"
#include "base/PointerReading.h"
#include "base/matrix4d.h"
#include "base/vec2d.h"
#include "base/vec3d.h"
#include "workspace/CameraViews.h"
#include "workspace/IdleTimer.h"
#include "workspace/PointerInput.h"
#include "workspace/RefreshThrottle.h"
#include "workspace/UpdateGate.h"

#include <cstdint>
#include <memory>
#include <vector>

class IconPositions;

class Workspace {
public:
    class Shell;
    class ShellMenu;
    class ShellMenuCommand;
    class DesktopItem;
    class DesktopListing;
    class IconRecord;
    class IconLabel;
    class IconRename;
    class IconMotion;
    class IconBlend;
    class RestTracker;
    class IconMover;
    class Surface;
    class SurfaceBackend;
    class ClipboardFormats;
    class ClipboardSnapshot;
    class ItemIdList;
    class DeleteSelection;
    class Menu;
    class Clipboard;
    class ShellContextMenu;
    class ShellItems;
    class ShellNotifications;
    class IconReferences;
    class IconSet;
    class IconImages;
    class IconMaterial;
    class Icon;
    class Selection;
    class Wastebasket;
    class WindowSystem;
    class SettingsLink;
    class DesktopSymbols;
    class ApplicationLink;

    // Mouse event kinds a pick hands to the object hit (the same numbers serve the wastebasket).
    enum MouseEvent { eventPress = 0, eventMenu = 1, eventOpen = 2, eventHover = 3 };

    // Set-up constants of the room, the grid, the picture frame and the camera.
    static constexpr float kRoomDepth = 10.0f;
    static constexpr float kWallParameter = 1.0f;
    static constexpr float kGravity = 9.81f;
    static constexpr float kPickLength = 100.0f;
    static constexpr uint32_t kIconEnvMapInterval = 80;
    static constexpr uint32_t kBasketEnvMapInterval = 150;
    static constexpr float kThrowInArrowLength = 1.5f;
    // Milliseconds an update may spend laying shell images onto icons made at start-up: as long
    // as the rest of the last pass of the loop (the pass without its own image walk), within
    // these bounds (and at least one icon). The images take about as long as everything else in
    // a pass, so the frame rate at most halves while they come, and slow frames (the settling
    // room's, about a second each under a software device) do not stretch them over many passes;
    // a pass lengthened by a modal window does not turn into one long stall. The first frame does
    // not wait for the shell's per-item calls.
    static constexpr double kImageLoadMinMsPerUpdate = 12.0;
    static constexpr double kImageLoadMaxMsPerUpdate = 1000.0;

    // Opens the program's registry key (creating it on the first run); no device exists yet.
    // The desktop folders are read at init. The application is asked for what only it holds
    // (the pointer shape, a frame at once, the tips balloon).
    explicit Workspace(ApplicationLink& application);
    // Destroys the wastebasket, the position store (which closes the key), the icons, the room
    // and the selection.
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // The set-up after the device, the audio and the fonts exist. The room's width follows the
    // back buffer's aspect ratio.
    void init();
    // How the icons are placed on the first run (IconSet::placeGrid or placeRandom), as the user
    // answered the first-run question; later runs throw new icons in at the throw-in point.
    void setFirstRunPlacement(int placement) { firstRunPlacement = placement; }
    // One frame; also run inside the button messages. Every step is safe to repeat. Every step
    // that needs the pointer (the idle view, the pick ray, the pointer shape, the widgets) gets
    // the one reading: read afresh, or the main loop's pass's.
    void update();
    void update(const PointerReading& pointer);
    // One frame's drawing; the depth buffer is already cleared.
    void render();
    // The release before shutdown: positions saved, everything released.
    void free();

    // The once-a-second refresh of the extension option, the cut states and the Recycle Bin's
    // count; force runs it at once.
    void refresh(int32_t force);
    // Flies the camera to a view (1, 2 idle, 3 to 7); makeDefault also makes it the default.
    void setView(int32_t view, int32_t makeDefault);
    matrix4d getViewMatrix(int32_t view) const;
    bool isCameraArrived() const { return views.isCameraArrived(); }
    // Every icon moved less than the rest tolerance in the last frame, the wastebasket too (or
    // its body sleeps), and the camera stands.
    bool isResting() const;
    // True while something on screen can change: not resting, a button held, a lasso drawn.
    bool needsRedraw() const;
    // The main window saw the pointer at a screen point at the time `when` (a mouse message):
    // a move between two updates counts for the idle time even when the cursor is back.
    void notePointer(uint32_t when, int32_t x, int32_t y) { idleTimer.notePointer(when, x, y); }
    // Milliseconds from now until an update has timed work to do (the refresh, the start of the
    // idle view); a loop at rest may wait that long for input.
    uint32_t untilTimedWork(uint32_t now) const;

    // The room's directional light; initial re-renders the icons' environment map at once.
    void setLightColor(const ColorARGB& colour, int32_t ambientPercent, int32_t initial);
    void setLightDirection(int32_t preset, const AnglePair* angles, int32_t initial);

    // The desktop folders are read again at the next update.
    void requestRescan() { rescanRequested = 1; }

    // Input, from the window procedure. The cursor is polled, never taken from the messages.
    void updatePickRay();
    void updatePickRay(const PointerReading& pointer);
    void onLeftButtonDown();
    void onLeftButtonUp();
    void onRightButtonDown();
    void onRightButtonUp();
    // A left double click and the Return key: opens the selection when an icon is hit.
    void onDoubleClick();
    // WM_CONTEXTMENU: the menu of the object under the cursor, else the shell's desktop menu.
    void onContextMenu();
    // Keys of the desktop (Return, Delete, F2, F5, Ctrl+X, Ctrl+C, Ctrl+V); true when handled.
    bool onKeyDown(uint32_t virtualKey);
    // A change the shell reported for a desktop folder.
    void onShellNotify(int32_t event, const String& path1, const String& path2);
    // Files dropped from another program: moved onto the user's desktop.
    void onDropFiles(const std::vector<String>& paths);
    // The menus' commands on every selected icon and the target icon (the icon whose menu it
    // was, selected or not): upright in place, the standard size, the label shown or hidden as
    // the target's was not.
    void rotateSelectionToStandard();
    void setSelectionStandardSize();
    void toggleSelectionShowFilename();
    // The icons the menus and their commands act on: the selection, then the target when it is
    // not selected.
    std::vector<DesktopItem*> getCommandIcons() const;
    // A new look of the wastebasket, stored.
    void setWastebasketStyle(int32_t style);
    // The special items follow the "Desktop Symbols" setting: the switched-off ones go, the
    // switched-on ones come.
    void updateSpecialIcons();

    // Accessors.
    bool isLeftButtonDown() const { return input.isLeftButtonDown(); }
    bool isRightButtonDown() const { return input.isRightButtonDown(); }
    Selection& getSelection() { return *selection; }
    Surface& getSurface() { return *surface; }
    Wastebasket& getWastebasket() { return *wastebasket; }
    IconSet& getIconSet() { return *iconSet; }
    const std::vector<DesktopItem*>& getIcons() const;
    void setShowThrowInPoint(int32_t flag) { showThrowInPoint = flag ? 1 : 0; }
    bool isInitialised() const { return initialised != 0; }
    bool isFirstRun() const { return firstRun != 0; }
    // Where the settings' apply target sends the values this workspace shows.
    SettingsLink& getSettingsLink() { return *settingsLink; }

    // The registry key's name under HKEY_CURRENT_USER\Software.
    static const char* const kRegistryName;

    class Links;

private:

    void initCameras();
    void updateCamera();
    void loadRoom();
    // The steps of one update, in their order.
    void updateFolders();
    void updateIdleView(const PointerReading& pointer);
    void updateMotion();
    void stepPhysics();
    void updateRest();
    void updatePointer(const PointerReading& pointer);
    void updateWidgets(const PointerReading& pointer);
    bool isPhysicsAtRest() const;
    // True when a request was served.
    bool serveDeleteRequest();
    // Deletes the selected files to the Recycle Bin (the Delete key, a drop into the basket): 0
    // busy or only special items, 1 nothing selected or kept, 2 deleted.
    int deleteSelected();
    // Every selected icon upright at the throw-in point without speed; the selection is cleared.
    void returnSelectionToThrowInPoint();
    // One line per icon ("Icon rests: name at x, y", or "Icon at close: ...") and one for the
    // wastebasket.
    void traceIconPlaces(bool atClose);
    void showIconMenu(Icon* icon);
    void showExtraMenu();
    void showDesktopMenu();
    void refreshEnvironment(int32_t initial);
    void copySelection(int effect);
    void paste();
    // F2: the one selected file or folder becomes the target and the application's rename
    // command is posted.
    void askToRenameSelection();
    // Clicks on the tips balloon's opaque pixels never reach the room.
    bool isOverTipsBalloon(const PointerReading& pointer) const;
    // Starts the Shift scaling of every selected icon at the cursor.
    void startScaling();
    // A ray into the room from the eye through a point of the view.
    struct ViewRay {
        vec3d eye;
        vec3d direction;
    };
    // Through a client pixel with the camera of the frame on screen (the camera as it stands
    // before the first frame): a button is pressed at what the user sees, also when updates
    // inside the button messages have moved the camera on since.
    ViewRay shownRay(int32_t clientX, int32_t clientY) const;
    // The pick ray of this update, with the camera as it stands (the pointer's hover).
    ViewRay frameRay() const;
    // A pick along the ray that hands event to the object hit; the hit entity's type, 0 when
    // nothing was hit. A callback's request for an update runs once the pick has returned.
    int32_t pick(int32_t event, const ViewRay& ray);
    // An icon's mouse event from the pick (Links hands it over).
    void onIconMouseEvent(Icon* icon, int32_t event, const vec3d& hitPoint);
    void openIcon(DesktopItem* item);
    void setPointer(int kind);

    ApplicationLink& application;
    Registry::Key registryKey = nullptr;
    int32_t initialised = 0;
    int32_t firstRun = 0;
    PointerInput input;
    std::unique_ptr<Links> links;
    std::unique_ptr<Selection> selection;
    std::unique_ptr<Surface> surface;
    std::unique_ptr<IconSet> iconSet;
    vec3d pickRay;
    // The ray of the pick under way, for the central test of the icon's callback.
    ViewRay picking;
    // The camera of the last frame drawn (since init: drawnSinceInit).
    struct ShownCamera {
        vec3d eye;
        matrix4d view;
        matrix4d projection;
    };
    ShownCamera shownCamera;
    std::unique_ptr<IconPositions> iconPositions;
    RefreshThrottle refreshThrottle;
    // The clipboard's files as the last refresh found them, read again only after a change.
    std::unique_ptr<ClipboardSnapshot> clipboard;
    IdleTimer idleTimer;
    std::unique_ptr<Wastebasket> wastebasket;
    std::unique_ptr<IconMover> mover;
    std::unique_ptr<SettingsLink> settingsLink;
    CameraViews views;
    int32_t showThrowInPoint = 0;
    int32_t deleteRequested = 0;
    int32_t showExtensions = 0;
    int32_t rescanRequested = 0;
    // Where the wastebasket stood after the last physics step, and whether it moved in that step.
    vec3d wastebasketLastPosition{0.0f, 0.0f, 0.0f};
    bool wastebasketStill = false;
    // Passes in a row in which the physics was at rest; past kQuietSteps no step is taken.
    static constexpr int kQuietSteps = 3;
    int quietSteps = 0;
    // The icons' places on screen are traced whenever one comes to rest, and also at the next
    // rest after a rescan or a change of the back buffer's size.
    bool placesTraceDue = false;
    uint32_t tracedWidth = 0, tracedHeight = 0;
    // A frame was drawn since init: the icons' shell images may load from now on.
    bool drawnSinceInit = false;
    UpdateGate updateGate;
    vec3d lightVector{0.0f, 0.0f, -1.0f};
    RefreshThrottle lightEnvMap{50};
    int firstRunPlacement = 0;
    int pointer = 0;
};
