// Registry access: the program's own key HKEY_CURRENT_USER\Software\<name>, whose values are
// raw bytes (REG_BINARY), and the autostart entry under the user's Run key. Errors are never
// reported: a null key writes nothing and reads leave the caller's default in place.
#pragma once

#include <cstdint>

namespace Registry {

struct KeyData;
using Key = KeyData*;  // an open key; null when there is none

// The root under which the program's key is created.
Key currentUser();

// Opens HKEY_CURRENT_USER\Software\<name>. When it does not exist and create is set, creates
// Software\<name> under root and returns the new key; otherwise null. A null result of the
// first open followed by a successful create is how the first run is recognised.
Key openKey(const char* name, bool create, Key root = currentUser());
void closeKey(Key key);

// Stores exactly size bytes as a REG_BINARY value; nothing when the key is null.
void writeBinary(const char* valueName, const void* data, int32_t size, Key key);

// Fills the buffer only when the stored value has exactly size bytes and returns size; else 0
// with the buffer as it was, so a prepared default stays. The value's type is not checked.
int32_t readValue(const char* valueName, void* buffer, int32_t size, Key key);

// For records of varying length: fills the buffer when the stored value has 1 to capacity
// bytes and returns its length; else 0 with the buffer as it was.
int32_t readRecord(const char* valueName, void* buffer, int32_t capacity, Key key);

// The autostart entry: a REG_SZ value under HKCU\Software\Microsoft\Windows\CurrentVersion\Run
// holding the program's module path between double quotes.
bool isAutostart(const char* valueName);
void setAutostart(const char* valueName, bool on);
// Rewrites an existing entry with the current module path; creates none.
void refreshAutostart(const char* valueName);

}  // namespace Registry
