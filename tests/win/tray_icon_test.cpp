/*
 * Checks the tray icon against the real notification area: that it appears and goes with its
 * object, how it answers the mouse, and how it returns after a shell restart. Mouse input is
 * imitated by sending the icon's callback message straight to its window, and FakeTrayCommands
 * records which commands follow. A substituted menu runner stands in for the user, noting the
 * menu's items and answering with one of them. The last test goes through the shared slot in
 * win/shell.h instead of holding the icon itself.
 */
#include "win/tray_icon.h"

#include "icon/fake_tray_commands.h"
#include "win/shell.h"
#include "win/win32_platform.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <string>
#include <thread>
#include <vector>

namespace pentilay {
namespace {

using testing::FakeTrayCommands;

// Talks to the notification area about the icon of `window`.
BOOL notify(DWORD message, HWND window) {
    // The shell finds an icon by its window and id together. No flags are set, so NIM_MODIFY
    // changes nothing and its result just tells whether the icon exists.
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = TrayIcon::kIconId;
    return Shell_NotifyIconW(message, &data);
}

// Only an icon that exists can be modified.
bool in_notification_area(HWND window) { return notify(NIM_MODIFY, window) != FALSE; }
// Goes directly to the shell, so the TrayIcon object gets no call about the loss.
void delete_behind_its_back(HWND window) { notify(NIM_DELETE, window); }

void click(HWND window, UINT mouse_message) {
    // SendMessageW returns after the window has handled the message, so callers can check the
    // recorded calls at once.
    SendMessageW(window, TrayIcon::kCallbackMessage, TrayIcon::kIconId, mouse_message);
}

struct MenuItem {
    bool separator = false;
    UINT id = 0;
    std::string text;
};

std::vector<MenuItem> items_of(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // The buffer starts zeroed, so a separator, which has no string, yields an empty text.
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        // The structure is rebuilt for each item because the call overwrites cch with the length
        // of the text it found.
        info.cch = 127;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({(info.fType & MFT_SEPARATOR) != 0, info.wID, from_wide(text)});
    }
    return items;
}

// A menu runner that answers the item with `text`, after noting what the menu held.
TrayIcon::MenuRunner choose(std::string text, std::vector<MenuItem>& seen) {
    // The runner keeps a reference to `seen`, so that vector must outlive the icon that holds the
    // runner.
    return [text = std::move(text), &seen](HWND, HMENU menu, POINT) -> std::uint32_t {
        seen = items_of(menu);
        for (const MenuItem& item : seen) {
            if (!item.separator && item.text == text) return item.id;
        }
        // Zero means that nothing was chosen; the "(none)" row below relies on it to expect no
        // calls.
        return 0;
    };
}

// Wine without a window manager takes two seconds to close its stand-alone
// notification area each time its last icon goes: one icon of the suite's own keeps it
// open between the tests.
class TrayIconTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { keeper_ = TrayIcon::create(std::make_shared<FakeTrayCommands>()); }
    static void TearDownTestSuite() { keeper_.reset(); }
    static inline std::unique_ptr<TrayIcon> keeper_;
};

TEST_F(TrayIconTest, IsInTheNotificationAreaWhileItLives) {
    auto commands = std::make_shared<FakeTrayCommands>();
    std::unique_ptr<TrayIcon> icon = TrayIcon::create(commands);
    ASSERT_NE(icon, nullptr);
    // The window handle is copied first, because the checks after reset() can no longer ask the
    // icon for it.
    const HWND window = icon->window();
    EXPECT_TRUE(in_notification_area(window));
    EXPECT_FALSE(IsWindowVisible(window));
    icon.reset();
    EXPECT_FALSE(in_notification_area(window));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(TrayIconTest, ALeftReleaseShowsTheWindowAndNothingElseOfTheLeftButtonDoes) {
    auto commands = std::make_shared<FakeTrayCommands>();
    std::vector<MenuItem> seen;
    std::unique_ptr<TrayIcon> icon = TrayIcon::create(commands, choose("Stop", seen));
    ASSERT_NE(icon, nullptr);
    for (const UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MBUTTONUP, WM_RBUTTONDOWN}) {
        click(icon->window(), message);
    }
    EXPECT_TRUE(commands->calls.empty());
    EXPECT_TRUE(seen.empty()); // no menu either
    click(icon->window(), WM_LBUTTONUP);
    EXPECT_EQ(commands->calls, std::vector<std::string>{"show"});
    EXPECT_TRUE(seen.empty());
}

TEST_F(TrayIconTest, ARightReleaseOpensTheMenuAndTheChosenItemRuns) {
    struct Row {
        std::string item;
        std::vector<std::string> calls;
    };
    // "(none)" matches no item, so it plays the user who dismisses the menu.
    const Row rows[] = {
        {"Open Pentilay", {"show"}}, {"Play the macro", {"command 0"}}, {"Record", {"command 2"}},
        {"Stop", {"command 1"}},     {"Quit Pentilay", {"quit"}},       {"(none)", {}},
    };
    for (const Row& row : rows) {
        auto commands = std::make_shared<FakeTrayCommands>();
        std::vector<MenuItem> seen;
        std::unique_ptr<TrayIcon> icon = TrayIcon::create(commands, choose(row.item, seen));
        ASSERT_NE(icon, nullptr);
        click(icon->window(), WM_RBUTTONUP);
        EXPECT_EQ(commands->calls, row.calls) << row.item;
        ASSERT_EQ(seen.size(), 7u);
        // An empty text marks a separator: five items and two separators make the seven entries.
        const std::vector<std::string> texts{"Open Pentilay", "", "Play the macro", "Record", "Stop", "",
                                             "Quit Pentilay"};
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].separator, texts[i].empty()) << i;
            if (!seen[i].separator) EXPECT_EQ(seen[i].text, texts[i]) << i;
        }
    }
}

TEST_F(TrayIconTest, ComesBackWhenTheShellRestarts) {
    auto commands = std::make_shared<FakeTrayCommands>();
    std::unique_ptr<TrayIcon> icon = TrayIcon::create(commands);
    ASSERT_NE(icon, nullptr);
    delete_behind_its_back(icon->window()); // what a crashed shell forgets
    ASSERT_FALSE(in_notification_area(icon->window()));
    // The shell announces a new taskbar with this registered message; sending it to the window
    // imitates the restart.
    SendMessageW(icon->window(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(in_notification_area(icon->window()));
}

TEST_F(TrayIconTest, TheSlotsNewIconReplacesTheOldOneAndAnyThreadCanTakeItAway) {
    static Win32Platform platform;
    auto created = Engine::create(platform, State{});
    create_tray_icon(created.engine);
    const HWND first = tray_icon_window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(in_notification_area(first));

    create_tray_icon(created.engine); // a language change rebuilds it
    const HWND second = tray_icon_window();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(in_notification_area(second));

    // Another thread can take the icon out of the notification area and empty the slot, but
    // Windows lets a window be destroyed only by the thread that created it. The window is
    // therefore checked as gone only after remove_tray_icon() has run on this thread.
    std::thread([] { remove_tray_icon_anywhere(); }).join(); // the Quit event's listener
    EXPECT_FALSE(in_notification_area(second));
    EXPECT_EQ(tray_icon_window(), nullptr);
    remove_tray_icon();
    EXPECT_FALSE(IsWindow(second));
    remove_tray_icon(); // an empty slot: nothing
}

} // namespace
} // namespace pentilay
