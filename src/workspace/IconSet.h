// The workspace's icons kept in step with the Windows desktop: both desktop folders merged into
// one set of icons (through DesktopListing), the special items the "Desktop Symbols" setting
// switches on, icons added for new entries and removed for vanished ones, renames and image
// changes reported by the shell, and files dropped from other programs moved onto the desktop.
//
// Change notifications come through the shell's folder watch (Shell::watchFolders, polled once
// a frame with pollWatch): a plain folder change only requests a rescan, which the next update
// carries out. Icons are made by a factory (the room's Workspace::Icon in the program, plain
// desktop items in tests). Icons that enter together are spread out so that their bodies never
// start inside each other.
#pragma once

#include "base/BoundingBox.h"
#include "base/String.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "workspace/DesktopListing.h"
#include "workspace/Shell.h"
#include "workspace/Workspace.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Workspace::IconSet {
public:
    // Makes an item at its first pose (an icon's body is made there); the set then gives every
    // item that pose whatever the factory did with it.
    using Factory = DesktopItem* (*)(const String& name, const String& path, int type, const matrix4d& pose);
    using Hook = void (*)(void* context);

    enum Placement { placeGrid = 0, placeRandom = 1, placeThrowIn = 2 };

    // "Desktop Symbols": the flags of My Computer, Internet Explorer, Network, My Documents.
    struct Symbols {
        int32_t flags[4] = {0, 0, 0, 0};
    };

    // Icons that enter in the same frame keep at least this far apart.
    static constexpr float kSpawnSpacing = 1.2f;
    static constexpr float kSpawnLayer = 0.6f;
    // Random first-run poses lie in a cube of this half edge around the origin (grown when full).
    static constexpr float kRandomHalfEdge = 1.5f;

    // A null factory makes plain desktop items.
    explicit IconSet(Factory factory = nullptr);
    // Deletes every icon.
    ~IconSet();
    IconSet(const IconSet&) = delete;
    IconSet& operator=(const IconSet&) = delete;

    // Called when icons appear or change (the workspace invalidates its window), when the
    // shell's own desktop view should refresh (F5), and after a move (the shell's modal windows
    // swallowed the mouse button releases).
    void setInvalidate(Hook hook, void* context) { invalidate = {hook, context}; }
    void setRefreshDesktop(Hook hook, void* context) { refreshDesktop = {hook, context}; }
    void setButtonsReleased(Hook hook, void* context) { buttonsReleased = {hook, context}; }
    // The room's inner box: icons spread out at the throw-in point stay inside it.
    void setRoom(const BoundingBox& inner);

    // Reads both folders, makes their icons (common folders, user folders, common files, user
    // files) and the special items switched on, and starts watching the folders. From then on
    // material changes rebuild these icons, until the set is destroyed.
    void initIcons(int placement, const Symbols& symbols);
    // Makes one icon; null for the names that never get one.
    DesktopItem* addIcon(const String& name, const String& path, int type, bool refresh, int placement);
    // Icons for the listed entries that have none (by name, special items left aside).
    void addNewEntries();
    // Deletes the icons whose entries are no longer listed. Nothing is removed when the listing
    // is incomplete (a folder could not be read): a passing failure must not empty the room.
    void removeVanished();
    void addSpecialIcons(const Symbols& symbols);
    void removeDisabledSpecialIcons(const Symbols& symbols);

    // One change reported by the shell.
    void onShellNotify(const Shell::Notification& notification);
    // Moves the files into the folder, one shell operation per file; false when the user
    // aborted (the files after that stay). The icons arrive through the watch or the next rescan.
    bool moveFiles(const std::vector<String>& paths, const String& destination);

    // The shell's watch: each reported change goes through onShellNotify.
    void pollWatch();
    bool isWatching() const { return watching; }
    void requestRescan() { rescanRequested = true; }
    bool isRescanRequested() const { return rescanRequested; }
    // Once a frame: a requested rescan reads both folders again and adds and removes icons;
    // icons entering after this spread out anew.
    void update();

    // Lays the shell images onto icons that still wait for one (DesktopItem::isImagePending), in
    // list order: at least one, then more while less than budgetMs has passed since the call
    // began. Returns the number laid on. The caller keeps drawing while hasPendingImages holds;
    // the window is invalidated only by the walk that laid the last images on.
    int loadPendingImages(double budgetMs);
    // Milliseconds the last call of loadPendingImages took (0 without a counter).
    double getLastWalkMs() const { return lastWalkMs; }
    // Whether an icon may still wait for its image (false once a walk found none left).
    bool hasPendingImages() const { return imagesPending; }

    // While a hold lives (an icon's own mouse or menu code runs), removed icons leave the list
    // at once but are deleted only when the last hold ends.
    class Hold {
    public:
        explicit Hold(IconSet& set);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        IconSet& set;
    };

    const std::vector<DesktopItem*>& getIcons() const { return icons; }
    const DesktopListing& getListing() const { return listing; }
    // The first icon of that name (special items included when asked); null when none.
    DesktopItem* findIcon(const String& name, bool withSpecial) const;
    // The display name of a special type (2 to 5), as the icons and the settings show it
    // (Icon::getSpecialDisplayName); "" for other types.
    String getSpecialName(int type);

    // Where the k-th icon entering in one frame goes: the point itself for k = 0, then the
    // nearest free places of a lattice around it (inside room when given), layer under layer.
    static vec3d spreadPoint(const vec3d& centre, int k, const BoundingBox* room);

private:
    struct HookCall {
        Hook hook = nullptr;
        void* context = nullptr;
        void operator()() const {
            if (hook) hook(context);
        }
    };

    vec3d randomPosition();
    float random01();
    void remove(size_t index);
    void deletePending();

    Factory factory;
    std::vector<DesktopItem*> icons;
    std::vector<DesktopItem*> pending;
    int holds = 0;
    DesktopListing listing;
    bool rescanRequested = false;
    bool watching = false;
    BoundingBox room;
    bool hasRoom = false;
    int throwInBatch = 0;
    std::vector<vec3d> randomBatch;
    uint32_t seed = 0x2545F491u;
    HookCall invalidate, refreshDesktop, buttonsReleased;
    // The walk of loadPendingImages: every icon before this index has its image.
    size_t imageCursor = 0;
    bool imagesPending = false;
    int64_t imagesStarted = 0;  // the counter at the walk's first load (for the step times)
    double lastWalkMs = 0.0;
};
