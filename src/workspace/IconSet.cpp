// The icon set's folder synchronisation, change handling, moves and spawn spreading.
#include "workspace/IconSet.h"

#include "base/Log.h"
#include "base/FrameTimerPlatform.h"
#include "base/matrix4d.h"
#include "workspace/DesktopItem.h"
#include "workspace/Icon.h"
#include "workspace/IconGrid.h"
#include "workspace/IconMaterial.h"
#include "workspace/StepTimes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

using IconSet = Workspace::IconSet;
using DesktopItem = Workspace::DesktopItem;
using Icon = Workspace::Icon;
using Shell = Workspace::Shell;

namespace {

DesktopItem* makePlainItem(const String& name, const String& path, int type, const matrix4d&) {
    return new DesktopItem(name, path, type);
}

// The special items in the order they are added.
constexpr int kSpecialOrder[4] = {DesktopItem::myComputer, DesktopItem::myDocuments, DesktopItem::network,
                                  DesktopItem::internetExplorer};

bool isSpecialType(int type) { return type >= DesktopItem::myComputer && type <= DesktopItem::myDocuments; }

// "Desktop Symbols" keeps its four flags in type order (My Computer, Internet Explorer, ...).
bool isSwitchedOn(const IconSet::Symbols& symbols, int type) { return symbols.flags[type - 2] != 0; }

StepTimes::Sum makeTime("icon made"), spreadTime("icon spread point"), imageWalkTime("icon image walk");

float distance(const vec3d& a, const vec3d& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

IconSet::IconSet(Factory factory) : factory(factory ? factory : makePlainItem) {}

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
}

String IconSet::getSpecialName(int type) { return Icon::getSpecialDisplayName(type); }

DesktopItem* IconSet::findIcon(const String& name, bool withSpecial) const {
    for (DesktopItem* icon : icons)
        if ((withSpecial || !icon->isSpecial()) && icon->getName() == name) return icon;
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
            addIcon(entry.name, entry.path, entry.type, false, placement);
        for (int type : kSpecialOrder)
            if (isSwitchedOn(symbols, type)) addIcon(String(), String(), type, false, placement);
    }
    StepTimes::reportSums();
    // Change notifications may never arrive (they do not under Wine): the folders are watched.
    StepTimes::Scope step("folder watch");
    watching = shell.watchFolders(listing.getUserFolder(), listing.getCommonFolder());
    if (!watching) Log::info("Workspace: the desktop folders are not watched; they are read at refreshes only");
    Log::leave();
}

DesktopItem* IconSet::addIcon(const String& name, const String& path, int type, bool refresh, int placement) {
    if (!isSpecialType(type) && DesktopListing::isExcluded(name)) return nullptr;
    Log::enter("Workspace", "addIcon");
    String itemName = name, itemPath = path;
    if (isSpecialType(type)) itemName = itemPath = getSpecialName(type);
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
        const vec3d p = spreadPoint(IconGrid::get().getThrowInPoint(), throwInBatch++, hasRoom ? &room : nullptr);
        pose.m[3][0] = p.x, pose.m[3][1] = p.y, pose.m[3][2] = p.z;
        break;
    }
    default: break;
    }
    makeTime.begin();
    DesktopItem* icon = factory(itemName, itemPath, type, pose);
    makeTime.end();
    icons.push_back(icon);
    // New icons go at the end, behind the image walk's place.
    if (icon->isImagePending()) imagesPending = true;
    icon->setPose(pose);
    if (refresh) refreshDesktop();
    Log::leave();
    return icon;
}

float IconSet::random01() {
    // xorshift32: the same sequence on every platform.
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

vec3d IconSet::randomPosition() {
    // Uniform in the cube, but never closer than the spacing to an icon placed in the same
    // frame: overlapping bodies would be pushed apart violently. A full cube grows a little.
    float half = kRandomHalfEdge;
    vec3d p;
    for (int attempt = 0;; ++attempt) {
        p.set((random01() * 2.0f - 1.0f) * half, (random01() * 2.0f - 1.0f) * half,
              (random01() * 2.0f - 1.0f) * half);
        bool free = true;
        for (const vec3d& q : randomBatch)
            if (distance(p, q) < kSpawnSpacing) {
                free = false;
                break;
            }
        if (free || attempt > 400) break;
        if (attempt % 20 == 19) half *= 1.1f;
    }
    randomBatch.push_back(p);
    return p;
}

vec3d IconSet::spreadPoint(const vec3d& centre, int k, const BoundingBox* room) {
    if (k <= 0) return centre;
    constexpr int kReach = 24;
    const float margin = kSpawnSpacing / 2.0f;
    struct Spot {
        int i, j;
    };
    std::vector<Spot> spots;
    for (int j = -kReach; j <= kReach; ++j)
        for (int i = -kReach; i <= kReach; ++i) {
            const float x = centre.x + i * kSpawnSpacing, y = centre.y + j * kSpawnSpacing;
            if (room && (x < room->min.x + margin || x > room->max.x - margin || y < room->min.y + margin ||
                         y > room->max.y - margin))
                continue;
            spots.push_back({i, j});
        }
    // Nearest first; ties in a fixed order so every platform spreads alike.
    std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return a.i * a.i + a.j * a.j < b.i * b.i + b.j * b.j;
    });
    if (spots.empty() || spots[0].i != 0 || spots[0].j != 0) spots.insert(spots.begin(), {0, 0});
    const int perLayer = static_cast<int>(spots.size());
    const int layer = k / perLayer;
    const Spot& s = spots[k % perLayer];
    float z = centre.z - kSpawnLayer * layer;
    if (room) {
        // Layers below the floor start again from the top, shifted by half a step.
        const int layers = std::max(1, static_cast<int>((centre.z - (room->min.z + margin)) / kSpawnLayer) + 1);
        z = centre.z - kSpawnLayer * (layer % layers) - (layer / layers % 2) * kSpawnLayer * 0.5f;
    }
    return vec3d(centre.x + s.i * kSpawnSpacing, centre.y + s.j * kSpawnSpacing, z);
}

void IconSet::addNewEntries() {
    // The names that have an icon, as findIcon compares them, looked up instead of walked.
    std::unordered_map<std::string, DesktopItem*> present;
    for (DesktopItem* icon : icons)
        if (!icon->isSpecial())
            present.emplace(std::string(icon->getName().c_str(), size_t(icon->getName().getLength())), icon);
    for (const DesktopListing::Entry& entry : listing.getEntries()) {
        std::string name(entry.name.c_str(), size_t(entry.name.getLength()));
        const auto found = present.find(name);
        if (found != present.end()) {
            // A file moved from one desktop folder into the other keeps its icon, which must
            // name where the file now lies.
            if (!Shell::samePath(found->second->getPath(), entry.path)) found->second->setPath(entry.path);
            continue;
        }
        if (DesktopItem* icon = addIcon(entry.name, entry.path, entry.type, false, placeThrowIn))
            present.emplace(std::move(name), icon);
    }
}

void IconSet::removeVanished() {
    if (!listing.isComplete()) {
        Log::info("Workspace: a desktop folder could not be read; no icon is removed");
        return;
    }
    for (size_t i = 0; i < icons.size();) {
        DesktopItem* icon = icons[i];
        if (!icon->isSpecial() && !listing.contains(icon->getName()))
            remove(i);
        else
            ++i;
    }
}

void IconSet::addSpecialIcons(const Symbols& symbols) {
    for (int type : kSpecialOrder) {
        if (!isSwitchedOn(symbols, type)) continue;
        const String name = getSpecialName(type);
        bool present = false;
        for (DesktopItem* icon : icons)
            if (icon->isSpecial() && icon->getName() == name) present = true;
        if (!present) addIcon(String(), String(), type, false, placeThrowIn);
    }
}

void IconSet::removeDisabledSpecialIcons(const Symbols& symbols) {
    for (size_t i = 0; i < icons.size();) {
        DesktopItem* icon = icons[i];
        bool off = false;
        if (icon->isSpecial())
            for (int type : kSpecialOrder)
                if (!isSwitchedOn(symbols, type) && icon->getName() == getSpecialName(type)) off = true;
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
                    false, placeThrowIn);
            invalidate();
        }
        return;
    }

    const bool rename = n.event == Shell::kRenameItem || n.event == Shell::kRenameFolder;
    const String path2 = rename ? Shell::normalisePath(n.path2) : String();
    // The icon's own calls may remove icons: take a snapshot and keep them alive meanwhile.
    Hold hold(*this);
    const std::vector<DesktopItem*> snapshot = icons;
    for (DesktopItem* icon : snapshot) {
        if (icon->getName() != name1 || path1.isEmpty()) continue;
        if (n.event == Shell::kUpdateItem || n.event == Shell::kAttributes) {
            icon->reloadImage();
        } else if ((n.event == Shell::kRenameItem && icon->getType() == DesktopItem::file) ||
                   (n.event == Shell::kRenameFolder && icon->getType() == DesktopItem::folder)) {
            if (onDesktop(path2)) icon->setPath(path2);
        }
    }
    rescanRequested = true;
    invalidate();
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
    if (!paths.empty()) buttonsReleased();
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
        if (loaded) invalidate();
    }
    return loaded;
}

void IconSet::update() {
    if (rescanRequested) {
        rescanRequested = false;
        listing.read(Shell::current());
        addNewEntries();
        removeVanished();
        invalidate();
    }
    throwInBatch = 0;
    randomBatch.clear();
}
