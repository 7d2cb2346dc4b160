// The shell's change notifications for real: the registration of two folders for a window, and
// a message in the registered form (two item id lists in wParam, the event in lParam) read back
// into the event and the paths. Wine accepts the registration but reports nothing itself, so
// the message is sent here as the shell would send it.
#include "workspace/win32/ShellNotifications.h"

#include "workspace/win32/ShellItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>
#include <shlobj.h>

using Notification = Workspace::Shell::Notification;
using ShellNotifications = Workspace::ShellNotifications;

namespace {

std::vector<Notification>& received() {
    static std::vector<Notification> list;
    return list;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ShellNotifications::kMessage) {
        Notification n;
        if (ShellNotifications::read(wParam, lParam, n)) received().push_back(n);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class ShellNotificationsWine : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        scratch = std::string(temp) + "veldana-notify-test-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(scratch.c_str(), nullptr)) << scratch;
        other = scratch + "\\other";
        ASSERT_TRUE(CreateDirectoryA(other.c_str(), nullptr));
        HANDLE file = CreateFileA(item().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        WNDCLASSA type = {};
        type.lpfnWndProc = windowProc;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "Veldana notification test";
        RegisterClassA(&type);
        window = CreateWindowA(type.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               type.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        received().clear();
    }
    void TearDown() override {
        ShellNotifications::deregister();
        if (window) DestroyWindow(window);
        DeleteFileA(item().c_str());
        RemoveDirectoryA(other.c_str());
        RemoveDirectoryA(scratch.c_str());
        CoUninitialize();
    }
    std::string item() const { return scratch + "\\notes.txt"; }

    std::string scratch, other;
    HWND window = nullptr;
};

TEST_F(ShellNotificationsWine, TwoFoldersRegisterAndAMessageInTheRegisteredFormReadsBack) {
    EXPECT_TRUE(ShellNotifications::registerFolders(window, {String(scratch.c_str()), String(other.c_str()), String()}));
    // A second registration replaces the first.
    EXPECT_TRUE(ShellNotifications::registerFolders(window, {String(scratch.c_str())}));
    EXPECT_FALSE(ShellNotifications::registerFolders(window, {String()})) << "no folder: nothing to register";
    ASSERT_TRUE(ShellNotifications::registerFolders(window, {String(scratch.c_str()), String(other.c_str())}));

    // A rename from the file system's interrupt level: both items, the flag taken off.
    LPITEMIDLIST lists[2] = {Workspace::ShellItems::parse(String(item().c_str())),
                             Workspace::ShellItems::parse(String(other.c_str()))};
    ASSERT_NE(lists[0], nullptr);
    ASSERT_NE(lists[1], nullptr);
    SendMessageA(window, ShellNotifications::kMessage, WPARAM(lists), LPARAM(SHCNE_RENAMEITEM | SHCNE_INTERRUPT));
    // An item without a file-system path (My Computer) gives an empty path.
    LPITEMIDLIST computer = nullptr;
    SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer);
    LPITEMIDLIST update[2] = {computer, nullptr};
    SendMessageA(window, ShellNotifications::kMessage, WPARAM(update), LPARAM(SHCNE_UPDATEITEM));
    // A message without item lists is not one.
    SendMessageA(window, ShellNotifications::kMessage, 0, LPARAM(SHCNE_CREATE));
    for (LPITEMIDLIST list : lists) CoTaskMemFree(list);
    CoTaskMemFree(computer);

    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[0].event, int32_t(SHCNE_RENAMEITEM));
    EXPECT_STREQ(received()[0].path1.c_str(), item().c_str());
    EXPECT_STREQ(received()[0].path2.c_str(), other.c_str());
    EXPECT_EQ(received()[1].event, int32_t(SHCNE_UPDATEITEM));
    EXPECT_STREQ(received()[1].path1.c_str(), "");
    EXPECT_STREQ(received()[1].path2.c_str(), "");
}

}  // namespace
