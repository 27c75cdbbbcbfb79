/*
 * Checks the rules for comparing and ordering key combinations given as virtual key codes. Left
 * and right modifiers are folded in two ways: normalize_vk folds both sides of each, while
 * normalize_lr_modifier leaves right Alt and right Windows apart. Key sets, summaries and the
 * combination order follow the full folding, but any_key_in_list compares raw codes.
 */
#include "keys/key_codes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pentilay {
namespace {

TEST(KeyCodes, OnlyShiftCtrlAltAndWindowsAreModifiers) {
    // The counter is an int because a 16-bit one would wrap at 0xFFFF and the loop would not end.
    for (int code = 0; code <= 0xFFFF; ++code) {
        const auto key = static_cast<VirtualKey>(code);
        const bool expected = key == 16 || key == 17 || key == 18 || key == 91 || key == 92 ||
                              (key >= 160 && key <= 165);
        ASSERT_EQ(is_modifier_key(key), expected) << code;
    }
}

TEST(KeyCodes, NormalisationFoldsLeftAndRightModifiers) {
    struct Row {
        VirtualKey key;
        VirtualKey for_sets;  // normalize_vk
        VirtualKey for_loose; // normalize_lr_modifier
    };
    const Row rows[] = {
        {160, 16, 16}, {161, 16, 16}, {162, 17, 17}, {163, 17, 17}, {164, 18, 18},
        {165, 18, 165}, // AltGr stays apart in the loose comparison
        {92, 91, 92},   // so does right Windows
        {91, 91, 91},   {16, 16, 16}, {65, 65, 65}, {0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(normalize_vk(row.key), row.for_sets) << row.key;
        EXPECT_EQ(normalize_lr_modifier(row.key), row.for_loose) << row.key;
    }
}

TEST(KeyCodes, NormalizedKeySetIsSortedWithoutRepeats) {
    // 163 and 162 both become 17 and 92 becomes 91, so seven entries shrink to four.
    const KeyList keys = {65, 163, 17, 162, 92, 16, 65};
    EXPECT_EQ(normalized_key_set(keys), (KeyList{16, 17, 65, 91}));
    EXPECT_TRUE(normalized_key_set({}).empty());
}

TEST(KeyCodes, SameKeySetIgnoresSidesOrderAndRepeats) {
    struct Row {
        KeyList a;
        KeyList b;
        bool same;
    };
    const Row rows[] = {
        {{162, 65}, {65, 17, 163}, true},
        {{91}, {92}, true},
        {{65}, {65, 66}, false},
        {{65, 65}, {65}, true},
        {{}, {}, true},
        {{}, {65}, false},
        {{165}, {162}, false}, // AltGr is Alt, not Ctrl
    };
    for (const Row& row : rows) {
        EXPECT_EQ(same_key_set(row.a, row.b), row.same) << ::testing::PrintToString(row.a);
        EXPECT_EQ(key_sets_differ(row.a, row.b), !row.same);
    }
}

TEST(KeyCodes, KeyComboSummaryCountsRepeatsAndTakesTheHighestNormalisedCode) {
    // The fields are the number of entries, whether a modifier is among them, and the highest code
    // after folding. 165 becomes 18 first, so 49 is the highest here.
    EXPECT_EQ(key_combo_summary(KeyList{165, 49, 49}), (KeyComboSummary{3, true, 49}));
    EXPECT_EQ(key_combo_summary(KeyList{165}), (KeyComboSummary{1, true, 18}));
    EXPECT_EQ(key_combo_summary(KeyList{}), (KeyComboSummary{0, false, 0}));
}

TEST(KeyCodes, KeyComboLessPutsFewerKeysFirstThenTheLowerHighestKey) {
    struct Row {
        KeyList a;
        KeyList b;
        bool less;
    };
    // The number of entries decides first: {49, 49} is not less than {50}, although 49 is below
    // 50. In the right Ctrl row, 163 becomes 17, so 49 is compared with 90; the raw 163 would
    // reverse the result.
    const Row rows[] = {
        {{17, 49}, {17, 16, 49}, true},
        {{17, 16, 49}, {17, 49}, false},
        {{17, 49}, {17, 50}, true},
        {{17, 50}, {17, 49}, false},
        {{17, 49}, {49, 17}, false},    // equal: neither is less
        {{49, 49}, {50}, false},        // repeats count as entries
        {{163, 49}, {49, 90}, true},    // right Ctrl counts as Ctrl (17)
        {{}, {65}, true},
        {{}, {}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(key_combo_less(row.a, row.b), row.less)
            << ::testing::PrintToString(row.a) << " < " << ::testing::PrintToString(row.b);
    }
}

TEST(KeyCodes, StableSortByModifiersFirstKeepsEachGroupsOrder) {
    KeyList keys = {65, 162, 16, 66, 91};
    // The comparison only puts modifiers before other keys, so the order inside each group, such
    // as 162 before 16, relies on the sort being stable.
    std::stable_sort(keys.begin(), keys.end(), modifiers_first_less);
    EXPECT_EQ(keys, (KeyList{162, 16, 91, 65, 66}));
}

TEST(KeyCodes, AnyKeyInListComparesCodesAsTheyAre) {
    EXPECT_TRUE(any_key_in_list(KeyList{65, 66}, KeyList{1, 66}));
    // Left Ctrl does not match plain Ctrl here, so a caller that wants them equal has to normalise
    // both lists first.
    EXPECT_FALSE(any_key_in_list(KeyList{162}, KeyList{17}));
    EXPECT_FALSE(any_key_in_list(KeyList{}, KeyList{65}));
}

} // namespace
} // namespace pentilay
