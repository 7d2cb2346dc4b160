// Parts of the program's own module path (as GetModuleFileNameA gives it).
#pragma once

// The file-name part: the text behind the last backslash or slash (the whole path when there
// is none). It names the single-instance mutex, so copies under other names run side by side.
const char* moduleFileName(const char* modulePath);
