// Reading a language file into a package, one byte at a time.
#include "base/Language.h"

#include "base/Log.h"

namespace {
const int kMaxKey = 127;
const int kMaxText = 2047;

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '='; }
}  // namespace

void Language::parse(FileInterface& file, int index) {
    if (!isPackage(index)) return;
    enum { readingKey, inGap, readingText } state = readingKey;
    char key[kMaxKey + 1];
    char text[kMaxText + 1];
    int keyLength = 0, textLength = 0;

    auto endLine = [&](bool dropLineFeed) {
        if (dropLineFeed) {
            char lineFeed;
            file.read(&lineFeed, 1);
        }
        addRelation(String(key, keyLength), index, String(text, textLength));
        state = readingKey;
        keyLength = textLength = 0;
    };

    char c;
    while (file.read(&c, 1) == 1) {
        if (state == readingKey) {
            if (isSeparator(c)) {
                state = inGap;
            } else if (c == '\r') {
                // A key without a text: the line is dropped (lookups fall back to English).
                if (keyLength > 0)
                    Log::write("Warning: Relation [%.*s] has no text in [%s] package!\n", keyLength,
                               key, packages[index].name.c_str());
                char lineFeed;
                file.read(&lineFeed, 1);
                keyLength = 0;
            } else if (keyLength < kMaxKey) {
                key[keyLength++] = c;
            }
            continue;
        }
        if (state == inGap) {
            if (isSeparator(c)) continue;
            state = readingText;
        }
        if (c == '\r') {
            endLine(true);
            continue;
        }
        if (c == 'n' && textLength > 0 && text[textLength - 1] == '\\') {
            text[textLength - 1] = '\n';
        } else if (textLength < kMaxText) {
            text[textLength++] = c;
        }
    }
    // The last line may lack its CR LF; a key that reached the end in its gap has an empty text.
    if (state != readingKey) endLine(false);
}
