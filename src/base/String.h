// The system's own text type: single-byte characters on the heap with an explicit length (which
// may count zero bytes inside the text), value semantics, and light read-only views over memory a
// String does not own (wrapping Strings, made inside searches). It also carries the path helpers
// of the whole system and its own binary form: an int32 little-endian length, then the bytes.
#pragma once

#include "base/Array.h"

class FileInterface;

// Size of the shared scratch buffer for paths returned by the platform.
constexpr int PathBufferSize = 260;

class String {
public:
    String();
    String(const char* text);
    // With wrap set the String only views count characters of buffer; otherwise it copies them.
    String(const char* buffer, int count, bool wrap = false);
    String(const String& other);
    String(String&& other) noexcept;
    ~String();

    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;

    // A null text or buffer leaves the String unchanged. The new text is copied before the old
    // buffer is freed, so a pointer into this String's own text is fine.
    void assign(const char* text);
    void assign(const String& other);
    void assign(const char* buffer, int count);
    void assignIfDifferent(const char* text);
    // Makes room for n bytes of text (plus the terminator); the caller fills them.
    void allocate(int n);
    void release();

    const char* c_str() const;
    // Writable text of length bytes after allocate(); null for a String without buffer.
    char* getBuffer() { return wraps ? nullptr : characters; }
    int getLength() const { return length; }
    bool isEmpty() const;
    int toInt() const;

    void append(const char* buffer, int count);
    String& operator+=(const String& other);
    void toLower();
    void replace(char from, char to);
    void replace(const char* pattern, const char* replacement);
    void replaceAll(const char* pattern, int patternLength, const char* replacement, int replacementLength);
    // Makes the terminator part of the text (the buffer then ends in two zero bytes).
    void includeTerminator();
    // count -1 means up to the end; with remove set the range is also cut out of this String.
    String& substring(String& result, int position, int count, bool remove = false);
    void removeExtension();

    int find(const String& pattern, int start = 0) const;
    int find(const char* pattern, int start = 0) const;
    const char* findLast(char character) const;
    // The last "/" when there is one, else the last backslash, else null.
    const char* findLastSeparator() const;

    String& getFilename(String& result) const;
    String& getPath(String& result) const;
    const char* getExtension() const;
    bool hasExtension(const char* extension) const;
    void toSlashes();
    void toBackslashes();
    // A drive path ("X:\...") or a network path (two leading separators).
    bool isAbsolutePath() const;
    String& fullPath(String& result) const;

    // printf-style; the result is cut to 8191 characters.
    static String& format(String& result, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The first n texts, each followed by a zero byte, then one more zero: the shell's path lists.
    static String& joinMultiString(String& result, Array<String>& strings, int n);
    // Case-insensitive: true when a is strictly shorter than b and b begins with a.
    static bool isPrefixOf(String a, String b);

    // The binary form. Both report whether the whole record went through; a damaged record
    // (negative length, or more bytes claimed than the file delivers) leaves an empty String.
    bool write(FileInterface& file) const;
    bool read(FileInterface& file);

private:
    void take(String& other);
    static char* copyOf(const char* buffer, int count);

    char* characters = nullptr;
    int length = 0;
    bool wraps = false;
};

bool operator==(const String& a, const String& b);
inline bool operator!=(const String& a, const String& b) { return !(a == b); }
bool isPrefixOf(String a, String b);

String operator+(const String& left, const String& right);
String operator+(const String& left, char right);
String operator+(const String& left, const char* right);

// The folder of the running program, with a trailing separator.
String& getProgramDirectory(String& result);
// The path itself when it is absolute, else the program's folder followed by it.
String makeAbsolutePath(const String& path);
// Shared scratch space of PathBufferSize characters; valid until the next call that uses it.
char* getPathBuffer();
