// The workspace's life: construction in a fixed order, the destructor's order, the rest test and
// the accessors.
#include "workspace/Workspace.h"

#include "render/EntityShadow.h"

#include "workspace/ApplicationLink.h"
#include "workspace/ClipboardSnapshot.h"
#include "workspace/DesktopItem.h"
#include "workspace/Icon.h"
#include "workspace/IconMover.h"
#include "workspace/IconPositions.h"
#include "workspace/IconSet.h"
#include "workspace/Selection.h"
#include "workspace/SettingsLink.h"
#include "workspace/Surface.h"
#include "workspace/Wastebasket.h"
#include "workspace/WindowSystem.h"
#include "workspace/WorkspaceLinks.h"

#include "base/Log.h"

const char* const Workspace::kRegistryName = "Veldana";

Workspace::Workspace(ApplicationLink& application) : application(application), refreshThrottle(1000) {
    // The key is opened first without creating it: its absence is how the first run shows.
    registryKey = Registry::openKey(kRegistryName, false);
    if (!registryKey) {
        registryKey = Registry::openKey(kRegistryName, true);
        firstRun = 1;
        if (!registryKey) Log::info("Workspace: the registry key cannot be created; nothing is stored.");
    }
    links.reset(new Links(*this));
    selection.reset(new Selection(*links));
    surface.reset(new Surface(*links));
    iconPositions.reset(new IconPositions(registryKey));
    iconSet.reset(new IconSet(*links, iconPositions.get()));
    wastebasket.reset(new Wastebasket(*selection));
    clipboard.reset(new ClipboardSnapshot());
    mover.reset(new IconMover());
    settingsLink.reset(new SettingsLink(*this));
}

Workspace::~Workspace() {
    settingsLink.reset();
    wastebasket.reset();
    // The icons go before the store their set reaches.
    iconSet.reset();
    iconPositions.reset();
    Registry::closeKey(registryKey);
    registryKey = nullptr;
    mover.reset();
    surface.reset();
    selection.reset();
}

const std::vector<Workspace::DesktopItem*>& Workspace::getIcons() const { return iconSet->getIcons(); }

bool Workspace::isResting() const {
    if (!views.isCameraArrived()) return false;
    if (!mover->isStill(iconSet->getIcons())) return false;
    return wastebasketStill || wastebasket->getPhysics() == nullptr || wastebasket->getPhysics()->isIdle();
}

bool Workspace::needsRedraw() const {
    // Icons still waiting for their images keep the frames coming (the last ones invalidate), and
    // so do shadows that came to rest but have not baked yet: they bake after a few frames, which
    // would otherwise wait for the next pointer move and then come at once, each frame drawing
    // every such shadow's map again.
    return !isResting() || iconSet->hasPendingImages() || input.isLeftButtonDown() || input.isRightButtonDown() ||
           selection->getState() == Selection::lasso || Entity::Shadow::bakingCount() > 0;
}

bool Workspace::isOverTipsBalloon(const PointerReading& pointer) const {
    return application.isOverTips(pointer.clientX, pointer.clientY);
}

void Workspace::returnSelectionToThrowInPoint() {
    // A copy: clearing the selection below must not disturb the walk.
    const std::vector<DesktopItem*> icons = selection->getIcons();
    for (DesktopItem* item : icons) links->resetToThrowInPoint(item);
    selection->clear();
}

void Workspace::setPointer(int kind) {
    if (kind == pointer) return;
    pointer = kind;
    application.setCursor(kind);
}
