// Text-mode disk files on Windows: "\n" goes to disk as CR LF and comes back as "\n".
#include "../TestFiles.h"
#include "base/File.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(TextModeFileTest, LineFeedsBecomeCarriageReturnLineFeed) {
    const char* path = "filelayer_text.txt";
    {
        File file(path, true, false, false);
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.write("a\nb\n", 4), 4);
        file.close();
    }
    EXPECT_EQ(readBytes(path), "a\r\nb\r\n");
    File file(path, false, false, true);
    EXPECT_EQ(file.size(), 6);
    char buffer[16];
    int n = file.read(buffer, 16);
    EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), "a\nb\n");
    file.close();
    std::remove(path);
}
