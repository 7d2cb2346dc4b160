// Start-up options taken from the command line: "-log", "-windowed", "-width N", "-height N".
// Each switch is found by a plain, case-sensitive substring search anywhere in the text, so any
// word containing "-log" switches the log on.
#pragma once

class String;

struct CommandLine {
    static const int kDefaultWidth = 1280;
    static const int kDefaultHeight = 1024;
    // The sizes "-width" and "-height" accept; any other value gives the default.
    static const int kMinSize = 1;
    static const int kMaxSize = 16384;

    bool log = false;
    bool windowed = false;
    int width = kDefaultWidth;   // outer size of the window in windowed mode
    int height = kDefaultHeight;

    // "-width" and "-height" count only together with "-windowed".
    static CommandLine parse(const String& text);

    // The number at the start of text: leading blanks skipped, decimal digits up to the first
    // other character, 0 when there are none. Values beyond the int range stay at its maximum.
    static int readNumber(const char* text);
};
