// The translation store: packages, relations, lookup with its fallback chain, and the stored
// "Language" index.
#include "base/Language.h"

#include "base/Log.h"
#include "base/Resource.h"

#include <cstdio>
#include <cstring>

Language& Language::get() {
    static Language store;
    return store;
}

const String& Language::getErrorText() {
    static const String text("==>Error<==");
    return text;
}

const String& Language::getEmptyText() {
    static const String text;
    return text;
}

int Language::addLanguage(const String& name) {
    int index = findLanguage(name);
    if (index >= 0) return index;
    NationalLanguage& package = packages[count];
    package.name = name;
    return count++;
}

int Language::findLanguage(const String& name) const {
    for (int i = 0; i < count; ++i)
        if (packages[i].name == name) return i;
    return -1;
}

String Language::getLanguageName(int index) const {
    return isPackage(index) ? packages[index].name : String("Not Found");
}

void Language::loadFromResource(int resourceId, int index) {
    Resource* resource = new Resource(resourceId, Resource::rcData);
    if (resource->isOpen()) parse(*resource, index);
    resource->close();
    delete resource;
}

void Language::addRelation(const String& key, int index, const String& text) {
    if (!isPackage(index)) return;
    if (hasRelation(index, key)) {
        char warning[512];
        std::snprintf(warning, sizeof warning, "Warning: Relation [%s] already exist in [%s] package!\n",
                      key.c_str(), packages[index].name.c_str());
        Log::write("%s", warning);
        return;
    }
    packages[index].relations.pushBack(new Relation{key, text});
}

bool Language::hasRelation(int index, const String& key) const { return find(index, key) != nullptr; }

const String* Language::find(int index, const String& key) const {
    if (!isPackage(index)) return nullptr;
    for (auto* node = packages[index].relations.first(); node; node = node->next)
        if (node->element->key == key) return &node->element->text;
    return nullptr;
}

const String& Language::getText(const String& key, int index) const {
    if (index == -1) index = current;
    if (const String* text = find(index, key)) return *text;
    if (const String* text = find(findLanguage(String("English")), key)) return *text;
    return getErrorText();
}

const String& Language::getText(const char* key, int index) const {
    if (!key) return getErrorText();
    return getText(String(key, int(std::strlen(key)), true), index);
}

void Language::save(Registry::Key key, const char* valueName) const {
    unsigned char bytes[4] = {(unsigned char)current, (unsigned char)(current >> 8),
                              (unsigned char)(current >> 16), (unsigned char)(current >> 24)};
    Registry::writeBinary(valueName, bytes, 4, key);
}

void Language::load(Registry::Key key, const char* valueName) {
    unsigned char bytes[4];
    if (Registry::readValue(valueName, bytes, 4, key) != 4) return;
    int stored = int(unsigned(bytes[0]) | unsigned(bytes[1]) << 8 | unsigned(bytes[2]) << 16 |
                     unsigned(bytes[3]) << 24);
    if (isPackage(stored)) {
        current = stored;
        return;
    }
    int fallback = findLanguage(String("English"));
    current = fallback >= 0 ? fallback : 0;
    Log::info("Error in Language::load(): stored index %i names no language, using %i.", stored,
              current);
}

void Language::clear() {
    for (int i = 0; i < count; ++i) {
        packages[i].relations.deleteAll();
        packages[i].name = String();
    }
}
