// The icon set's folder synchronisation, change handling, renames and moves.
#include "workspace/IconSet.h"

#include "base/Log.h"
#include "base/FrameTimerPlatform.h"
#include "base/matrix4d.h"
#include "workspace/DesktopItem.h"
#include "workspace/Icon.h"
#include "workspace/IconGrid.h"
#include "workspace/IconMaterial.h"
#include "workspace/IconPositions.h"
#include "workspace/IconRename.h"
#include "workspace/DesktopSymbols.h"
#include "workspace/StepTimes.h"

#include "settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

using IconSet = Workspace::IconSet;
using DesktopItem = Workspace::DesktopItem;
using Icon = Workspace::Icon;
using Shell = Workspace::Shell;
using DesktopSymbols = Workspace::DesktopSymbols;

namespace {

bool isSwitchedOn(const IconSet::Symbols& symbols, const DesktopSymbols::Item& item) {
    return symbols.flags[item.symbol] != 0;
}

StepTimes::Sum makeTime("icon made"), spreadTime("icon spread point"), imageWalkTime("icon image walk");

}  // namespace

IconSet::Symbols IconSet::Symbols::fromSettings() {
    Symbols symbols;
    const int32_t* flags = Settings::get().getDesktopSymbols();
    for (int i = 0; i < 4; ++i) symbols.flags[i] = flags[i];
    return symbols;
}

IconSet::IconSet(Owner& owner, IconPositions* positions) : owner(owner), positions(positions) {}

IconSet::~IconSet() {
    // The material must not reach this list once it is gone.
    IconMaterial& material = IconMaterial::get();
    if (material.getIcons() == &icons) material.setIcons(nullptr);
    holds = 0;
    deletePending();
    for (DesktopItem* icon : icons) delete icon;
    icons.clear();
}

void IconSet::setRoom(const BoundingBox& inner) {
    room = inner;
    hasRoom = true;
    spotsMade = false;
}

DesktopItem* IconSet::findIcon(const String& name, bool withSpecial) const {
    for (DesktopItem* icon : icons)
        if ((withSpecial || !icon->isSpecial()) && Shell::samePath(icon->getName(), name)) return icon;
    return nullptr;
}

void IconSet::initIcons(int placement, const Symbols& symbols) {
    Log::enter("Workspace", "initIcons");
    // Material changes rebuild these icons.
    IconMaterial::get().setIcons(&icons);
    Shell& shell = Shell::current();
    {
        StepTimes::Scope step("desktop listing");
        listing.read(shell);
    }
    {
        StepTimes::Scope step("icons made");
        for (const DesktopListing::Entry& entry : listing.getEntries())
            addIcon(entry.name, entry.path, entry.type, placement);
        for (const DesktopSymbols::Item& item : DesktopSymbols::kItems)
            if (isSwitchedOn(symbols, item)) addIcon(String(), String(), item.type, placement);
    }
    StepTimes::reportSums();
    if (positions) positions->setListingComplete(listing.isComplete());
    StepTimes::Scope step("folder watch");
    startWatching(shell);
    Log::leave();
}

void IconSet::startWatching(Shell& shell) {
    // The shell traces whether it accepted; its notifications may never arrive even then (they
    // do not under Wine), so the folders are watched as well.
    shell.registerNotifications(listing.getUserFolder(), listing.getCommonFolder());
    watching = shell.watchFolders(listing.getUserFolder(), listing.getCommonFolder());
    if (!watching) Log::info("Workspace: the desktop folders are not watched; they are read at refreshes only");
}

DesktopItem* IconSet::addIcon(const String& name, const String& path, int type, int placement) {
    const bool special = DesktopSymbols::ofType(type) != nullptr;
    if (!special && DesktopListing::isExcluded(name)) return nullptr;
    Log::enter("Workspace", "addIcon");
    String itemName = name, itemPath = path;
    if (special) itemName = itemPath = Icon::getSpecialDisplayName(type);
    Log::info("sFilename: %s", itemName.c_str());
    Log::info("sFullFilename: %s", itemPath.c_str());

    // The pose first: the icon's body is made there, never at the origin among the others.
    matrix4d pose;
    switch (placement) {
    case placeGrid: {
        const vec3d slot = IconGrid::get().nextSlot();
        pose.m[3][0] = slot.x, pose.m[3][1] = slot.y, pose.m[3][2] = slot.z;
        break;
    }
    case placeRandom: {
        pose.setRotation(360.0f * random01(), 360.0f * random01(), 360.0f * random01());
        const vec3d p = randomPosition();
        pose.m[3][0] = p.x, pose.m[3][1] = p.y, pose.m[3][2] = p.z;
        break;
    }
    case placeThrowIn: {
        StepTimes::Sum::Span span(spreadTime);
        const vec3d p = freeThrowInPoint();
        pose.m[3][0] = p.x, pose.m[3][1] = p.y, pose.m[3][2] = p.z;
        break;
    }
    default: break;
    }
    makeTime.begin();
    DesktopItem* icon = owner.makeItem(itemName, itemPath, type, pose);
    makeTime.end();
    icons.push_back(icon);
    // New icons go at the end, behind the image walk's place.
    if (icon->isImagePending()) imagesPending = true;
    icon->setPose(pose);
    // An icon whose record was kept while its folder could not be read goes back there.
    if (positions && positions->restore(*icon)) Log::info("Workspace: %s back at its stored place", itemPath.c_str());
    Log::leave();
    return icon;
}

std::unordered_map<std::string, DesktopItem*> IconSet::iconsOfListedNames() const {
    std::unordered_map<std::string, DesktopItem*> standing;
    for (DesktopItem* icon : icons) {
        if (icon->isSpecial()) continue;
        const DesktopListing::Entry* entry = listing.find(icon->getName());
        if (!entry) continue;
        const auto placed = standing.emplace(Shell::pathKey(entry->name), icon);
        if (!placed.second && icon->getPath() == entry->path && !(placed.first->second->getPath() == entry->path))
            placed.first->second = icon;
    }
    return standing;
}

void IconSet::addNewEntries() {
    std::unordered_map<std::string, DesktopItem*> present = iconsOfListedNames();
    for (const DesktopListing::Entry& entry : listing.getEntries()) {
        std::string name = Shell::pathKey(entry.name);
        const auto found = present.find(name);
        if (found != present.end()) {
            // The item as it is named now: new letter case, or the other folder's item of the name.
            if (!(found->second->getPath() == entry.path)) found->second->setPath(entry.path);
            continue;
        }
        if (DesktopItem* icon = addIcon(entry.name, entry.path, entry.type, placeThrowIn))
            present.emplace(std::move(name), icon);
    }
}

void IconSet::removeVanished() {
    if (!listing.isComplete()) {
        Log::info("Workspace: a desktop folder could not be read; no icon is removed");
        return;
    }
    const std::unordered_map<std::string, DesktopItem*> standing = iconsOfListedNames();
    for (size_t i = 0; i < icons.size();) {
        DesktopItem* icon = icons[i];
        if (icon->isSpecial()) {
            ++i;
            continue;
        }
        const auto found = standing.find(Shell::pathKey(icon->getName()));
        if (found == standing.end() || found->second != icon)
            remove(i);
        else
            ++i;
    }
}

void IconSet::addSpecialIcons(const Symbols& symbols) {
    for (const DesktopSymbols::Item& item : DesktopSymbols::kItems) {
        if (!isSwitchedOn(symbols, item)) continue;
        const String name = Icon::getSpecialDisplayName(item.type);
        bool present = false;
        for (DesktopItem* icon : icons)
            if (icon->isSpecial() && Shell::samePath(icon->getName(), name)) present = true;
        if (!present) addIcon(String(), String(), item.type, placeThrowIn);
    }
}

void IconSet::removeDisabledSpecialIcons(const Symbols& symbols) {
    for (size_t i = 0; i < icons.size();) {
        DesktopItem* icon = icons[i];
        bool off = false;
        if (icon->isSpecial())
            for (const DesktopSymbols::Item& item : DesktopSymbols::kItems)
                if (!isSwitchedOn(symbols, item) && Shell::samePath(icon->getName(), Icon::getSpecialDisplayName(item.type))) off = true;
        if (off)
            remove(i);
        else
            ++i;
    }
}

void IconSet::remove(size_t index) {
    DesktopItem* icon = icons[index];
    // The icons behind move up one place: the image walk stays on the same icon.
    if (index < imageCursor) --imageCursor;
    icons.erase(icons.begin() + static_cast<std::ptrdiff_t>(index));
    if (holds > 0)
        pending.push_back(icon);
    else
        delete icon;
}

void IconSet::deletePending() {
    std::vector<DesktopItem*> list;
    list.swap(pending);
    for (DesktopItem* icon : list) delete icon;
}

IconSet::Hold::Hold(IconSet& set) : set(set) { ++set.holds; }

IconSet::Hold::~Hold() {
    if (--set.holds == 0) set.deletePending();
}

void IconSet::onShellNotify(const Shell::Notification& n) {
    const String& path1 = n.path1;
    const String name1 = Shell::fileNamePart(path1);
    const String& userFolder = listing.getUserFolder();
    const String& commonFolder = listing.getCommonFolder();
    const auto onDesktop = [&](const String& path) {
        return (!userFolder.isEmpty() && Shell::isInFolder(userFolder, path)) ||
               (!commonFolder.isEmpty() && Shell::isInFolder(commonFolder, path));
    };

    if (n.event == Shell::kCreate || n.event == Shell::kMkdir) {
        // Only entries lying directly in a desktop folder get icons, not those of subfolders.
        if (!path1.isEmpty() && onDesktop(path1) && !findIcon(name1, true)) {
            addIcon(name1, Shell::normalisePath(path1), n.event == Shell::kCreate ? DesktopItem::file : DesktopItem::folder,
                    placeThrowIn);
            owner.onIconsChanged();
        }
        return;
    }

    const bool rename = n.event == Shell::kRenameItem || n.event == Shell::kRenameFolder;
    const String path2 = rename ? Shell::normalisePath(n.path2) : String();
    // The icon's own calls may remove icons: take a snapshot and keep them alive meanwhile.
    Hold hold(*this);
    const std::vector<DesktopItem*> snapshot = icons;
    for (DesktopItem* icon : snapshot) {
        if (path1.isEmpty() || !Shell::samePath(icon->getName(), name1)) continue;
        if (n.event == Shell::kUpdateItem || n.event == Shell::kAttributes) {
            icon->reloadImage();
        } else if ((n.event == Shell::kRenameItem && icon->getType() == DesktopItem::file) ||
                   (n.event == Shell::kRenameFolder && icon->getType() == DesktopItem::folder)) {
            if (onDesktop(path2)) followRename(*icon, path2);
        }
    }
    rescanRequested = true;
    owner.onIconsChanged();
}

bool IconSet::rename(DesktopItem* icon, const String& newName) {
    if (!icon || icon->isSpecial()) return false;
    String newPath;
    if (!IconRename::rename(icon->getPath(), icon->getType(), newName, newPath)) return false;
    // The folder's change (the watch, the shell's notification) finds the icon under its new name.
    followRename(*icon, newPath);
    return true;
}

void IconSet::followRename(DesktopItem& icon, const String& newPath) {
    Log::info("Workspace: %s renamed to %s", icon.getPath().c_str(), newPath.c_str());
    icon.setPath(newPath);
    // A new extension may bring another picture.
    icon.reloadImage();
    owner.onIconsChanged();
}

bool IconSet::moveFiles(const std::vector<String>& paths, const String& destination) {
    // One operation per file: Wine's shell cancels a move of several files at once (answer
    // 1223), which would leave every dropped file where it was. The first abort stops the rest.
    bool aborted = false;
    for (const String& path : paths) {
        const Shell::OperationResult result = Shell::current().fileOperation(
            Shell::opMove, std::vector<String>{path}, destination, Shell::kAllowUndo | Shell::kSimpleProgress);
        if (result.aborted) {
            aborted = true;
            break;
        }
    }
    if (!paths.empty()) owner.releaseButtons();
    return !aborted;
}

void IconSet::pollWatch() {
    if (!watching) return;
    std::vector<Shell::Notification> changes;
    if (!Shell::current().takeNotifications(changes)) return;
    for (const Shell::Notification& change : changes) {
        // The folder watch says only that a folder changed: read both folders again.
        if (change.event == Shell::kUpdateFolder)
            rescanRequested = true;
        else
            onShellNotify(change);
    }
}

int IconSet::loadPendingImages(double budgetMs) {
    if (!imagesPending) return 0;
    const int64_t frequency = FrameTimerPlatform::frequency();
    const int64_t started = FrameTimerPlatform::counter();
    if (!imagesStarted) imagesStarted = started;
    const auto spentMs = [&] {
        return frequency > 0 ? double(FrameTimerPlatform::counter() - started) * 1000.0 / double(frequency) : 0.0;
    };
    int loaded = 0;
    {
        StepTimes::Sum::Span span(imageWalkTime);
        while (imageCursor < icons.size()) {
            DesktopItem* icon = icons[imageCursor++];
            if (!icon->isImagePending()) continue;
            icon->loadImage();
            ++loaded;
            // Without a counter one image per call.
            if (frequency <= 0 || spentMs() >= budgetMs) break;
        }
    }
    lastWalkMs = spentMs();
    if (imageCursor >= icons.size()) {
        imagesPending = false;
        if (StepTimes::enabled() && frequency > 0)
            Log::info("Step time icon images after the first frame: %.1f ms",
                      double(FrameTimerPlatform::counter() - imagesStarted) * 1000.0 / double(frequency));
        StepTimes::reportSums();
        imagesStarted = 0;
        // While images wait the loop draws every pass anyway; an invalidation per walk added a
        // frame drawn for the window's paint message to each of them. Only the last walk's
        // images need one, as the frames may stop after it.
        if (loaded) owner.onIconsChanged();
    }
    return loaded;
}

void IconSet::update() {
    if (rescanRequested) {
        rescanRequested = false;
        Shell& shell = Shell::current();
        const bool wasComplete = listing.isComplete();
        listing.read(shell);
        addNewEntries();
        removeVanished();
        if (positions) positions->setListingComplete(listing.isComplete());
        // A folder that could not be read had no watch and no registration.
        if (!wasComplete && listing.isComplete()) startWatching(shell);
        owner.onIconsChanged();
    }
    randomBatch.clear();
    searchFrom = 1;
}
