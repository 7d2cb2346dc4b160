// A current language for the app tests: an "English" package holding the given relations, the
// store cleared again when the fixture goes.
#pragma once

#include "base/Language.h"

#include <initializer_list>
#include <utility>

class AppTexts {
public:
    AppTexts(std::initializer_list<std::pair<const char*, const char*>> relations) {
        Language& store = Language::get();
        store.clear();
        const int index = store.addLanguage("English");
        for (const auto& r : relations) store.addRelation(r.first, index, r.second);
        store.setCurrent(index);
    }
    ~AppTexts() { Language::get().clear(); }
};
