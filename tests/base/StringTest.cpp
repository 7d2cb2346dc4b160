/*
 * Exercises String through tables of inputs and expected results, from path splitting, searching
 * and editing to formatting and binary storage. Results that may hold zero bytes are compared by
 * stored length, the others as C strings. Output arguments often start as "old", so that a call
 * that leaves its result untouched is noticed. Reading and writing run against an in-memory file,
 * whose reads start at the front while its writes go to the end. The program directory test needs
 * the executable to be named test_base.
 */
#include "base/DynArray.h"
#include "base/FileInterface.h"
#include "base/Log.h"
#include "base/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// Copies by stored length instead of stopping at the first zero, so a wrong length or lost bytes
// behind a zero show up in the comparison.
std::string bytes(const String& s) { return std::string(s.c_str(), s.getLength()); }

// A file over a byte string: reads deliver what is left, writes append.
class MemoryFile : public FileInterface {
public:
    explicit MemoryFile(std::string content = std::string()) : data(std::move(content)) {}
    // Gives the smaller of the request and what is left: with 7 bytes of data at position 4, a
    // request for 10 delivers 3. At or past the end it returns 0, which is how String::read meets
    // a cut-off file here.
    int read(void* buffer, int count) override {
        int n = count < static_cast<int>(data.size()) - position ? count : static_cast<int>(data.size()) - position;
        if (n <= 0) return 0;
        data.copy(static_cast<char*>(buffer), n, position);
        position += n;
        return n;
    }
    // Appends whatever the position is and does not move it, so a test can write first and then
    // read from the start without a seek.
    int write(const void* buffer, int count) override {
        data.append(static_cast<const char*>(buffer), count);
        return count;
    }
    // Origin 0 counts from the start, 1 from the current position, and other values from the end,
    // matching SEEK_SET, SEEK_CUR and SEEK_END.
    int seek(int offset, int origin) override {
        position = origin == 0 ? offset : origin == 1 ? position + offset : static_cast<int>(data.size()) + offset;
        return position;
    }
    int tell() override { return position; }
    int size() override { return static_cast<int>(data.size()); }
    std::string data;
    int position = 0;
};

}  // namespace

// Name and path are split at the last "/", or at the last backslash if there is no "/". Without a
// separator both are empty, so "file.txt" yields no filename, only an extension.
TEST(StringTest, PathHelpers) {
    struct Case {
        const char* text;
        const char* filename;
        const char* path;
        const char* extension;
        bool absolute;
    };
    const Case cases[] = {
        {"dir/sub\\file.txt", "sub\\file.txt", "dir", "txt", false},  // "/" wins over a later backslash
        {"file.txt", "", "", "txt", false},
        {"/file", "file", "", "", false},
        {"D:\\a\\b.txt", "b.txt", "D:\\a", "txt", true},
        {"dir.old\\file", "file", "dir.old", "old\\file", false},  // the last "." counts in folders too
        {"file.", "", "", "", false},
        {"D:/x", "x", "D:", "", false},
        {"D:", "", "", "", false},
        {"\\\\server\\share\\f.txt", "f.txt", "\\\\server\\share", "txt", true},
        {"//server/share", "share", "//server", "", true},
        {"", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const String s(c.text);
        String result("old");
        EXPECT_STREQ(s.getFilename(result).c_str(), c.filename);
        EXPECT_STREQ(s.getPath(result).c_str(), c.path);
        EXPECT_STREQ(s.getExtension(), c.extension);
        // A drive counts as absolute only with a backslash behind it: "D:\a\b.txt" is, "D:/x" and
        // "D:" are not. Server paths count with either kind of separator.
        EXPECT_EQ(s.isAbsolutePath(), c.absolute);
    }
    EXPECT_TRUE(String("a.theme").hasExtension("theme"));
    EXPECT_FALSE(String("a.Theme").hasExtension("theme"));
}

// toSlashes shrinks each run of separators to one "/", but keeps two at the very start for server
// paths: "///x" becomes "//x". toBackslashes swaps one for one and shrinks nothing.
// removeExtension cuts at the last "." even inside a folder name, so "D:\dir.old\file" becomes
// "D:\dir".
TEST(StringTest, SeparatorsAndExtensions) {
    struct Case {
        const char* text;
        const char* slashes;
        const char* backslashes;
        const char* withoutExtension;
    };
    const Case cases[] = {
        {"D:\\dir\\\\file", "D:/dir/file", "D:\\dir\\\\file", "D:\\dir\\\\file"},
        {"a////b", "a/b", "a\\\\\\\\b", "a////b"},
        {"\\\\server\\share\\\\x.txt", "//server/share/x.txt", "\\\\server\\share\\\\x.txt", "\\\\server\\share\\\\x"},
        {"//server//share", "//server/share", "\\\\server\\\\share", "//server//share"},
        {"///x", "//x", "\\\\\\x", "///x"},
        {"D:\\dir.old\\file", "D:/dir.old/file", "D:\\dir.old\\file", "D:\\dir"},
        {"a.b.c", "a.b.c", "a.b.c", "a.b"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        String s(c.text);
        s.toSlashes();
        EXPECT_EQ(bytes(s), c.slashes);
        // The operations edit in place, so the text is set afresh before each one.
        s = c.text;
        s.toBackslashes();
        EXPECT_EQ(bytes(s), c.backslashes);
        s = c.text;
        s.removeExtension();
        EXPECT_EQ(bytes(s), c.withoutExtension);
    }
}

TEST(StringTest, ProgramDirectoryAndAbsolutePaths) {
    String directory;
    getProgramDirectory(directory);
    // Fatal on failure, because the next line indexes the last character.
    ASSERT_GT(directory.getLength(), 1);
    const char last = directory.c_str()[directory.getLength() - 1];
    EXPECT_TRUE(last == '\\' || last == '/');
#ifdef _WIN32
    const String program = directory + "test_base.exe";
#else
    const String program = directory + "test_base";
#endif
    // Opening the running test program itself proves that the directory is the right one and that
    // a file name can be appended without adding a separator.
    FILE* file = std::fopen(program.c_str(), "rb");
    EXPECT_NE(file, nullptr) << program.c_str();
    if (file) std::fclose(file);

    // A relative path is appended to the program directory with its separators unchanged; drive
    // and server paths come back as they are.
    EXPECT_EQ(makeAbsolutePath("x\\y.txt"), directory + "x\\y.txt");
    EXPECT_EQ(makeAbsolutePath("D:\\y.txt"), String("D:\\y.txt"));
    EXPECT_EQ(makeAbsolutePath("\\\\server\\share\\y.txt"), String("\\\\server\\share\\y.txt"));

    String full("old");
    String("not-there.txt").fullPath(full);
    String name;
    EXPECT_EQ(full.getFilename(name), String("not-there.txt"));
    EXPECT_GT(full.getLength(), name.getLength());
#ifdef _WIN32
    // Checked on Windows only, since isAbsolutePath wants a drive or server form and rejects a
    // path such as "/file".
    EXPECT_TRUE(full.isAbsolutePath()) << full.c_str();
#endif
    // An empty text gives an empty result, neither the old content nor a bare folder.
    String().fullPath(full);
    EXPECT_TRUE(full.isEmpty());
}

// Positions count from the start of the text, not from the start argument: "ab" in "abab" from 1
// is found at 2. An empty pattern, a negative start or one at the end gives -1.
TEST(StringTest, Find) {
    struct Case {
        const char* text;
        const char* pattern;
        int start;
        int expected;
    };
    const Case cases[] = {
        {"aab", "ab", 0, 1},  // restarts one byte after a failed partial match
        {"ab", "b", 2, -1},  {"ab", "", 0, -1},  {"", "a", 0, -1},   {"ab", "abc", 0, -1},
        {"abab", "ab", 1, 2}, {"abab", "ab", 3, -1}, {"ab", "a", -1, -1}, {"ab", "a", INT_MIN, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + " from " + std::to_string(c.start));
        EXPECT_EQ(String(c.text).find(c.pattern, c.start), c.expected);
        EXPECT_EQ(String(c.text).find(String(c.pattern), c.start), c.expected);
    }
    // The cast selects the const char* overload, where a null pattern counts as not found.
    EXPECT_EQ(String("ab").find(static_cast<const char*>(nullptr)), -1);
    // The search goes by length: the zero at index 1 is followed by "b", so the two-byte pattern
    // matches only at index 3.
    const String zeros("a\0b\0c", 5);
    EXPECT_EQ(zeros.find(String("\0c", 2)), 3);
    // findLast returns a pointer into the text itself, or null, rather than an index.
    EXPECT_EQ(zeros.findLast('b'), zeros.c_str() + 2);
    EXPECT_EQ(zeros.findLast('x'), nullptr);
}

// Replaced text can take part in the next match: "a////b" becomes "a/b", where a single pass would
// stop at "a//b". If the replacement holds the pattern, this must not happen, or the replacing
// would never end: "aaa" with "a" to "aa" gives six letters and stops.
TEST(StringTest, Replace) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"a////b", "//", "/", "a/b"},  // runs collapse completely
        {"axb", "x", "", "axb"},       // an empty replacement changes nothing
        {"abc", "z", "y", "abc"},
        {"", "a", "b", ""},
        {"%SystemRoot%\\x", "%SystemRoot%", "C:\\WINDOWS", "C:\\WINDOWS\\x"},
        {"ababab", "ab", "b", "bbb"},
        {"aXbX", "X", "XX", "aXXbXX"},  // replacements that hold the pattern are not searched again
        {"aaa", "a", "aa", "aaaaaa"},
        {"//", "//", "x//y", "x//y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " : " + c.pattern + " -> " + c.replacement);
        String s(c.text);
        s.replace(c.pattern, c.replacement);
        EXPECT_EQ(bytes(s), c.expected);
    }
    String s("a.b.c");
    s.replace('.', '/');
    EXPECT_EQ(bytes(s), "a/b/c");
}

// A count of -1 means up to the end, and a count that is too large is clipped: position 4, count
// 10 gives "ef". A position outside the text or another negative count gives an empty result and
// removes nothing. Adding the two INT_MIN values would overflow, so they must be rejected before
// any sum.
TEST(StringTest, Substring) {
    struct Case {
        const char* text;
        int position;
        int count;
        // When set, the part taken is also cut out of the source: position 1, count 2 returns "bc"
        // and leaves "adef".
        bool remove;
        const char* result;
        const char* rest;
    };
    const Case cases[] = {
        {"abcdef", 2, -1, true, "cdef", "ab"},   {"abcdef", 1, 2, false, "bc", "abcdef"},
        {"abcdef", 1, 2, true, "bc", "adef"},    {"abcdef", 4, 10, true, "ef", "abcd"},
        {"abcdef", 0, -1, true, "abcdef", ""},   {"abcdef", 6, 1, true, "", "abcdef"},
        {"abcdef", 0, 0, true, "", "abcdef"},    {"abcdef", -1, 2, true, "", "abcdef"},
        {"abcdef", 2, -2, true, "", "abcdef"},   {"abcdef", INT_MIN, INT_MIN, true, "", "abcdef"},
        {"", 0, -1, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + ", " + std::to_string(c.count));
        String s(c.text);
        String result("old");
        EXPECT_EQ(bytes(s.substring(result, c.position, c.count, c.remove)), c.result);
        EXPECT_EQ(bytes(s), c.rest);
    }
}

// The source pointers lie inside the buffer being replaced, so an assignment that frees or
// overwrites it before copying would lose the text. Each step works on the result of the one
// before.
TEST(StringTest, AssignmentFromOwnText) {
    String s("hello world");
    s.assign(s.c_str() + 6);
    EXPECT_EQ(bytes(s), "world");
    s.assign(s.c_str() + 1, 3);
    EXPECT_EQ(bytes(s), "orl");
    s.assign(s.c_str(), 3);
    EXPECT_EQ(bytes(s), "orl");
    s.assignIfDifferent(s.c_str());
    EXPECT_EQ(bytes(s), "orl");
    s.assignIfDifferent(s.c_str() + 2);
    EXPECT_EQ(bytes(s), "l");
    s = s;
    EXPECT_EQ(bytes(s), "l");
    s += s;
    // Appends the text to itself: the two bytes "ll" become four, even if the buffer has to grow
    // while it is the source.
    s.append(s.c_str(), s.getLength());
    EXPECT_EQ(bytes(s), "llll");
    s = String(s.c_str() + 1, 2);
    EXPECT_EQ(bytes(s), "ll");
}

TEST(StringTest, ValueSemanticsAndViews) {
    char buffer[] = "hello";
    // The third argument makes a view that uses the caller's buffer without copying, so the buffer
    // must outlive it.
    const String view(buffer, 5, true);
    EXPECT_EQ(view.c_str(), buffer);
    String copy(view);
    // Moving from a view must still copy the bytes, or the new String would depend on a buffer it
    // does not own.
    String moved(std::move(String(buffer, 5, true)));
    // Changed only after the copy and the move, so just the view may show the new letter.
    buffer[0] = 'j';
    EXPECT_EQ(bytes(copy), "hello");
    EXPECT_EQ(bytes(moved), "hello");
    EXPECT_EQ(bytes(view), "jello");

    String target("x");
    target = String();
    EXPECT_EQ(target.getLength(), 0);
    // Even an empty String hands out a readable terminator, never null.
    EXPECT_STREQ(target.c_str(), "");
    target.assign(static_cast<const char*>(nullptr));
    target.assign(nullptr, 3);
    EXPECT_TRUE(target.isEmpty());

    EXPECT_EQ(String(), String(""));
    // Both texts read "a" up to the zero; the comparison has to go by length and all bytes to tell
    // them apart.
    EXPECT_NE(String("a\0b", 3), String("a\0c", 3));
    EXPECT_NE(String("ab"), String("abc"));
    EXPECT_TRUE(String("\0x", 2).isEmpty());  // the first byte is the terminator
}

TEST(StringTest, Concatenation) {
    EXPECT_EQ(String() + "abc", String("abc"));
    EXPECT_EQ(String("abc") + String(), String("abc"));
    EXPECT_EQ(String("abc") + static_cast<const char*>(nullptr), String("abc"));
    EXPECT_EQ(String("ab") + 'c', String("abc"));
    // Texts with zero bytes inside (shell path lists) survive concatenation whole.
    EXPECT_EQ(bytes(String("a\0b", 3) + String("c\0", 2)), std::string("a\0bc\0", 5));
    // Longer than the 8191 characters at which format cuts, to show that concatenation has no such
    // limit.
    const std::string longText(9000, 'x');
    EXPECT_EQ((String(longText.c_str()) + "y").getLength(), 9001);
}

// Longer output is cut without an error and the length reports what was kept. The second call
// reuses the result and must leave nothing of the long text.
TEST(StringTest, FormatCutsAt8191) {
    const std::string longText(9000, 'x');
    String result;
    EXPECT_EQ(String::format(result, "%s", longText.c_str()).getLength(), 8191);
    EXPECT_EQ(bytes(String::format(result, "%d-%s", 42, "a")), "42-a");
}

// toInt skips leading blanks, takes a sign and stops at the first character that is no digit;
// without digits it gives 0, and a number too large is held at INT_MAX. toLower changes ASCII
// letters only, so the byte C4 stays.
TEST(StringTest, ToIntToLowerAndPrefix) {
    const std::pair<const char*, int> numbers[] = {
        {"  -42x", -42}, {"+7", 7}, {"abc", 0}, {"", 0}, {"12 3", 12}, {"99999999999", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const auto& n : numbers) EXPECT_EQ(String(n.first).toInt(), n.second) << n.first;
    EXPECT_EQ(String().toInt(), 0);

    String s("AbC-\xC4Z");
    s.toLower();
    EXPECT_EQ(bytes(s), "abc-\xC4z");

    struct Prefix {
        const char* a;
        const char* b;
        bool expected;
    };
    // Case is ignored and the first text must be strictly shorter: "abc" is no prefix of "ABC"
    // because the lengths are equal, and a folder is no prefix of itself.
    const Prefix prefixes[] = {
        {"D:\\Prog\\x", "d:\\prog\\x\\themes", true}, {"abc", "ABC", false}, {"", "a", true},
        {"", "", false},                               {"abcd", "abc", false}, {"abd", "abcd", false},
    };
    for (const Prefix& p : prefixes) {
        EXPECT_EQ(String::isPrefixOf(p.a, p.b), p.expected) << p.a << " / " << p.b;
        EXPECT_EQ(isPrefixOf(p.a, p.b), p.expected);
    }
}

TEST(StringTest, ShellListsCarryTheirZeros) {
    String s("abc");
    s.includeTerminator();
    ASSERT_EQ(s.getLength(), 4);
    // The length now counts the old terminator, and a new one stands behind it, so five bytes can
    // be read from a text of length 4. An empty text stays empty.
    EXPECT_EQ(std::string(s.c_str(), 5), std::string("abc\0\0", 5));
    String empty;
    empty.includeTerminator();
    EXPECT_EQ(empty.getLength(), 0);

    DynArray<String> paths(4);
    paths[0] = "a";
    paths[1] = "bc";
    String list;
    // Each text is followed by its own zero, 1 + 1 + 2 + 1 = 5 bytes; the list's terminator then
    // supplies the second zero that ends a shell list. Only the first two elements are joined.
    String::joinMultiString(list, paths, 2);
    ASSERT_EQ(list.getLength(), 5);
    EXPECT_EQ(std::string(list.c_str(), 6), std::string("a\0bc\0\0", 6));
    String::joinMultiString(list, paths, 0);
    EXPECT_EQ(list.getLength(), 0);

    DynArray<String> many(4);
    std::string expected;
    // Texts of 1 to 20 letters with their zeros add up to 210 + 20 = 230 bytes. The array was
    // created with 4 and has to grow as it is indexed.
    for (int i = 0; i < 20; ++i) {
        many[i] = String(std::string(i + 1, static_cast<char>('a' + i)).c_str());
        expected += std::string(i + 1, static_cast<char>('a' + i)) + '\0';
    }
    String::joinMultiString(list, many, 20);
    EXPECT_EQ(bytes(list), expected);  // longer than several of the list's 32-byte blocks
}

TEST(StringTest, BinaryRoundTrip) {
    MemoryFile file;
    EXPECT_TRUE(String("abc").write(file));
    // The stored form is a four-byte length, lowest byte first, then the text without its
    // terminator. An empty text is just the length, which brings the file to 11 bytes.
    EXPECT_EQ(file.data, std::string("\x03\0\0\0abc", 7));
    EXPECT_TRUE(String().write(file));
    EXPECT_EQ(file.data.size(), 11u);

    String s("old");
    EXPECT_TRUE(s.read(file));
    EXPECT_EQ(bytes(s), "abc");
    EXPECT_TRUE(s.read(file));
    EXPECT_EQ(s.getLength(), 0);
    EXPECT_FALSE(s.read(file));  // nothing left: an empty text
    EXPECT_EQ(s.getLength(), 0);

    const std::string big(10000, 'q');
    MemoryFile bigFile;
    ASSERT_TRUE(String(big.c_str()).write(bigFile));
    EXPECT_TRUE(s.read(bigFile));
    EXPECT_EQ(bytes(s), big);
}

TEST(StringTest, DamagedLengthsFailCleanly) {
    const char* logPath = "string_test_log.txt";
    ASSERT_NE(Log::open(logPath), -1);
    // The explicit sizes keep the zero bytes that a C string would end at. The literal ending in
    // \x7f is split because "abc" would otherwise be read as more hex digits.
    const std::string cases[] = {
        std::string("\xff\xff\xff\xff", 4),            // negative
        std::string("\x00\x00\x00\x80", 4),            // most negative
        std::string("\xff\xff\xff\x7f" "abc", 7),      // far beyond the data
        std::string("\x05\x00\x00\x00" "abc", 7),      // just beyond the data
        std::string("\x03\x00", 2),                    // the length itself is cut off
    };
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(testing::PrintToString(damaged));
        MemoryFile file(damaged);
        String s("old");
        EXPECT_FALSE(s.read(file));
        // A failed read must leave an empty text, neither "old" nor the bytes that did arrive.
        EXPECT_EQ(s.getLength(), 0);
        EXPECT_STREQ(s.c_str(), "");
    }
    // Closed first, since Windows refuses to delete a file that is still open.
    Log::close();
    std::remove(logPath);
}
