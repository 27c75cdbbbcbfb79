/*
 * Tests the rules of the settings types themselves, apart from any file format: equality of
 * shortcuts, the default shortcuts, and the list of recent files. The recent list leans on
 * same_recent_path to recognise two spellings of one path, and add_recent uses that to replace an
 * old entry by the new spelling at the front.
 */
#include "model/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pentilay {
namespace {

std::vector<std::filesystem::path> paths(std::initializer_list<const char*> texts) {
    std::vector<std::filesystem::path> list;
    for (const char* text : texts) list.emplace_back(text);
    return list;
}

TEST(Hotkey, EqualityComparesEveryFieldAndTheExtraKeysInPlaceOrder) {
    const Hotkey base{80, true, false, false, false, true, {65, 66, 0}};
    Hotkey swapped = base;
    // The same two extra keys in other places make a different shortcut.
    swapped.extra = {66, 65, 0};
    EXPECT_NE(base, swapped);
    Hotkey disabled = base;
    disabled.enabled = false;
    EXPECT_NE(base, disabled);
    EXPECT_EQ(base, Hotkey(base));
}

TEST(Settings, DefaultShortcutsAreF8F9F10AndAltC) {
    const Hotkeys hotkeys;
    // 119, 120 and 121 are the virtual key codes of F8, F9 and F10, here without modifiers.
    // Capture is 67, the letter C, with the Alt flag, which is the second flag after the code.
    EXPECT_EQ(hotkeys.record, (Hotkey{119, false, false, false, false, true, {0, 0, 0}}));
    EXPECT_EQ(hotkeys.play, (Hotkey{120, false, false, false, false, true, {0, 0, 0}}));
    EXPECT_EQ(hotkeys.stop, (Hotkey{121, false, false, false, false, true, {0, 0, 0}}));
    EXPECT_EQ(hotkeys.capture, (Hotkey{67, false, true, false, false, true, {0, 0, 0}}));
}

TEST(SameRecentPath, IgnoresSeparatorKindsRepeatsAndTrailingSeparatorsOnly) {
    struct Row {
        const char* a;
        const char* b;
        bool same;
    };
    // Backslashes must count as separators on the native build too, where std::filesystem takes
    // them as ordinary characters, so comparing path objects would not be enough. Only the
    // spelling is compared: none of these files needs to exist.
    const Row rows[] = {
        {"C:\\Macros\\a.ptl", "C:/Macros//a.ptl", true},
        {"C:\\Macros\\a.ptl", "C:\\Macros\\a.ptl\\", true},
        {"C:\\Macros\\a.ptl", "C:\\Macros\\\\a.ptl", true},
        {"C:\\Macros\\a.ptl", "C:\\\\Macros\\a.ptl", true}, // after a drive, the root is one separator however many
        {"C:\\Macros\\a.ptl", "C://Macros/a.ptl", true},
        {"/home/user/a.ptl", "/home//user/a.ptl/", true},
        {"\\\\server\\share\\a.ptl", "//server/share/a.ptl", true},
        {"C:\\Macros\\a.ptl", "C:\\Macros\\b.ptl", false},
        {"C:\\Macros\\a.ptl", "C:\\macros\\a.ptl", false}, // letters compare exactly
        {"C:\\a.ptl", "C:a.ptl", false},                    // rooted or not
        {"\\a.ptl", "a.ptl", false},
        {"\\\\server\\a.ptl", "\\server\\a.ptl", false},    // a network path is not a rooted one
        {"a\\b", "a\\b\\c", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(same_recent_path(row.a, row.b), row.same) << row.a << " / " << row.b;
        // The answer may not depend on the order of the arguments.
        EXPECT_EQ(same_recent_path(row.b, row.a), row.same) << row.b << " / " << row.a;
    }
}

TEST(AddRecent, MovesAnExistingEntryToTheFrontAndKeepsAtMostEight) {
    struct Row {
        const char* name;
        std::vector<std::filesystem::path> before;
        const char* added;
        std::vector<std::filesystem::path> after;
    };
    // The new path goes to the front, all entries that match it are removed, and the rest is cut
    // to eight. In the full list "n" makes nine entries, so "8" falls off. Adding "x" removes both
    // "x" and "x/". In the list of twelve "1" is already first, and the cut leaves "1" to "8".
    const Row rows[] = {
        {"into an empty list", {}, "a", paths({"a"})},
        {"third of five moves to the front", paths({"a", "b", "c", "d", "e"}), "c", paths({"c", "a", "b", "d", "e"})},
        {"a new path into a full list drops the oldest", paths({"1", "2", "3", "4", "5", "6", "7", "8"}), "n",
         paths({"n", "1", "2", "3", "4", "5", "6", "7"})},
        {"another spelling of an entry replaces it", paths({"C:\\M\\a.ptl", "b"}), "C:/M//a.ptl",
         paths({"C:/M//a.ptl", "b"})},
        {"every duplicate goes", paths({"x", "a", "x/", "b"}), "x", paths({"x", "a", "b"})},
        {"an overlong stored list is cut", paths({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}), "1",
         paths({"1", "2", "3", "4", "5", "6", "7", "8"})},
    };
    for (const Row& row : rows) {
        Settings settings;
        // Assigned directly, so a row can start with duplicates or with more than eight entries,
        // as a stored file may.
        settings.recent = row.before;
        settings.add_recent(row.added);
        EXPECT_EQ(settings.recent, row.after) << row.name;
    }
}

} // namespace
} // namespace pentilay
