// The store of the icons' places in the registry: "Icon Count" and one "Icon %03i" record per
// icon (see IconRecord), loaded once at start-up and written whenever an icon comes to rest.
//
// Loading numbers the icons whose path matches a record first and applies the poses by number
// afterwards, so the order of the records does not matter. Paths compare as file-system paths,
// so records of earlier runs with forward slashes still match.
//
// While the desktop listing is incomplete (a folder could not be read), the records that matched
// no icon are kept and written again after the icons' own: a start that could not see the
// desktop does not destroy the stored layout, and an icon that appears once the folder can be
// read again takes its kept record (restore).
#pragma once

#include "base/Registry.h"
#include "workspace/DesktopItem.h"
#include "workspace/IconRecord.h"

#include <vector>

class IconPositions {
public:
    // Stored counts beyond this are damaged values; the records above it are not read.
    static constexpr int kMaxRecords = 100000;
    // A loaded icon starts this much above where it lay (+z points down to the floor).
    static constexpr float kLoadLift = 0.01f;

    using Items = std::vector<Workspace::DesktopItem*>;

    // The key belongs to the caller; without one nothing is loaded or saved.
    explicit IconPositions(Registry::Key key) : key(key) {}

    // Tells whether the listing the icons came from saw the whole desktop (at start and after
    // every rescan).
    void setListingComplete(bool complete) { listingComplete = complete; }

    void load(const Items& items);
    void save(const Items& items);
    bool isLoaded() const { return loaded; }

    // The icon with record index n; null for -1 or when no icon has it.
    static Workspace::DesktopItem* findIcon(const Items& items, int n);
    // Applies a kept record to an icon that appeared later (a folder readable again); true when
    // one matched, and it is no longer kept.
    bool restore(Workspace::DesktopItem& item);
    int keptCount() const { return int(kept.size()); }

private:
    Registry::Key key;
    bool loaded = false;
    bool listingComplete = true;
    std::vector<Workspace::IconRecord> kept;  // records that matched no icon at load
};
