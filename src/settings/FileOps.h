// The few file-system operations of the theme store beyond reading and writing files: whether a
// path names nothing at all (as opposed to a file that exists but cannot be opened), folder
// creation, renaming without replacing, and deletion.
#pragma once

#include "base/String.h"

namespace FileOps {
// True only when nothing exists at the path (the file or a folder on its way is missing). A
// file that exists but is locked, unreadable or otherwise unusable is not missing.
bool isMissing(const String& path);
// Creates one folder level; true when it was made. An existing folder is no error to callers.
bool makeFolder(const String& path);
// Renames a file; fails, changing nothing, when the target exists or the source is missing.
bool renameFile(const String& from, const String& to);
bool removeFile(const String& path);
// The folder separator the platform's paths use ("\" on Windows, "/" natively).
char separator();
// Turns every "/" and "\" into the platform's separator.
String toPlatformSeparators(const String& path);
}  // namespace FileOps
