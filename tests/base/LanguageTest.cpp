// The translation store: the language-file parser, lookups with their fallback chain, and the
// stored "Language" index.
#include "LogCapture.h"
#include "RegistryTestSupport.h"
#include "base/FileArray.h"
#include "base/Language.h"
#include "base/Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Looks up only the expected keys, in their order, so a missing key shortens the result but an
// extra key in the store goes unnoticed. hasRelation is asked first because getText answers a
// missing key with a fallback text, which would look like a stored one.
Pairs relationsOf(Language& store, int index, const Pairs& expected) {
    Pairs found;
    for (const auto& pair : expected)
        if (store.hasRelation(index, String(pair.first.c_str())))
            found.emplace_back(pair.first, store.getText(String(pair.first.c_str()), index).c_str());
    return found;
}

// One language file as raw bytes, the relations it must give, and the number of duplicate warnings
// it must log.
struct ParseCase {
    const char* what;
    std::string file;
    Pairs relations;
    int warnings;
};

TEST(LanguageTest, ParserLineTable) {
    const ParseCase cases[] = {
        {"tab-padded key", "Exit\t\t\t= Exit\r\n", {{"Exit", "Exit"}}, 0},
        {"line break escape", "K = a\\nb\r\n", {{"K", "a\nb"}}, 0},
        {"empty text", "K =\r\nL = l\r\n", {{"K", ""}, {"L", "l"}}, 0},
        {"last line without CR LF", "A = 1\r\nB = two words", {{"A", "1"}, {"B", "two words"}}, 0},
        {"last line ends in its gap", "A = 1\r\nB =", {{"A", "1"}, {"B", ""}}, 0},
        {"blanks and tabs inside the text", "K\t=  a \t b \r\n", {{"K", "a \t b "}}, 0},
        {"duplicate key keeps the first", "K = first\r\nK = second\r\n", {{"K", "first"}}, 1},
        {"backslash without n", "K = C:\\dir\r\n", {{"K", "C:\\dir"}}, 0},
        {"line without text is dropped", "Lonely\r\nK = k\r\n", {{"K", "k"}}, 0},
    };
    // Each case gets its own log and store, so neither warnings nor relations carry over to the
    // next one.
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Language store;
        int index = store.addLanguage("English");
        // FileArray takes a writable pointer, so the const case is copied first; the copy has to
        // outlive the parse.
        std::string bytes = c.file;
        FileArray file(&bytes[0], int(bytes.size()), false);
        store.parse(file, index);
        EXPECT_EQ(relationsOf(store, index, c.relations), c.relations);
        EXPECT_EQ(log.count("already exist in [English] package!"), c.warnings);
        // Checked for every case but telling only for the last, where a line without an equals
        // sign must not become a key with an empty text.
        EXPECT_FALSE(store.hasRelation(index, "Lonely"));
    }
}

TEST(LanguageTest, DuplicateWarningIsTheExactLine) {
    LogCapture log;
    Language store;
    int index = store.addLanguage("Deutsch");
    store.addRelation("Exit", index, "Beenden");
    // The refused text holds a format directive, and the expected log line shows that neither it
    // nor its expansion gets into the warning.
    store.addRelation("Exit", index, "Ende %s");
    EXPECT_EQ(log.lines(), "Warning: Relation [Exit] already exist in [Deutsch] package!\n");
    EXPECT_STREQ(store.getText("Exit", index).c_str(), "Beenden");
}

// A key is stored under its first 127 characters and a text keeps 2047. The cut-off rest must be
// skipped up to the line end: if it were read as a new line, the Next relation behind it could be
// lost.
TEST(LanguageTest, OverlongKeysAndTextsAreCut) {
    Language store;
    int index = store.addLanguage("English");
    std::string key(200, 'k'), text(3000, 't');
    std::string bytes = key + " = " + text + "\r\nNext = n\r\n";
    FileArray file(&bytes[0], int(bytes.size()), false);
    store.parse(file, index);
    const String& cut = store.getText(String(key.substr(0, 127).c_str()), index);
    EXPECT_EQ(cut.getLength(), 2047);
    EXPECT_STREQ(store.getText("Next", index).c_str(), "n");
}

// Deutsch is added first, so English sits at index 1 and the fallback must find it by name, not by
// taking the first package.
TEST(LanguageTest, LookupFallsBackToEnglishThenToTheErrorText) {
    Language store;
    int german = store.addLanguage("Deutsch");
    int english = store.addLanguage("English");
    EXPECT_EQ(store.addLanguage("Deutsch"), german);
    store.addRelation("Exit", german, "Beenden");
    store.addRelation("Exit", english, "Exit");
    store.addRelation("OnlyEnglish", english, "English text");
    store.setCurrent(german);

    EXPECT_STREQ(store.getText("Exit").c_str(), "Beenden");
    EXPECT_STREQ(store.getText("OnlyEnglish").c_str(), "English text");
    EXPECT_STREQ(store.getText("Nowhere").c_str(), "==>Error<==");
    // With only two packages, index 9 names none, and the lookup goes on to English instead of the
    // current Deutsch.
    EXPECT_STREQ(store.getText("Exit", 9).c_str(), "Exit");
    // A negative current index must not leave Deutsch active: the same key now gives the English
    // text.
    store.setCurrent(-5);
    EXPECT_STREQ(store.getText("Exit").c_str(), "Exit");
    EXPECT_STREQ(store.getLanguageName(7).c_str(), "Not Found");
    EXPECT_STREQ(store.getLanguageName(german).c_str(), "Deutsch");
    EXPECT_EQ(store.findLanguage("Svenska"), -1);

    // Without an English package an invalid index ends at the error text; the one existing package
    // is not used in its place.
    Language withoutEnglish;
    int swedish = withoutEnglish.addLanguage("Svenska");
    withoutEnglish.addRelation("Exit", swedish, "Avsluta");
    EXPECT_STREQ(withoutEnglish.getText("Exit", 3).c_str(), "==>Error<==");

    // Clearing drops the relations but keeps both packages, so indices handed out earlier still
    // count.
    store.clear();
    EXPECT_EQ(store.getCount(), 2);
    EXPECT_STREQ(store.getText("Exit").c_str(), "==>Error<==");
}

TEST(LanguageTest, PackagesBeyondTheFirstBlockKeepTheirTexts) {
    // The package array grows in blocks of four; growing moves the packages with their lists.
    Language store;
    const char* names[] = {"Deutsch", "English", "Svenska", "Hungarian", "Five", "Six"};
    for (const char* name : names) {
        int index = store.addLanguage(name);
        store.addRelation("Name", index, name);
    }
    EXPECT_EQ(store.getCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(store.getText("Name", i).c_str(), names[i]);
        // Each relation points back to its list. If growth moved the lists without updating these
        // pointers, they would still lead to the old block.
        EXPECT_EQ(store.getRelations(i)->first()->owner, store.getRelations(i));
    }
}

TEST(LanguageTest, MissingResourceLeavesThePackageEmpty) {
    Language store;
    int english = store.addLanguage("English");
    // A failed load must leave the package usable, so the lookup ends in the error text as for any
    // unknown key.
    store.loadFromResource(32001, english);
    EXPECT_STREQ(store.getText("Exit").c_str(), "==>Error<==");
}

TEST(LanguageTest, StoredIndexIsLoadedAndCheckedAgainstThePackages) {
    const std::string keyName = RegistryTestSupport::uniqueName("Language");
    Registry::Key key = Registry::openKey(keyName.c_str(), true);
    ASSERT_NE(key, nullptr);
    Language store;
    store.addLanguage("Deutsch");
    store.addLanguage("English");
    store.addLanguage("Svenska");

    // The value does not exist yet, so load has to keep the index set before it.
    store.setCurrent(1);
    store.load(key, "MissingLanguageValue");
    EXPECT_EQ(store.getCurrent(), 1);

    store.setCurrent(2);
    store.save(key, "Language");
    // The index is moved away between save and load, so the 2 can only come from the stored value.
    store.setCurrent(0);
    store.load(key, "Language");
    EXPECT_EQ(store.getCurrent(), 2);

    struct Case {
        const char* what;
        std::string bytes;
        int expected;
    };
    // Lengths are given explicitly because the bytes contain zeros, which would end a plain C
    // string. A full four-byte value outside the three packages selects 1, English here, while a
    // value of another size is ignored.
    const Case cases[] = {
        {"index beyond the packages", std::string("\x07\x00\x00\x00", 4), 1},
        {"negative index", std::string("\xff\xff\xff\xff", 4), 1},
        {"value of the wrong size keeps the index", std::string("\x02\x00", 2), 0},
        {"a byte short", std::string("\x02\x00\x00", 3), 0},
        {"a byte long", std::string("\x02\x00\x00\x00\x00", 5), 0},
        {"empty", std::string(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Registry::writeBinary("Language", c.bytes.data(), int(c.bytes.size()), key);
        // Starting from 0 separates the outcomes: 1 means the stored index was replaced, 0 that
        // the value was not used, and 2 would mean that a damaged value was accepted.
        store.setCurrent(0);
        store.load(key, "Language");
        EXPECT_EQ(store.getCurrent(), c.expected);
    }
    Registry::closeKey(key);
    RegistryTestSupport::removeKey(keyName);
}

}  // namespace
