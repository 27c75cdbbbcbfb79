/*
 * Tests the Windows shell helpers against the real system: message boxes, opening a target, UTF-8
 * and UTF-16 conversion, window state, and key and cursor queries. A message box blocks the thread
 * that shows it, so a second thread finds it, copies its texts into a SeenBox and posts the button
 * press, and the results are compared after that thread is joined. The message box fixture points
 * APPDATA at a temporary folder and puts the language back to English after each test.
 */
#include "win/shell.h"

#include "lang/languages.h"
#include "model/temp_folder.h"
#include "native_dialog.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Gives an empty string when the box has no control with this id, because the buffer starts
// zeroed. Texts beyond 63 characters are cut.
std::wstring control_text(HWND box, int id) {
    wchar_t text[64] = {};
    GetDlgItemTextW(box, id, text, 64); // answered by the box's own thread
    return text;
}

struct SeenBox {
    std::wstring title, yes, no, ok;
    bool found = false;
};

// Shows a box on this thread while another thread reads it and presses `button`.
bool answer_message_box(MessageBoxKind kind, int button, SeenBox& seen) {
    // Taken before the helper starts: inside the lambda the same call would give the helper's own
    // id, and the search would look at the wrong thread.
    const DWORD this_thread = GetCurrentThreadId();
    std::thread user([&] {
        const HWND box = testing::wait_for_dialog(this_thread);
        if (box == nullptr) return;
        seen.found = true;
        wchar_t title[64] = {};
        GetWindowTextW(box, title, 64);
        seen.title = title;
        seen.yes = control_text(box, IDYES);
        seen.no = control_text(box, IDNO);
        seen.ok = control_text(box, IDOK);
        testing::press_dialog_button(box, button);
    });
    // Blocks until the helper's posted press closes the box, which is why the helper has to be
    // running already.
    const bool yes = message_box("Delete all actions?", kind);
    // The join also makes the helper's writes to `seen` visible here, so callers may read it
    // without a lock.
    user.join();
    return yes;
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment_.emplace("APPDATA", app_data_.path().string());
    }
    void TearDown() override {
        // The language outlives a test, so it is reset here, or later tests would see German or
        // Turkish texts.
        set_language("en");
        environment_.reset();
    }
    testing::TempFolder app_data_;
    // Declared after the folder and therefore destroyed before it; TearDown normally ends it
    // earlier still.
    std::optional<testing::ScopedEnvironment> environment_;
};

TEST_F(MessageBoxTest, QuestionButtonsSpeakTheCurrentLanguageAndYesGivesTrue) {
    ASSERT_TRUE(install_builtin_language("de"));
    set_language("de");
    SeenBox seen;
    EXPECT_TRUE(answer_message_box(MessageBoxKind::question, IDYES, seen));
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, L"Pentilay");
    EXPECT_EQ(seen.yes, L"Ja");
    EXPECT_EQ(seen.no, L"Nein");

    EXPECT_FALSE(answer_message_box(MessageBoxKind::question, IDNO, seen));
    EXPECT_EQ(seen.no, L"Nein");
}

TEST_F(MessageBoxTest, NoticeShowsOkAndGivesFalse) {
    ASSERT_TRUE(install_builtin_language("tr"));
    set_language("tr");
    SeenBox seen;
    EXPECT_FALSE(answer_message_box(MessageBoxKind::notice, IDOK, seen));
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.ok, L"Tamam");

    set_language("en");
    EXPECT_FALSE(answer_message_box(MessageBoxKind::notice, IDOK, seen));
    EXPECT_EQ(seen.ok, L"OK");
}

TEST(ShellOpen, MissingTargetGivesTheSystemsErrorText) {
    // The wording depends on the system's language, so the test asks just for a text that is not
    // empty.
    const Result<void> opened = shell_open("C:\\pentilay-no-such-folder\\nothing.exe", "");
    ASSERT_FALSE(opened);
    EXPECT_FALSE(opened.error().empty());
}

TEST(ToWide, EncodesUtf16WithSurrogatesAndKeepsInnerZeros) {
    EXPECT_EQ(to_wide("Pentilay"), L"Pentilay");
    EXPECT_EQ(to_wide("\xC3\xA9\xE4\xB8\xAD"), L"\u00E9\u4E2D");
    // U+1F600 lies above U+FFFF: less 0x10000 it is 0xF600, whose upper ten bits 0x3D give D83D
    // and whose lower ten bits 0x200 give DE00.
    EXPECT_EQ(to_wide("\xF0\x9F\x98\x80"), std::wstring(L"\xD83D\xDE00"));
    // The explicit length 3 carries the zero; built from a bare literal, both sides would end
    // after "a".
    EXPECT_EQ(to_wide(std::string_view("a\0b", 3)), std::wstring(L"a\0b", 3));
    EXPECT_EQ(to_wide(""), L"");
    // The literal is split because "e" is a hex digit and would be read as part of the \x8C
    // escape.
    EXPECT_EQ(from_wide(to_wide("\xC4\x8C" "e\xC5\xA1tina")), "\xC4\x8C" "e\xC5\xA1tina");
}

TEST(WindowFunctions, ShowRestoreAndMinimiseAHiddenWindow) {
    // Without WS_VISIBLE the window starts hidden, and the system class STATIC needs no
    // registration.
    const HWND window = CreateWindowExW(0, L"STATIC", L"pentilay-test", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                                        nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    show_and_focus_window(nullptr); // nothing happens
    minimize_window(nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    show_and_focus_window(window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(is_own_window_foreground());
    minimize_window(window);
    EXPECT_TRUE(IsIconic(window));
    show_and_focus_window(window);
    EXPECT_FALSE(IsIconic(window));
    DestroyWindow(window);
}

TEST(KeyState, AKeyThatIsNotHeldIsUp) {
    EXPECT_FALSE(is_key_down(VK_F24));
    const CursorPosition position = cursor_pos();
    // The virtual screen's origin is negative when a monitor stands left of or above the primary
    // one, so zero would be the wrong lower bound.
    EXPECT_GE(position.x, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_GE(position.y, GetSystemMetrics(SM_YVIRTUALSCREEN));
}

} // namespace
} // namespace pentilay
