// The selection's lists, the press and release rules and the lasso.
#include "workspace/Selection.h"

#include "base/Log.h"

#include "workspace/DesktopItem.h"
#include "workspace/LassoPlatform.h"

#include <algorithm>

using Selection = Workspace::Selection;

namespace {
// Keeps the list of selected icons and drives it through a small state machine: a press leads from
// idle to pressed or lasso, and the release leads back to idle. While a lasso runs, update
// collects cursor points and applyLasso rebuilds the selection from the saved list after each new
// point. Highlights, picking and grabs are reached through the owner, so the list and the icons'
// flags stay in step only when changes go through add, deselect and clear.
void eraseFirst(std::vector<Workspace::DesktopItem*>& list, Workspace::DesktopItem* icon) {
    auto it = std::find(list.begin(), list.end(), icon);
    if (it != list.end()) list.erase(it);
}
}  // namespace

Selection::Selection(Owner& owner) : owner(owner) {}

Selection::~Selection() = default;

void Selection::free() {
    selected.clear();
    saved.clear();
}

// ---- Lists ----

void Selection::add(DesktopItem* icon) {
    // No check for duplicates is made: an icon added twice would still count as selected after one
    // deselect.
    owner.setSelected(icon, true);
    selected.push_back(icon);
}

void Selection::deselect(DesktopItem* icon) {
    owner.setSelected(icon, false);
    eraseFirst(selected, icon);
}

void Selection::removeIcon(DesktopItem* icon) {
    eraseFirst(selected, icon);
    // A press on the wastebasket must not settle a removed icon's toggle at its release.
    if (target == icon) target = nullptr;
}

void Selection::forgetIcon(DesktopItem* item) {
    // Unlike removeIcon, this drops every entry and the saved list too, since applyLasso would
    // otherwise add a dead pointer again.
    selected.erase(std::remove(selected.begin(), selected.end(), item), selected.end());
    saved.erase(std::remove(saved.begin(), saved.end(), item), saved.end());
    if (target == item) target = nullptr;
}

void Selection::clear() {
    for (DesktopItem* icon : selected) owner.setSelected(icon, false);
    selected.clear();
}

void Selection::releaseAll() {
    // Works on a copy, so the loop stays valid even if the owner changes the selection while
    // releasing an icon.
    const std::vector<DesktopItem*> list = selected;
    for (DesktopItem* icon : list) owner.releaseIcon(icon);
}

bool Selection::isSelected(DesktopItem* icon) const {
    return std::find(selected.begin(), selected.end(), icon) != selected.end();
}

void Selection::getSelectedPaths(std::vector<String>& paths) const {
    paths.clear();
    for (DesktopItem* icon : selected)
        if (!icon->isSpecial()) paths.push_back(icon->getPath());
}

// ---- Press and release ----

void Selection::onLeftButtonDown(const vec2d& cursor, bool ctrlDown) {
    ctrl = ctrlDown;
    if (state == idle) {
        // The pick runs the icon's mouse callback, which may set the target and the selection
        // before it returns.
        const Hit hit = owner.pick(cursor);
        if (hit != hitNothing) {
            // The basket's press settles no icon at the release, whatever was hovered before.
            if (hit == hitWastebasket) target = nullptr;
            state = pressed;
            return;
        }
    }
    startLasso(cursor);
}

void Selection::onLeftButtonUp(bool ctrlDown) {
    ctrl = ctrlDown;
    if (state == pressed) {
        if (target) {
            if (!ctrl) {
                releaseAll();
            } else if (isSelected(target)) {
                // The grab must end before deselect, as releaseAll reaches only icons still in the
                // list; in the other branch the icon is added first for the same reason.
                releaseAll();
                deselect(target);
            } else {
                add(target);
                releaseAll();
            }
            target = nullptr;
        }
    } else {
        endLasso();
    }
    state = idle;
}

// ---- Lasso ----

void Selection::startLasso(const vec2d& cursor) {
    appendPoint(cursor);
    pending = true;
    state = lasso;
}

void Selection::endLasso() {
    // The lasso's result in the trace: which icons the user's outline caught.
    if (lassoPolygon.count >= 3) {
        String names;
        for (DesktopItem* icon : selected) {
            if (!names.isEmpty()) names += ", ";
            names += icon->getName();
        }
        Log::info("Lasso selects %i: %s", int(selected.size()), names.c_str());
    }
    lassoPolygon.count = 0;
    drawnCount = 0;
    state = idle;
    saved.clear();
    // A click on empty space that never became a lasso.
    if (!ctrl && pending) clear();
    pending = false;
}

void Selection::appendPoint(const vec2d& point) {
    lassoPolygon.points[lassoPolygon.count] = point;
    ++lassoPolygon.count;
    // Kept apart from the polygon because the hull step rewrites its points, after which the last
    // entry need not be the newest.
    lastPoint = point;
}

void Selection::update(const vec2d& cursor, bool leftButtonDown, bool rightButtonDown) {
    bool appended = false;
    // From (10, 10), a move to (12, 10) gives 4 and adds nothing, while (12, 11) gives 5 and adds
    // a point.
    if (lassoPolygon.count > 0 && lastPoint.distanceSquared(cursor) > kPointSpacingSquared) {
        appendPoint(cursor);
        appended = true;
    }
    if (appended && lassoPolygon.count >= 3) applyLasso();
    if (state != idle && !leftButtonDown) onLeftButtonUp(ctrl);
    if (state != idle && !rightButtonDown) owner.onRightButtonUp();
}

void Selection::applyLasso() {
    if (pending) {
        if (!ctrl) clear();
        // Without Ctrl this snapshot is empty; with Ctrl it is the selection that the toggles are
        // measured against.
        saved = selected;
        pending = false;
    }
    lassoPolygon.extractConvexHull();
    if (lassoPolygon.count == 3) {
        // Three points stay as drawn; the inside test needs the hull's turning direction.
        const vec2d* p = &lassoPolygon.points[0];
        const vec2d centre((p[0].x + p[1].x + p[2].x) / 3.0f, (p[0].y + p[1].y + p[2].y) / 3.0f);
        // The centroid lies inside any triangle with an area, so a failed test means the wrong
        // turning direction, and swapping two corners reverses it.
        if (!lassoPolygon.isInside(centre)) std::swap(lassoPolygon.points[1], lassoPolygon.points[2]);
    }
    // Each pass restarts from the snapshot. With Ctrl and a saved icon inside the hull, it is
    // added and then deselected every time; without the restart it would flip at each new point.
    clear();
    for (DesktopItem* icon : saved) add(icon);
    for (DesktopItem* icon : owner.getIconList()) {
        if (!lassoPolygon.isInside(owner.screenPosition(icon))) continue;
        if (!ctrl) {
            // The saved list is empty without Ctrl, so nothing is added twice.
            add(icon);
        } else if (isSelected(icon)) {
            deselect(icon);
        } else {
            add(icon);
        }
    }
    dots.clear();
    for (int i = 0; i < lassoPolygon.count; ++i)
        dots.push_back(Dot{lassoPolygon.points[i].x, lassoPolygon.points[i].y, 0.0f, 1.0f});
    // The first corner is repeated to close the outline, but drawnCount leaves it out: five
    // corners give six dots and a count of 5.
    dots.push_back(dots.front());
    drawnCount = lassoPolygon.count;
}

void Selection::render(const ColorARGB& border, const ColorARGB& fill) {
    if (drawnCount == 0) return;
    LassoPlatform::draw(dots.data(), drawnCount, border, fill);
}
