// Message boxes through MessageBoxA, without owner window.
#include "base/UserMessage.h"

#include "base/Log.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

// Logs each message and then shows it in a box, or only logs it when the environment variable is
// exactly "1"; show then returns at once instead of waiting for the user.
bool boxesSuppressed() {
    const char* value = std::getenv("VELDANA_NO_MESSAGEBOX");
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace

int UserMessage::show(const char* text, const char* caption, unsigned style) {
    if (boxesSuppressed()) {
        Log::info("Message box not shown: \"%s\": %s", caption, text);
        // The answer is the same whatever buttons style asks for.
        return IDOK;
    }
    Log::info("Message box: \"%s\": %s", caption, text);
    return MessageBoxA(nullptr, text, caption, style);
}
