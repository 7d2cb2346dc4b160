// A theme file that exists but cannot be opened (here: held open by another program that shares
// nothing) is left as it is and keeps its content.
#include "base/LogCapture.h"
#include "base/TestFiles.h"
#include "settings/SettingsTestSupport.h"
#include "settings/Theme.h"

#include <windows.h>

namespace {

TEST_F(SettingsTest, ALockedThemeFileIsNeverOverwritten) {
    const std::string path = themesFolder() + "\\Locked.theme";
    const std::string content = record(7, 1) + record(17, 20) + int32le(0);
    writeBytes(path, content);
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    Settings::Theme theme(String(path.c_str()));
    {
        LogCapture log;
        theme.loadFromFile();
        EXPECT_TRUE(log.contains("File could not be opened")) << log.lines();
    }
    CloseHandle(lock);
    EXPECT_EQ(readBytes(path), content);
    EXPECT_EQ(theme.getIconStyle(), 0);

    // Once it can be read, it loads.
    theme.loadFromFile();
    EXPECT_EQ(theme.getIconStyle(), 1);
    EXPECT_EQ(theme.getAmbientLighting(), 20);
}

}  // namespace
