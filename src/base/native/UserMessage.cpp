// Native builds have no message boxes: the message is traced only.
#include "base/UserMessage.h"

#include "base/Log.h"

int UserMessage::show(HWND__*, const char* text, const char* caption, unsigned) {
    Log::info("Message box not shown: \"%s\": %s", caption, text);
    return 1;
}
