// The language chosen on the first run from the Windows user interface language.
#pragma once

// The name of the language package for a Windows language id (GetUserDefaultUILanguage): exactly
// 0x0407 "Deutsch", 0x0409 "English", 0x040E "Hungarian", 0x041D "Svenska"; every other id,
// other German, English or Swedish variants included, "English".
const char* uiLanguageName(unsigned languageId);
