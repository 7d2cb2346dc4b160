// First-run language choice.
#include "app/UILanguage.h"

// The whole id is compared, sublanguage bits included: 0x0C07 gives "English", not "Deutsch".
const char* uiLanguageName(unsigned languageId) {
    switch (languageId) {
        case 0x0407: return "Deutsch";
        case 0x040E: return "Hungarian";
        case 0x041D: return "Svenska";
        default: return "English";
    }
}
