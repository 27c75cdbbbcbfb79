/*
 * Pins down how the list of key macros is kept in order, searched, cleaned up and copied. Adding
 * either inserts a new entry at its sorted place or appends the macro to the entry that already
 * has the same keys. Adding, finding and removing match key sets in a normalised form, where key
 * order and repeats do not count and left or right Ctrl equals plain Ctrl, while the stored keys
 * stay as they were given. Conversion then turns entries of the older form into the present one.
 */
#include "model/key_macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pentilay {
namespace {

// Different waiting times make the action lists unequal, so a test can tell which macro ended up
// where.
ActionList wait_ms(std::uint64_t ms) { return {Action{Action::Wait{ms, 0}}}; }

std::vector<KeyList> keys_of(const std::vector<KeyMacro>& list) {
    std::vector<KeyList> keys;
    for (const KeyMacro& macro : list) keys.push_back(macro.keys);
    return keys;
}

TEST(AddToKeyMacro, NewKeySetsAreOrderedByCountThenHighestKeyKeepingTies) {
    struct Row {
        const char* name;
        std::vector<KeyList> added;
        std::vector<KeyList> order;
    };
    // The number of keys decides first, then the highest key. In the first row {67} leads with one
    // key, then {17, 65} comes before {65, 66} because 65 is below 66. {17, 17, 65} counts as
    // three keys and so follows {17, 80}. In the last row 163 counts as 17, which leaves 65 as the
    // highest key; taken as 163 it would sort last.
    const Row rows[] = {
        {"one key first, then the lower highest key", {{65, 66}, {67}, {17, 65}}, {{67}, {17, 65}, {65, 66}}},
        {"equal count and highest key keep their arrival order", {{65, 90}, {66, 90}}, {{65, 90}, {66, 90}}},
        {"the same again the other way round", {{66, 90}, {65, 90}}, {{66, 90}, {65, 90}}},
        {"repeats count as keys", {{17, 17, 65}, {17, 80}}, {{17, 80}, {17, 17, 65}}},
        {"right Ctrl sorts as Ctrl, below A", {{16, 66}, {163, 65}}, {{163, 65}, {16, 66}}},
    };
    for (const Row& row : rows) {
        std::vector<KeyMacro> list;
        for (const KeyList& keys : row.added) add_to_key_macro(list, keys, "m", wait_ms(1));
        EXPECT_EQ(keys_of(list), row.order) << row.name;
    }
}

TEST(AddToKeyMacro, AKnownKeySetGetsTheMacroAppendedAndKeepsItsStoredKeys) {
    std::vector<KeyMacro> list;
    add_to_key_macro(list, KeyList{162, 80}, "first", wait_ms(1)); // left Ctrl + P
    add_to_key_macro(list, KeyList{65}, "other", wait_ms(2));
    // The set with one key was added second but sorts first, so the Ctrl + P entry is now at index
    // 1.
    list[1].mode = KeyMacroMode::Random;
    list[1].pass_through = true;
    add_to_key_macro(list, KeyList{80, 17}, "second", wait_ms(3)); // Ctrl + P
    ASSERT_EQ(list.size(), 2u);
    // The second call spelt the keys {80, 17}, yet the entry keeps the spelling it was created
    // with, and its mode and pass_through are left alone.
    EXPECT_EQ(list[1].keys, (KeyList{162, 80}));
    ASSERT_EQ(list[1].macros.size(), 2u);
    EXPECT_EQ(list[1].macros[0], (NamedMacro{"first", wait_ms(1)}));
    EXPECT_EQ(list[1].macros[1], (NamedMacro{"second", wait_ms(3)}));
    EXPECT_EQ(list[1].mode, KeyMacroMode::Random);
    EXPECT_TRUE(list[1].pass_through);
}

TEST(AddToKeyMacro, LongListsStaySortedAndStable) {
    std::vector<KeyMacro> list;
    // Thirty key sets, added from the highest key down; pairs with the same highest key
    // must keep their order.
    for (VirtualKey key = 129; key >= 100; --key) {
        // Each round adds three sets, and 30 rounds give the 90 entries checked below. The key is
        // at least 100, so it is the highest key in both pairs, above 65 and 66.
        add_to_key_macro(list, KeyList{key}, "one", wait_ms(key));
        add_to_key_macro(list, KeyList{65, key}, "a", wait_ms(key));
        add_to_key_macro(list, KeyList{66, key}, "b", wait_ms(key));
    }
    ASSERT_EQ(list.size(), 90u);
    for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(list[i].keys, KeyList{static_cast<VirtualKey>(100 + i)});
    // The pairs start at index 30, two for each key. For i = 3 the key is 103, with {65, 103} at
    // index 36 and {66, 103} at 37, in the order they were added.
    for (std::size_t i = 0; i < 30; ++i) {
        const VirtualKey key = static_cast<VirtualKey>(100 + i);
        EXPECT_EQ(list[30 + 2 * i].keys, (KeyList{65, key}));
        EXPECT_EQ(list[31 + 2 * i].keys, (KeyList{66, key}));
    }
}

TEST(FindAndRemoveKeyMacros, MatchNormalisedKeySets) {
    // The list is filled by hand because add_to_key_macro would have merged the two Ctrl + P
    // entries into one.
    std::vector<KeyMacro> list(4);
    list[0].keys = {17, 80};
    list[1].keys = {65};
    list[2].keys = {163, 80}; // right Ctrl + P: the same set again, as an old file may hold
    list[3].keys = {66};
    // Entries 0 and 2 both match, and the first one is returned.
    EXPECT_EQ(find_key_macro(list, KeyList{80, 17, 17}), &list[0]);
    EXPECT_EQ(find_key_macro(list, KeyList{162, 80}), &list[0]);
    EXPECT_EQ(find_key_macro(list, KeyList{80}), nullptr);
    EXPECT_EQ(find_key_macro(std::vector<KeyMacro>{}, KeyList{80}), nullptr);

    // Removal takes out all matches, not just the first: entries 0 and 2 both go and the rest keep
    // their order.
    remove_key_macros(list, KeyList{80, 17});
    EXPECT_EQ(keys_of(list), (std::vector<KeyList>{{65}, {66}}));
    remove_key_macros(list, KeyList{67});
    EXPECT_EQ(keys_of(list), (std::vector<KeyList>{{65}, {66}}));
}

TEST(ConvertLegacyKeyMacros, MovesTheOlderFormIntoMacrosAndDropsUnusableOnes) {
    std::vector<KeyMacro> list(6);
    list[0].vk = 65; // {"vk":65,"name":"Hello","actions":[A1]}
    list[0].name = "Hello";
    list[0].actions = wait_ms(1);
    // This entry has both forms at once. Its own keys win over vk, and the older actions become a
    // macro without a name placed before "M".
    list[1].keys = {17, 65}; // {"keys":[17,65],"vk":66,"actions":[A1],"macros":[{"name":"M",...}]}
    list[1].vk = 66;
    list[1].actions = wait_ms(1);
    list[1].macros = {NamedMacro{"M", wait_ms(2)}};
    list[2].vk = 67; // {"vk":67,"name":"Old"}: keys but no macro
    list[2].name = "Old";
    list[3].keys = {68}; // {"keys":[68],"macros":[]}
    // list[4]: an empty object
    list[5].keys = {69};
    list[5].macros = {NamedMacro{"", wait_ms(5)}};
    list[5].mode = KeyMacroMode::All;

    convert_legacy_key_macros(list);

    // Entries 0, 1 and 5 remain, in that order. Entries 2 and 3 have keys but nothing to play, and
    // entry 4 has neither. An empty macro name, as in entry 5, is no reason to drop an entry.
    ASSERT_EQ(list.size(), 3u);
    KeyMacro hello;
    hello.keys = {65};
    hello.macros = {NamedMacro{"Hello", wait_ms(1)}};
    EXPECT_EQ(list[0], hello);
    KeyMacro combined;
    combined.keys = {17, 65};
    combined.macros = {NamedMacro{"", wait_ms(1)}, NamedMacro{"M", wait_ms(2)}};
    EXPECT_EQ(list[1], combined);
    EXPECT_EQ(list[2].keys, KeyList{69});
    EXPECT_EQ(list[2].mode, KeyMacroMode::All);
}

TEST(CloneKeyMacroList, CopiesEverythingIncludingRunTimeAndOlderFields) {
    KeyMacros original;
    original.enabled = false;
    original.list.resize(1);
    original.list[0].keys = {65};
    // The JSON form leaves out turn and vk, so a copy made by writing and reading back would lose
    // them.
    original.list[0].turn = 3;
    original.list[0].vk = 9;
    original.list[0].macros = {NamedMacro{"n", wait_ms(1)}};
    KeyMacros copy = clone_key_macro_list(original);
    EXPECT_EQ(copy, original);
    // The copy must own its macros: a change made in it may not show in the original.
    copy.list[0].macros[0].name = "changed";
    EXPECT_EQ(original.list[0].macros[0].name, "n");
}

} // namespace
} // namespace pentilay
