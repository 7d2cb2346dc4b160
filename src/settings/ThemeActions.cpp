// The stored theme of a name, found again in the theme list, removed or saved.
#include "settings/ThemeActions.h"

#include "base/Log.h"
#include "settings/Settings.h"
#include "settings/Theme.h"

namespace {

using Node = List<Settings::Theme*>::Node;

// The list node of the stored theme of this name and its position, or null and -1.
Node* storedNode(const String& name, int* index) {
    *index = 0;
    for (Node* node = Settings::get().getThemes().first(); node; node = node->next, ++*index)
        if (!node->element->isBuiltIn() && node->element->getName() == name) return node;
    *index = -1;
    return nullptr;
}

}  // namespace

int ThemeActions::findStored(const String& name) {
    int index;
    storedNode(name, &index);
    return index;
}

int ThemeActions::remove(const String& name) {
    int index;
    Node* node = storedNode(name, &index);
    if (!node) {
        Log::info("Theme [%s] is no longer listed; nothing removed.", name.c_str());
        return -1;
    }
    // A file that cannot be deleted comes back with the next refill of the list.
    node->element->removeFile();
    node->remove(true);
    return index;
}

bool ThemeActions::save(const String& name) {
    int index;
    Node* node = storedNode(name, &index);
    if (!node) {
        Log::info("Theme [%s] is no longer listed; nothing saved.", name.c_str());
        return false;
    }
    node->element->copyAppearance(*Settings::get().getCurrentTheme());
    node->element->saveToFile();
    return true;
}
