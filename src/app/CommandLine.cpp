// Command-line switches of the program.
#include "app/CommandLine.h"

#include "base/String.h"

#include <climits>
#include <cstring>

namespace {

// The number right behind the first occurrence of the switch. Without the switch, and when what
// follows is no size a window can have ("-width=800", "-width 0", a run of digits beyond the int
// range), the fallback.
int numberBehind(const String& text, const char* name, int fallback) {
    int found = text.find(name);
    if (found < 0) return fallback;
    const int value = CommandLine::readNumber(text.c_str() + found + std::strlen(name));
    return value >= CommandLine::kMinSize && value <= CommandLine::kMaxSize ? value : fallback;
}

}  // namespace

int CommandLine::readNumber(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    int value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        int digit = *text - '0';
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
    }
    return value;
}

CommandLine CommandLine::parse(const String& text) {
    CommandLine options;
    options.log = text.find("-log") >= 0;
    options.windowed = text.find("-windowed") >= 0;
    if (options.windowed) {
        options.width = numberBehind(text, "-width", options.width);
        options.height = numberBehind(text, "-height", options.height);
    }
    return options;
}
