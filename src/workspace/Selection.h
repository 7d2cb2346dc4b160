// The set of selected icons and the lasso. A left press on empty space starts the lasso: the
// cursor's path, taken every 2 pixels, is closed into its convex hull, and every icon whose
// screen position lies inside becomes selected (with Ctrl, toggled against the selection from
// before the lasso). A press on an icon or the wastebasket is settled at the release: the Ctrl
// toggle of the pressed icon and the end of every grab.
//
// The selection holds icons by pointer without owning them; as an IconReferences holder it
// forgets an icon that is destroyed (list, saved list and target). What it needs of the
// workspace (its icons, the pick, the projection, the icons' own flags) comes through Owner.
#pragma once

#include "base/Color.h"
#include "base/String.h"
#include "base/polygon2d.h"
#include "base/vec2d.h"
#include "workspace/IconReferences.h"
#include "workspace/Workspace.h"

#include <cstdint>
#include <vector>

class Workspace::Selection : public Workspace::IconReferences::Holder {
public:
    // One lasso vertex as the device takes it (D3DFVF_XYZRHW).
    struct Dot {
        float x, y, z, rhw;
    };
    enum State { idle = 0, lasso = 1, pressed = 2 };
    // What a press hit.
    enum Hit { hitNothing = 0, hitIcon = 1, hitWastebasket = 2 };

    // The cursor moves more than this many pixels (squared) before a new lasso point.
    static constexpr float kPointSpacingSquared = 4.0f;

    class Owner {
    public:
        virtual ~Owner() = default;
        // The workspace's icons in list order.
        virtual const std::vector<DesktopItem*>& getIconList() = 0;
        // The pick through the cursor with the press event; the hit object's mouse callback
        // has run (an icon: its selection change and grab; the wastebasket: its grab).
        virtual Hit pick(const vec2d& cursor) = 0;
        // The icon's position in window pixels under the current view and projection.
        virtual vec2d screenPosition(DesktopItem* icon) = 0;
        // The icon's own selected flag (its highlight).
        virtual void setSelected(DesktopItem* icon, bool selected) = 0;
        // The end of the icon's grab: GrabEntity::end, the solid highlight, no scaling.
        virtual void releaseIcon(DesktopItem* icon) = 0;
        // The right button went up while the left was held (the workspace's own flag).
        virtual void onRightButtonUp() = 0;
    };

    explicit Selection(Owner& owner);
    ~Selection() override;
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // Both lists emptied, the icons left as they are.
    void free();

    // ctrl is the workspace's flag at the press; it holds until the release.
    void onLeftButtonDown(const vec2d& cursor, bool ctrl);
    // ctrl as read again at the release.
    void onLeftButtonUp(bool ctrl);
    // Each frame after the camera move, with the live button states: a release outside the
    // window ends the lasso or the grab here.
    void update(const vec2d& cursor, bool leftButtonDown, bool rightButtonDown);
    // The lasso's outline and area in the theme's colours (nothing while there is no lasso).
    void render(const ColorARGB& border, const ColorARGB& fill);

    void add(DesktopItem* icon);
    // The icon's flag off and its first entry gone.
    void deselect(DesktopItem* icon);
    // The icon's first entry gone, the flag untouched; the target when it is the icon.
    void removeIcon(DesktopItem* icon);
    void clear();
    void releaseAll();
    bool isSelected(DesktopItem* icon) const;

    const std::vector<DesktopItem*>& getIcons() const { return selected; }
    // The icon of the latest mouse event on an icon, set by the workspace's icon callback.
    DesktopItem* getTargetIcon() const { return target; }
    void setTargetIcon(DesktopItem* icon) { target = icon; }
    // The full paths of the selected files and folders, special items left out, in order.
    void getSelectedPaths(std::vector<String>& paths) const;

    int32_t getState() const { return state; }
    const std::vector<Dot>& getDots() const { return dots; }
    int32_t getDrawnCount() const { return drawnCount; }
    int getLassoPointCount() const { return lassoPolygon.count; }

    void forgetIcon(DesktopItem* item) override;

private:
    void startLasso(const vec2d& cursor);
    void endLasso();
    void appendPoint(const vec2d& point);
    void applyLasso();

    int32_t state = idle;
    std::vector<Dot> dots;
    int32_t drawnCount = 0;
    vec2d lastPoint;
    polygon2d lassoPolygon;
    Owner& owner;
    std::vector<DesktopItem*> selected;
    std::vector<DesktopItem*> saved;
    bool pending = false;
    bool ctrl = false;
    DesktopItem* target = nullptr;
};
