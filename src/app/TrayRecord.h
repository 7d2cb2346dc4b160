// The texts and numbers of the program's notification-area icon, kept apart from the shell
// call so that the cutting of texts and the add retries are tested without a shell. The field
// sizes are those of the shell's record (tip 128, balloon text 256, balloon title 64 bytes,
// each with its terminator); texts that do not fit are cut to fit.
#pragma once

#include <cstdint>

struct TrayRecord {
    static const int tipSize = 128;
    static const int infoSize = 256;
    static const int infoTitleSize = 64;
    static const uint32_t callbackMessage = 0x0400 + 1;  // WM_USER + 1
    static const int addAttempts = 10;
    static const int retryPauseMs = 100;

    uint32_t id = 0;
    char tip[tipSize] = {};
    char info[infoSize] = {};
    char infoTitle[infoTitleSize] = {};
    uint32_t timeoutMs = 0;
    uint32_t infoFlags = 0;

    void setTip(const char* text);
    void setBalloon(const char* title, const char* text, uint32_t timeout, uint32_t flags);

    // The next icon number of this process: 0 for the first icon.
    static uint32_t nextId();

    // Tries add() up to addAttempts times and pauses retryPauseMs after every failed attempt,
    // the last one too: the shell may not have made its tray yet when the program starts with
    // the system. Returns whether an attempt succeeded.
    template <typename Add, typename Pause>
    static bool addWithRetries(Add add, Pause pause) {
        for (int attempt = 0; attempt < addAttempts; ++attempt) {
            if (add()) return true;
            pause(retryPauseMs);
        }
        return false;
    }

    // What a tray message (its lParam) asks for: the menu on a right button press or a
    // context-menu request, the home page on a click on a balloon; a left click does nothing.
    enum class Event { None, Menu, BalloonClick };
    static Event eventOf(uint32_t lParam);

    // Copies text into a field of size bytes, cut to size - 1 bytes and terminated; null gives "".
    static void copyText(char* field, int size, const char* text);
};
