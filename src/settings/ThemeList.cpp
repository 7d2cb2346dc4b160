// The list of known themes: the three built-ins, then one unread theme per ".theme" file.
#include "base/Directory.h"
#include "settings/FileOps.h"
#include "settings/Theme.h"

// The list is emptied first, so no pointer got earlier from findTheme or themeAt may be kept
// across a rebuild. The built-ins take indexes 0 to 2 and theme files follow from 3.
void Settings::buildThemeList() {
    freeThemes();
    themes.pushBack(new Theme("_DEF_", 1));
    Theme* coldIron = new Theme("Cold Iron", 1);
    coldIron->setPresetValues(Theme::Preset::ColdIron);
    themes.pushBack(coldIron);
    Theme* sunset = new Theme("Sunset", 1);
    sunset->setPresetValues(Theme::Preset::Sunset);
    themes.pushBack(sunset);

    Directory folder(themesDirectory, false);
    for (List<FileInfo*>::Node* node = folder.getFiles().first(); node; node = node->next) {
        const FileInfo* file = node->element;
        // The extension is compared case-sensitively: "My.Theme" is not a theme file.
        if (!file->name.hasExtension("theme")) continue;
        // The two parts are joined as they are, so the directory must already end in a separator.
        const String path = file->absoluteDirectory + file->name;
        themes.pushBack(new Theme(FileOps::toPlatformSeparators(path)));
    }
}

void Settings::freeThemes() { themes.deleteAll(); }

// The first match wins: a file "Sunset.theme" also gets the name "Sunset", but the built-in stands
// earlier and is returned.
Settings::Theme* Settings::findTheme(const String& themeName) const {
    for (List<Theme*>::Node* node = themes.first(); node; node = node->next)
        if (node->element->getName() == themeName) return node->element;
    return nullptr;
}

// Counts down while walking. With three built-ins and one file, index 3 gives the file's theme; 4
// runs off the end and gives null.
Settings::Theme* Settings::themeAt(int index) const {
    if (index < 0) return nullptr;
    List<Theme*>::Node* node = themes.first();
    for (; node && index > 0; --index) node = node->next;
    return node ? node->element : nullptr;
}
