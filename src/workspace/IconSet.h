// The workspace's icons kept in step with the Windows desktop: both desktop folders merged into
// one set of icons (through DesktopListing), the special items the "Desktop Symbols" setting
// switches on, icons added for new entries and removed for vanished ones, renames and image
// changes reported by the shell, and files dropped from other programs moved onto the desktop.
//
// Changes come through the shell's notifications (Workspace::onShellNotify) and the shell's
// folder watch (Shell::watchFolders, polled once a frame with pollWatch), which stays on because
// some shells never notify: a plain folder change only requests a rescan, which the next update
// carries out. Both find icons by name, so neither adds one that the other made. Names compare
// as the listing compares them, as file names (ASCII letters in either case).
//
// Every icon keeps its place: a rename (the program's own or one the shell reports) gives the
// same icon the new path, and an icon that appears while its stored record is kept (its folder
// could not be read at start) takes that record's pose. Icons are made by the set's owner (the
// room's Workspace::Icon in the program, plain desktop items in tests), which also hears of
// changed icons and of the button releases a move's dialogs swallow. Icons entering at the
// throw-in point take the nearest free places around it, so that their bodies never start inside
// each other.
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
#include <unordered_map>
#include <vector>

class IconPositions;

class Workspace::IconSet {
public:
    // What the set asks of the workspace that holds it.
    class Owner {
    public:
        virtual ~Owner() = default;
        // Makes an item at its first pose (an icon's body is made there); the set then gives
        // every item that pose whatever the maker did with it.
        virtual DesktopItem* makeItem(const String& name, const String& path, int type, const matrix4d& pose) = 0;
        // Icons appeared or changed their look: the window is drawn again.
        virtual void onIconsChanged() = 0;
        // The shell's modal windows of a move swallowed the mouse buttons' releases.
        virtual void releaseButtons() = 0;
    };

    enum Placement { placeGrid = 0, placeRandom = 1, placeThrowIn = 2 };

    // "Desktop Symbols": the flags of My Computer, Internet Explorer, Network, My Documents.
    struct Symbols {
        int32_t flags[4] = {0, 0, 0, 0};
        // The flags as the settings hold them now.
        static Symbols fromSettings();
    };

    // Icons that enter in the same frame keep at least this far apart.
    static constexpr float kSpawnSpacing = 1.2f;
    static constexpr float kSpawnLayer = 0.6f;
    // Random first-run poses lie in a cube of this half edge around the origin (grown when full).
    static constexpr float kRandomHalfEdge = 1.5f;

    // With a store, icons that appear after its load take their kept records, and the store
    // learns whether the listing saw both folders.
    explicit IconSet(Owner& owner, IconPositions* positions = nullptr);
    // Deletes every icon.
    ~IconSet();
    IconSet(const IconSet&) = delete;
    IconSet& operator=(const IconSet&) = delete;

    // The room's inner box: icons spread out at the throw-in point stay inside it.
    void setRoom(const BoundingBox& inner);

    // Reads both folders, makes their icons (common folders, user folders, common files, user
    // files) and the special items switched on, registers for the shell's notifications and
    // starts watching the folders. From then on material changes rebuild these icons, until the
    // set is destroyed.
    void initIcons(int placement, const Symbols& symbols);
    // Makes one icon; null for the names that never get one.
    DesktopItem* addIcon(const String& name, const String& path, int type, int placement);
    // Icons for the listed entries that have none (by name, special items left aside); an icon
    // whose entry's path differs (a name whose letter case changed, a name now found in the
    // other folder) takes the entry's path.
    void addNewEntries();
    // Deletes the icons whose entries are no longer listed, and every second icon of a listed
    // name (a rename onto a name the other folder holds): one name has one icon, as at a start.
    // Nothing is removed when the listing is incomplete (a folder could not be read): a passing
    // failure must not empty the room. Both folders read and empty remove every icon but the
    // special ones.
    void removeVanished();
    void addSpecialIcons(const Symbols& symbols);
    void removeDisabledSpecialIcons(const Symbols& symbols);

    // One change reported by the shell.
    void onShellNotify(const Shell::Notification& notification);
    // Renames the icon's item through the shell (the name checked first, see IconRename); on
    // success the icon takes the new path and keeps its place, size, label flag and selection.
    bool rename(DesktopItem* icon, const String& newName);
    // Moves the files into the folder, one shell operation per file; false when the user
    // aborted (the files after that stay). The icons arrive through the watch or the next rescan.
    bool moveFiles(const std::vector<String>& paths, const String& destination);

    // The shell's watch: each reported change goes through onShellNotify.
    void pollWatch();
    bool isWatching() const { return watching; }
    void requestRescan() { rescanRequested = true; }
    // A listing that missed a folder is read again (the workspace asks once a second): a folder
    // that comes back may have no watch to tell of it.
    void retryIncompleteListing() {
        if (!listing.isComplete()) rescanRequested = true;
    }
    bool isRescanRequested() const { return rescanRequested; }
    // Once a frame: a requested rescan reads both folders again and adds and removes icons.
    // When the folders can be read again after a failure, the watch and the notifications
    // start again.
    void update();
    // Where an icon entering at the throw-in point goes: the point itself, else the nearest place
    // of a lattice around it (inside the room when given, layer above layer) that no icon's body
    // (but the one given) is near.
    vec3d freeThrowInPoint(const DesktopItem* entering = nullptr) const;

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
    // The first icon of that name as file names compare (special items included when asked);
    // null when none.
    DesktopItem* findIcon(const String& name, bool withSpecial) const;

    // The k-th place of the lattice around the throw-in point: the point itself for k = 0, then
    // the nearest places around it (inside room when given), layer above layer.
    static vec3d spreadPoint(const vec3d& centre, int k, const BoundingBox* room);

private:
    struct Spot {
        int i, j;
    };
    static std::vector<Spot> spreadSpots(const vec3d& centre, const BoundingBox* room);
    static vec3d spotPoint(const vec3d& centre, const std::vector<Spot>& spots, int k, const BoundingBox* room);
    // How many layers of places fit between the point and the room's ceiling (at least one).
    static int layersInRoom(const vec3d& centre, const BoundingBox& room);
    void followRename(DesktopItem& icon, const String& newPath);
    // The icon that stands for each listed name (by Shell::pathKey): the one at the entry's path,
    // else the first of that name.
    std::unordered_map<std::string, DesktopItem*> iconsOfListedNames() const;
    void startWatching(Shell& shell);
    vec3d randomPosition();
    float random01();
    void remove(size_t index);
    void deletePending();

    Owner& owner;
    IconPositions* positions;
    std::vector<DesktopItem*> icons;
    std::vector<DesktopItem*> pending;
    int holds = 0;
    DesktopListing listing;
    bool rescanRequested = false;
    bool watching = false;
    BoundingBox room;
    bool hasRoom = false;
    // The lattice of freeThrowInPoint, made for this point and the room (setRoom makes it again).
    mutable std::vector<Spot> spots;
    mutable vec3d spotsCentre;
    mutable bool spotsMade = false;
    mutable int searchFrom = 1;  // where the frame's last search found a free place
    mutable std::vector<vec3d> nearBodies;
    std::vector<vec3d> randomBatch;
    uint32_t seed = 0x2545F491u;
    // The walk of loadPendingImages: every icon before this index has its image.
    size_t imageCursor = 0;
    bool imagesPending = false;
    int64_t imagesStarted = 0;  // the counter at the walk's first load (for the step times)
    double lastWalkMs = 0.0;
};
