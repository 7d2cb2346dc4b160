// An icon set's owner for tests: plain desktop items (or what the test's maker makes) and counts
// of the redraws and button releases the set asked for.
#pragma once

#include "workspace/DesktopItem.h"
#include "workspace/IconSet.h"

#include <functional>
#include <utility>

struct TestIconOwner : Workspace::IconSet::Owner {
    using DesktopItem = Workspace::DesktopItem;
    using Maker = std::function<DesktopItem*(const String& name, const String& path, int type, const matrix4d& pose)>;

    explicit TestIconOwner(Maker maker = nullptr) : maker(std::move(maker)) {}

    DesktopItem* makeItem(const String& name, const String& path, int type, const matrix4d& pose) override {
        return maker ? maker(name, path, type, pose) : new DesktopItem(name, path, type);
    }
    void onIconsChanged() override { ++changes; }
    void releaseButtons() override { ++releases; }

    Maker maker;
    int changes = 0;
    int releases = 0;
};
