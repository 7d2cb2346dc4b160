// The translation store: national-language packages of key/text relations read from the
// program's RCDATA language files, and the current language. A lookup falls back to the package
// "English" and then to the text "==>Error<==", so a missing translation never leaves a window
// without text.
//
// Language file: one relation per line, lines ended by CR LF (the last one may lack it). A line
// is the key (at most 127 characters), one or more separators (blank, tab, "="), then the text
// (at most 2047 characters) up to the CR; backslash + "n" in the text is a line break.
#pragma once

#include "base/DynArray.h"
#include "base/FileInterface.h"
#include "base/List.h"
#include "base/Registry.h"
#include "base/String.h"

class Language {
public:
    struct Relation {
        String key;
        String text;
    };
    struct NationalLanguage {
        String name;
        List<Relation*> relations;  // owns them; file order
    };

    static Language& get();

    int addLanguage(const String& name);
    int findLanguage(const String& name) const;
    String getLanguageName(int index) const;
    int getCount() const { return count; }

    void loadFromResource(int resourceId, int index);
    void parse(FileInterface& file, int index);
    void addRelation(const String& key, int index, const String& text);
    bool hasRelation(int index, const String& key) const;
    // The relations of a package in file order; null for an index that names no package.
    const List<Relation*>* getRelations(int index) const {
        return isPackage(index) ? &packages[index].relations : nullptr;
    }

    // index -1: the current language. The result lives in the store until clear().
    const String& getText(const String& key, int index = -1) const;
    const String& getText(const char* key, int index = -1) const;

    void setCurrent(int index) { current = index; }
    int getCurrent() const { return current; }

    // The current index as a 4-byte little-endian REG_BINARY value.
    void save(Registry::Key key, const char* valueName) const;
    // A missing value keeps the current index; a stored index that names no package gives the
    // default language ("English", else the first package).
    void load(Registry::Key key, const char* valueName);

    void clear();

    static const String& getErrorText();
    static const String& getEmptyText();

private:
    const String* find(int index, const String& key) const;
    bool isPackage(int index) const { return index >= 0 && index < count; }

    mutable DynArray<NationalLanguage> packages{4};
    int count = 0;
    int current = 0;
};
