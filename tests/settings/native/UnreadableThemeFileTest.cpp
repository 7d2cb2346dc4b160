// A theme file that exists but cannot be opened is left as it is (native: a link that loops,
// which stat and open both refuse although the entry is there).
#include "base/LogCapture.h"
#include "settings/SettingsTestSupport.h"
#include "settings/Theme.h"

#include <unistd.h>

namespace {

TEST_F(SettingsTest, AnUnopenableThemeFileIsNeverOverwritten) {
    const std::string path = themesFolder() + "/Loop.theme";
    ASSERT_EQ(::symlink("Loop.theme", path.c_str()), 0);
    Settings::Theme theme(String(path.c_str()));
    {
        LogCapture log;
        theme.loadFromFile();
        EXPECT_TRUE(log.contains("File could not be opened")) << log.lines();
    }
    char target[64] = {0};
    EXPECT_EQ(::readlink(path.c_str(), target, sizeof target - 1), 10);
    EXPECT_STREQ(target, "Loop.theme");
    EXPECT_EQ(theme.getLightingDirection(), 2);
    ::unlink(path.c_str());
}

}  // namespace
