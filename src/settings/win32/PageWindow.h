// Helpers the page procedures share: the page's controls for the control tables, and the texts of
// a page set from language keys.
#pragma once

#include "settings/PageTable.h"

#include <windows.h>

class PageWindow : public SettingsPages::PageControls {
public:
    explicit PageWindow(HWND page) : page(page) {}
    int32_t get(SettingsPages::ControlKind kind, int id) const override;
    void set(SettingsPages::ControlKind kind, int id, int32_t value,
             const SettingsPages::ControlLink& row) override;

    void load(const SettingsPages::PageTable& table) { SettingsPages::loadPage(table, *this); }
    void commit(const SettingsPages::PageTable& table) const { SettingsPages::commitPage(table, *this); }

private:
    HWND page;
};

struct PageText {
    int id;
    const char* key;
};

// Sets each control's text to the current language's text of its key.
// language-key-accessor: setPageTexts
void setTextsOfPage(const PageText* texts, int count, HWND page);
template <int N>
void setPageTexts(const PageText (&texts)[N], HWND page) {
    setTextsOfPage(texts, N, page);
}
