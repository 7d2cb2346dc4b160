// Pictures of windows for the dialog tests: what a window shows on the screen, read into a
// 24-bit DIB, and a PNG writer for it (stored deflate blocks, no compression library needed).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // top row first, three bytes a pixel

    // The window's client area as it is on the screen now.
    static WindowPicture capture(HWND window);
    // The pixel at (x, y) of the picture as a COLORREF.
    COLORREF at(int x, int y) const;
    bool savePng(const std::string& path) const;
};
