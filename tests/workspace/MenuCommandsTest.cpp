#include "workspace/MenuCommands.h"

#include "base/Language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Recorder : public MenuCommands::Handler {
public:
    void exit() override { calls += "exit "; }
    void showKeyboardDialog() override { calls += "keyboard "; }
    void showNextTip() override { calls += "tip "; }
    void showInfoDialog() override { calls += "info "; }
    void showSettings() override { calls += "settings "; }
    void showRenameDialog() override { calls += "rename "; }
    void toggleShowFilename() override { calls += "filename "; }
    void setWastebasketStyle(int style) override { calls += "basket" + std::to_string(style) + " "; }
    void setStandardSize() override { calls += "size "; }
    void rotateToStandard() override { calls += "rotate "; }
    std::string calls;
};

TEST(MenuCommandsTest, EachIdRunsItsOneHandlerAndOthersNothing) {
    const struct {
        uint32_t id;
        const char* call;
    } cases[] = {
        {30000, "exit "}, {30001, "keyboard "}, {30002, "tip "}, {30003, "info "}, {30004, "settings "},
        {30006, "rename "}, {30007, "filename "}, {30008, "basket0 "}, {30009, "basket1 "}, {30010, "basket2 "},
        {30011, "size "}, {30012, "rotate "}, {0, ""}, {30005, ""}, {30013, ""}, {29999, ""}, {0xFFFFFFFFu, ""},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        EXPECT_EQ(MenuCommands::execute(c.id, recorder), c.call[0] != 0) << c.id;
        EXPECT_EQ(recorder.calls, c.call) << c.id;
        EXPECT_EQ(MenuCommands::indexOf(c.id) >= 0, c.call[0] != 0) << c.id;
    }
}

TEST(MenuCommandsTest, TheTrayMenuHoldsItsSevenEntriesInOrder) {
    std::string order;
    for (const uint32_t id : MenuCommands::trayMenu) order += (id ? std::to_string(id) : std::string("-")) + " ";
    EXPECT_EQ(order, "30004 - 30003 30002 30001 - 30000 ");
}

}  // namespace
