// The link between a settings page's controls and the values they edit: one row per control (or
// radio group) with the value it shows (read) and the setter it commits to (write). The rows are
// portable; PageControls is the page's window as far as the rows need it, so a page's loading and
// committing run natively against a stand-in as well as against the real dialog.
#pragma once

#include <cstdint>

namespace SettingsPages {

enum class ControlKind {
    Check,     // 0 or 1
    Trackbar,  // a position within low..high, moved by page
    SpinEdit,  // a typed number, limited to low..high when committed
    Colour,    // an owner-drawn colour button; the value is the ColorARGB bits
    Radio      // a group: the value of the checked choice
};

struct RadioChoice {
    int id;
    int32_t value;
};

struct ControlLink {
    ControlKind kind;
    int id;  // the control; unused for a radio group
    int32_t low, high, page;
    int32_t (*read)();
    void (*write)(int32_t value);  // null: the control only shows its value
    const RadioChoice* choices = nullptr;
    int choiceCount = 0;
    // A radio group with no choice checked (the stored value lies outside the group): true keeps
    // the stored value, false commits noneValue.
    bool keepWhenNone = true;
    int32_t noneValue = 0;
};

struct PageTable {
    const ControlLink* rows;
    int count;
};

template <int N>
constexpr PageTable makeTable(const ControlLink (&rows)[N]) {
    return PageTable{rows, N};
}

// The page's controls, as the rows see them. A radio choice is a Check of its own id.
class PageControls {
public:
    virtual ~PageControls() = default;
    virtual int32_t get(ControlKind kind, int id) const = 0;
    // Sets a control; row gives the range of trackbars and spin edits.
    virtual void set(ControlKind kind, int id, int32_t value, const ControlLink& row) = 0;
};

// Every control of the table shows its stored value (limited to the control's range).
void loadPage(const PageTable& table, PageControls& controls);
// Every row with a writer commits its control's value, in table order, limited to its range.
void commitPage(const PageTable& table, const PageControls& controls);
// The value of the checked choice of a radio group, or none when no choice is checked.
int32_t checkedValue(const ControlLink& group, const PageControls& controls, int32_t none);
// The control's value limited to its row's range (the row's kind and id).
int32_t rangedValue(const ControlLink& row, const PageControls& controls);
// The row of a control id (a radio group by any of its choices), or null.
const ControlLink* findRow(const PageTable& table, int id);

// The tables of the seven pages whose controls show stored values; the themes and language pages
// list files and languages instead and have none.
const PageTable& generalPage();
const PageTable& wallpaperPage();
const PageTable& lightingPage();
const PageTable& throwInPointPage();
const PageTable& selectionPage();
const PageTable& desktopIconsPage();
const PageTable& atmospherePage();

}  // namespace SettingsPages
