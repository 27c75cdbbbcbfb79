/*
 * Pins down how a list of key codes is edited by cap clicks and menu picks, and how its names are
 * shown. The two ways in compare keys differently: a cap click matches a generic modifier with its
 * left and right codes, while a menu pick compares exact codes. Both change the caller's list in
 * place, so the table rows are run on copies.
 */
#include "app/key_form_rules.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <set>

namespace pentilay {
namespace {

// A stored code and a cap match when they are equal or when one is the generic 17 and the other is
// 162 or 163; two different sides do not match. A match turns the click into a removal, and a
// click without one adds.
TEST(ClickKeyCap, RemovesEveryLooseMatchElseAddsWithModifiersFirst) {
    struct Row {
        const char* why;
        KeyList keys;
        VirtualKey cap;
        KeyList after;
    };
    // Cap 160 on {17, 'A'} finds no match, so it goes in after 17, the last modifier, and before
    // 'A'.
    const Row rows[] = {
        {"a letter after Ctrl", {17}, 'A', {17, 'A'}},
        {"a modifier goes before the keys, after the modifiers", {17, 'A'}, 160, {17, 160, 'A'}},
        {"modifiers keep their order, keys theirs", {'B', 'A'}, 18, {18, 'B', 'A'}},
        {"the right Ctrl cap removes a generic Ctrl", {17, 'A'}, 163, {'A'}},
        {"and the generic one every side of it", {162, 'A', 163}, 17, {'A'}},
        {"left and right Shift are different keys", {160}, 161, {160, 161}},
        {"AltGr is not Alt", {18}, 165, {18, 165}},
        {"Alt is not AltGr", {165}, 164, {165, 164}},
        {"right Windows is not left Windows", {91}, 92, {91, 92}},
        {"the same key removes itself", {17, 'A'}, 'A', {17}},
        {"repeats all go", {'A', 17, 'A'}, 'A', {17}},
        {"an empty list", {}, 13, {13}},
    };
    for (const Row& row : rows) {
        KeyList keys = row.keys;
        click_key_cap(keys, row.cap);
        EXPECT_EQ(keys, row.after) << row.why;
    }
}

TEST(KeyCapInCombination, AGenericModifierLightsBothSides) {
    const KeyList keys = {17, 13};
    EXPECT_TRUE(key_cap_in_combination(keys, 162));
    EXPECT_TRUE(key_cap_in_combination(keys, 163));
    EXPECT_TRUE(key_cap_in_combination(keys, 13)); // the main Enter and the keypad Enter alike
    EXPECT_FALSE(key_cap_in_combination(keys, 164));
    // A stored side lights that side alone, so {162} leaves cap 163 dark.
    EXPECT_FALSE(key_cap_in_combination(KeyList{162}, 163));
    EXPECT_FALSE(key_cap_in_combination(KeyList{18}, 165));
    EXPECT_FALSE(key_cap_in_combination({}, 17));
}

TEST(AddKeyMenu, ListsEachKeyOnceInMenuOrder) {
    const std::span<const VirtualKey> keys = add_key_menu_keys();
    // Fatal, because the fixed indexes below would read past the end of a shorter span.
    ASSERT_EQ(keys.size(), 107u);
    EXPECT_EQ(std::set<VirtualKey>(keys.begin(), keys.end()).size(), keys.size());
    const KeyList modifiers = {17, 16, 18, 91, 165};
    EXPECT_TRUE(std::equal(modifiers.begin(), modifiers.end(), keys.begin()));
    struct Group {
        std::size_t first;
        VirtualKey from;
        VirtualKey to;
    };
    // Five modifiers and 26 letters put '0' at index 31, so '5' is expected at 31 + 5 = 36.
    const Group runs[] = {{5, 'A', 'Z'}, {31, '0', '9'}, {41, 112, 123}, {72, 96, 105}};
    for (const Group& run : runs) {
        for (VirtualKey key = run.from; key <= run.to; ++key) EXPECT_EQ(keys[run.first + key - run.from], key);
    }
    EXPECT_EQ(keys[53], 13);  // editing and navigation start with Enter
    EXPECT_EQ(keys[71], 93);  // and end with Menu
    EXPECT_EQ(keys[87], 144); // the keypad ends with Num Lock
    EXPECT_EQ(keys[88], 186); // punctuation
    EXPECT_EQ(keys[101], 173); // media
    EXPECT_EQ(keys.back(), 179);
}

TEST(AddKeyFromMenu, AppendsAnExactCodeNotYetThereWithoutSorting) {
    struct Row {
        const char* why;
        KeyList keys;
        VirtualKey picked;
        KeyList after;
    };
    const Row rows[] = {
        {"appended at the end, not sorted", {'A'}, 17, {'A', 17}},
        {"already there", {17, 'A'}, 'A', {17, 'A'}},
        {"exact codes: Ctrl beside left Ctrl", {162}, 17, {162, 17}},
    };
    for (const Row& row : rows) {
        KeyList keys = row.keys;
        // On {162} this appends 17, where click_key_cap would have removed 162.
        add_key_from_menu(keys, row.picked);
        EXPECT_EQ(keys, row.after) << row.why;
    }
}

TEST(KeyCaptureButtonText, NamesTheKeysInListOrder) {
    testing::FakePlatform platform;
    EXPECT_EQ(key_capture_button_text(platform, KeyList{'A', 17}, false), "A + Ctrl");
    EXPECT_EQ(key_capture_button_text(platform, KeyList{162, 0xBA}, false), "Left Ctrl + ;");
    EXPECT_EQ(key_capture_button_text(platform, {}, false), "Click here, then press the key");
    // The flag wins over the list: the prompt replaces the names although 'A' is there.
    EXPECT_EQ(key_capture_button_text(platform, KeyList{'A'}, true), "Press the key or combination\u2026");
}

} // namespace
} // namespace pentilay
