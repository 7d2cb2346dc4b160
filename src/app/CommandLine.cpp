// Command-line switches of the program.
#include "app/CommandLine.h"

#include <climits>
#include <cstring>

namespace {

// The number right behind the first occurrence of the switch, or fallback without the switch.
int numberBehind(const char* text, const char* name, int fallback) {
    const char* found = std::strstr(text, name);
    if (!found) return fallback;
    return CommandLine::readNumber(found + std::strlen(name));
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

CommandLine CommandLine::parse(const char* text) {
    CommandLine options;
    if (!text) return options;
    options.log = std::strstr(text, "-log") != nullptr;
    options.windowed = std::strstr(text, "-windowed") != nullptr;
    if (options.windowed) {
        options.width = numberBehind(text, "-width", options.width);
        options.height = numberBehind(text, "-height", options.height);
    }
    return options;
}
