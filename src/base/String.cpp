// Text storage, editing, searching and formatting of String.
#include "base/String.h"

#include "base/DynArray.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
// Keeps text in a heap buffer with an uncounted zero behind it, or as a view on foreign memory
// that is not freed here. Edits that lengthen the text build the new buffer first, release the old
// one and then store the new pointer, which also turns a view into an owner. Searches go through
// one bytewise helper driven by the explicit length, so zero bytes inside the text take part. The
// path helpers build on the last separator or dot found. An empty String may have a null buffer,
// so reads are guarded by the length or go through c_str().
const char emptyText[1] = {0};

// First position of pattern in text at or after start, byte by byte; -1 when there is none.
int search(const char* text, int length, const char* pattern, int patternLength, int start) {
    if (start < 0 || start >= length || length <= 0 || patternLength <= 0 || patternLength > length) return -1;
    // The last possible start is length - patternLength: for "abcabc" and "bc" that is 4, where a
    // search from 2 finds its hit.
    for (int i = start; i <= length - patternLength; ++i) {
        if (std::memcmp(text + i, pattern, patternLength) == 0) return i;
    }
    return -1;
}
}  // namespace

// The caller owns the array and must free it with delete[]. The extra byte holds the terminator,
// so count 0 still gives a valid one-byte buffer.
char* String::copyOf(const char* buffer, int count) {
    char* copy = new char[count + 1];
    if (count > 0) std::memcpy(copy, buffer, count);
    copy[count] = 0;
    return copy;
}

String::String() = default;

String::String(const char* text) { assign(text); }

String::String(const char* buffer, int count, bool wrap) {
    if (!buffer || count < 0) return;
    if (wrap) {
        // The const is cast away only to share the field; the viewed memory must outlive this
        // String.
        characters = const_cast<char*>(buffer);
        length = count;
        wraps = true;
    } else {
        assign(buffer, count);
    }
}

String::String(const String& other) {
    // Copying a view gives an owning String, because assign duplicates the bytes. An empty source
    // leaves this one without a buffer.
    if (other.length > 0) assign(other.characters, other.length);
}

String::String(String&& other) noexcept { take(other); }

String::~String() { release(); }

// Expects this String to hold nothing, since it overwrites the fields without freeing: the move
// constructor starts empty and the move assignment releases first.
void String::take(String& other) {
    if (other.wraps) {
        // A moved view becomes an owning copy: a String that outlives its source must own its text.
        if (other.length > 0) {
            characters = copyOf(other.characters, other.length);
            length = other.length;
        }
        return;
    }
    characters = other.characters;
    length = other.length;
    // The source must forget the buffer, or both destructors would free it.
    other.characters = nullptr;
    other.length = 0;
}

String& String::operator=(const String& other) {
    if (this != &other) assign(other);
    return *this;
}

String& String::operator=(String&& other) noexcept {
    if (this != &other) {
        release();
        take(other);
    }
    return *this;
}

void String::assign(const char* text) {
    if (text) assign(text, static_cast<int>(std::strlen(text)));
}

void String::assign(const String& other) {
    if (&other == this) return;
    // An empty source has to be handled here: its buffer may be null, which the assign below
    // ignores, so the old text would stay.
    if (other.length == 0) {
        release();
        return;
    }
    assign(other.characters, other.length);
}

void String::assign(const char* buffer, int count) {
    if (!buffer || count < 0) return;
    // Copying before the release lets buffer point into this String's own text.
    char* copy = copyOf(buffer, count);
    release();
    characters = copy;
    length = count;
}

void String::assignIfDifferent(const char* text) {
    // Compares addresses, not contents: it only skips the copy when text is this String's own
    // buffer.
    if (text != characters) assign(text);
}

void String::allocate(int n) {
    if (n < 0) n = 0;
    // An owned buffer of the same length is reused with its old bytes still in it; a new one is
    // uninitialised except for the terminator.
    if (n == length && characters && !wraps) return;
    release();
    characters = new char[n + 1];
    characters[n] = 0;
    length = n;
}

void String::release() {
    // A view only drops its pointer. Clearing wraps below matters as much, since the next buffer
    // stored here is an owned one.
    if (!wraps) delete[] characters;
    characters = nullptr;
    length = 0;
    wraps = false;
}

const char* String::c_str() const { return characters ? characters : emptyText; }

// Looks at the first byte, not the length, so a text that begins with a zero byte counts as empty
// even when its length is above 0.
bool String::isEmpty() const { return !characters || characters[0] == 0; }

int String::toInt() const {
    if (!characters) return 0;
    const char* p = characters;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Holding the value at 2147483648, one above INT_MAX, stops long digit runs from
        // overflowing yet still lets "-2147483648" through exactly. Without a minus sign the later
        // check lowers it to 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

void String::append(const char* buffer, int count) {
    if (!buffer || count <= 0) return;
    if (length == 0) {
        assign(buffer, count);
        return;
    }
    // The old text and the added bytes are both copied before the release, so appending a String
    // to itself works: "ab" becomes "abab".
    char* joined = new char[length + count + 1];
    std::memcpy(joined, characters, length);
    std::memcpy(joined + length, buffer, count);
    joined[length + count] = 0;
    const int joinedLength = length + count;
    release();
    characters = joined;
    length = joinedLength;
}

String& String::operator+=(const String& other) {
    append(other.characters, other.length);
    return *this;
}

void String::toLower() {
    // Changes only the letters A to Z and stops at the first zero byte, unlike replace(char,
    // char), which runs over the whole length.
    for (int i = 0; i < length && characters[i]; ++i) {
        if (characters[i] >= 'A' && characters[i] <= 'Z') characters[i] = static_cast<char>(characters[i] - 'A' + 'a');
    }
}

void String::replace(char from, char to) {
    for (int i = 0; i < length; ++i) {
        if (characters[i] == from) characters[i] = to;
    }
}

void String::replace(const char* pattern, const char* replacement) {
    if (!pattern || !replacement) return;
    replaceAll(pattern, static_cast<int>(std::strlen(pattern)), replacement, static_cast<int>(std::strlen(replacement)));
}

// An empty replacement is refused, so this cannot be used to delete a pattern. Neither pointer may
// lie in this String's own text, because the first hit frees that buffer while both are still
// needed.
void String::replaceAll(const char* pattern, int patternLength, const char* replacement, int replacementLength) {
    if (!pattern || !replacement || replacementLength <= 0 || patternLength <= 0 || length == 0) return;
    // The search normally resumes at the hit itself, so that runs collapse completely ("//" by "/"
    // turns any run into one). A replacement that holds the pattern would be found again without
    // end; then the search resumes behind the inserted replacement.
    const bool resumeBehind = search(replacement, replacementLength, pattern, patternLength, 0) >= 0;
    int position = 0;
    for (;;) {
        const int hit = search(characters, length, pattern, patternLength, position);
        if (hit < 0) break;
        // Each hit rebuilds the whole text from three pieces: before the hit, the replacement,
        // behind the hit. With "//" by "/", "a///b" has its hit at 1 twice and shrinks from 5 to 4
        // to 3 characters, ending as "a/b".
        const int newLength = length - patternLength + replacementLength;
        char* edited = new char[newLength + 1];
        std::memcpy(edited, characters, hit);
        std::memcpy(edited + hit, replacement, replacementLength);
        std::memcpy(edited + hit + replacementLength, characters + hit + patternLength, length - hit - patternLength);
        edited[newLength] = 0;
        release();
        characters = edited;
        length = newLength;
        position = resumeBehind ? hit + replacementLength : hit;
    }
}

void String::includeTerminator() {
    if (length == 0) return;
    // Counts the terminator as text, and assign adds a fresh one behind it: "ab" goes from length
    // 2 to 3. Each further call adds another zero.
    assign(characters, length + 1);
}

String& String::substring(String& result, int position, int count, bool remove) {
    // An invalid range or a count of 0 cuts nothing. The result is emptied, except when it is this
    // String itself, which then keeps its text.
    if (length == 0 || position < 0 || position >= length || count == 0 || count < -1) {
        if (&result != this) result.release();
        return result;
    }
    if (count == -1 || count > length - position) count = length - position;
    // The part is copied out before the cut frees the buffer. With "abcdef", position 2 and count
    // 3, part is "cde" and the rest "abf".
    String part(characters + position, count);
    if (remove) {
        const int restLength = length - count;
        char* rest = new char[restLength + 1];
        std::memcpy(rest, characters, position);
        std::memcpy(rest + position, characters + position + count, length - position - count);
        rest[restLength] = 0;
        release();
        characters = rest;
        length = restLength;
    }
    // Storing the result last allows it to be this String: the part then replaces whatever the cut
    // left.
    result = std::move(part);
    return result;
}

void String::removeExtension() {
    const char* dot = findLast('.');
    // The cut writes a zero into the buffer, which a view must not do to memory it does not own.
    if (!dot || wraps) return;
    length = static_cast<int>(dot - characters);
    characters[length] = 0;
}

int String::find(const String& pattern, int start) const {
    return search(characters, length, pattern.characters, pattern.length, start);
}

int String::find(const char* pattern, int start) const {
    if (!pattern) return -1;
    // Wrapping the pattern avoids a heap copy for each search; the view ends with this call.
    const String view(pattern, static_cast<int>(std::strlen(pattern)), true);
    return find(view, start);
}

// Scans back from the end over the full length. The pointer returned leads into this String's
// buffer and is valid only until the text changes.
const char* String::findLast(char character) const {
    for (int i = length - 1; i >= 0; --i) {
        if (characters[i] == character) return characters + i;
    }
    return nullptr;
}

const char* String::findLastSeparator() const {
    const char* slash = findLast('/');
    return slash ? slash : findLast('\\');
}

String& String::getFilename(String& result) const {
    const char* separator = findLastSeparator();
    // Without a separator the result is empty, not the whole text. For "dir/file.txt" the
    // separator is at 3, so 12 - 4 = 8 characters are copied from index 4.
    if (!separator) {
        result.release();
        return result;
    }
    const int start = static_cast<int>(separator - characters) + 1;
    result.assign(characters + start, length - start);
    return result;
}

String& String::getPath(String& result) const {
    const char* separator = findLastSeparator();
    // A separator at index 0 has nothing before it, so "/file" gives an empty path just as "file"
    // does. "dir/file.txt" gives "dir", without the separator.
    if (!separator || separator == characters) {
        result.release();
        return result;
    }
    result.assign(characters, static_cast<int>(separator - characters));
    return result;
}

// The result is never null, which hasExtension relies on for strcmp; a text without a dot yields
// an empty extension.
const char* String::getExtension() const {
    const char* dot = findLast('.');
    return dot ? dot + 1 : emptyText;
}

bool String::hasExtension(const char* extension) const {
    // The comparison is case-sensitive and expects the extension without its dot.
    return extension && std::strcmp(getExtension(), extension) == 0;
}

void String::toSlashes() {
    if (wraps) return;
    replace('\\', '/');
    // Runs of "/" collapse to one, except the two that open a network path ("//server/share").
    const bool network = length >= 2 && characters[0] == '/' && characters[1] == '/';
    int out = 0;
    for (int i = 0; i < length; ++i) {
        const char c = characters[i];
        // Compacts in place, which works because out never passes i. The exception at out 1 keeps
        // the second slash of a network path: "///srv//x" becomes "//srv/x".
        if (c == '/' && out > 0 && characters[out - 1] == '/' && !(network && out == 1)) continue;
        characters[out++] = c;
    }
    if (characters) {
        characters[out] = 0;
        length = out;
    }
}

void String::toBackslashes() { replace('/', '\\'); }

bool String::isAbsolutePath() const {
    // The length check comes first because the drive test reads index 2. That test wants a
    // backslash there, so "C:/x" is not absolute.
    if (length <= 2) return false;
    if (characters[1] == ':' && characters[2] == '\\') return true;
    const bool separator0 = characters[0] == '\\' || characters[0] == '/';
    const bool separator1 = characters[1] == '\\' || characters[1] == '/';
    return separator0 && separator1;
}

String& String::format(String& result, const char* format, ...) {
    char buffer[8192];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    buffer[sizeof buffer - 1] = 0;
    // Assigning after the formatting lets the arguments point into the text of result.
    result.assign(buffer);
    return result;
}

String& String::joinMultiString(String& result, Array<String>& strings, int n) {
    if (n <= 0) {
        result.release();
        return result;
    }
    DynArray<char> list(32);
    int size = 0;
    for (int i = 0; i < n; ++i) {
        const String& text = strings[i];
        // Copies by length, so zero bytes inside a text are kept. "ab" and "c" give a, b, 0, c, 0
        // with size 5.
        for (int j = 0; j < text.length; ++j) list[size++] = text.characters[j];
        list[size++] = 0;
    }
    list[size] = 0;  // room for the closing zero; assign adds it as the terminator
    result.assign(list.getData(), size);
    return result;
}

bool String::isPrefixOf(String a, String b) {
    a.toLower();
    b.toLower();
    // Equal texts give false, while an empty a is a prefix of any b that is not empty. Both
    // parameters are copies, so lowering their case leaves the caller's texts alone.
    return a.length < b.length && (a.length == 0 || std::memcmp(a.characters, b.characters, a.length) == 0);
}

bool operator==(const String& a, const String& b) {
    // The lengths are compared first, so memcmp stays within both texts. c_str() stands in for a
    // null buffer, which makes a String() equal to a String("").
    return a.getLength() == b.getLength() && std::memcmp(a.c_str(), b.c_str(), a.getLength()) == 0;
}

bool isPrefixOf(String a, String b) { return String::isPrefixOf(a, b); }

String operator+(const String& left, const String& right) {
    String result(left);
    result += right;
    return result;
}

String operator+(const String& left, char right) {
    String result(left);
    // The count of 1 means that even a zero character is appended and counted.
    result.append(&right, 1);
    return result;
}

String operator+(const String& left, const char* right) {
    String result(left);
    // A null right side adds nothing, and the result is a plain copy of left.
    if (right) result.append(right, static_cast<int>(std::strlen(right)));
    return result;
}
