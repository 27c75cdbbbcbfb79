/*
 * Checks the rules behind a keyboard of caps, a list of key macros and a panel for the selected
 * keys. The selection ties them together: cap clicks and list buttons write it, while cap colours,
 * the panel and row requests read it to find the matching key macro. Matching ignores order and
 * sides, so Ctrl, left Ctrl and right Ctrl lead to the same entry. Changing an entry's macros or
 * mode also sets its turn back to 0, and removing its last macro removes the entry.
 */
#include "app/key_macros_rules.h"

#include "support/fake_platform.h"
#include "support/key_macro_builders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pentilay {
namespace {

// Function key codes run on from F1 at 112, so F6 is 112 + 5 = 117.
constexpr VirtualKey f6 = 117;
constexpr VirtualKey f8 = 119;
constexpr VirtualKey key_a = 65;

using testing::key_macro;

// The actions are plain waits, because these tests look at how many actions a macro has and not at
// what they do.
NamedMacro named(std::string name, std::size_t actions) { return {std::move(name), testing::waits(actions, 10)}; }

class KeyMacrosRules : public ::testing::Test {
protected:
    void SetUp() override { platform.reset(); }
    testing::FakePlatform platform; // a US layout
};

// Storing and comparing normalise differently. Storing folds side codes such as right Ctrl or left
// Shift into the generic code but keeps AltGr and right Windows. Comparing also treats AltGr as
// Alt, so the AltGr cap removes a stored Alt, yet on an empty selection it stores AltGr itself.
TEST(KeyMacrosKeyboard, ACapClickRemovesTheFirstSameKeyOrAppendsTheStoredCode) {
    struct Row {
        const char* why;
        KeyList before;
        VirtualKey cap;
        KeyList after;
    };
    // Removal stops at the first match: clicking A on {A, F6, A} leaves {F6, A}, so A is still
    // selected after the click.
    const Row rows[] = {
        {"right Ctrl is stored as Ctrl", {}, vk::right_ctrl, {vk::ctrl}},
        {"left Shift is stored as Shift", {key_a}, vk::left_shift, {key_a, vk::shift}},
        {"left Alt is stored as Alt", {}, vk::left_alt, {vk::alt}},
        {"AltGr stays AltGr", {}, vk::right_alt, {vk::right_alt}},
        {"right Windows stays as it is", {}, vk::right_windows, {vk::right_windows}},
        {"appended, not sorted", {f6}, key_a, {f6, key_a}},
        {"left Ctrl's cap removes a stored Ctrl", {vk::ctrl, key_a}, vk::left_ctrl, {key_a}},
        {"the AltGr cap removes a stored Alt: compared normalised", {vk::alt, key_a}, vk::right_alt, {key_a}},
        {"the Alt cap removes a stored AltGr", {vk::right_alt}, vk::left_alt, {}},
        {"only the first of repeated entries goes", {key_a, f6, key_a}, key_a, {f6, key_a}},
    };
    for (const Row& row : rows) {
        KeyList selection = row.before;
        // The message starts filled so that the clearing can be seen; the call changes both it and
        // the selection in place.
        KeyMacrosNotice message = std::string("Done");
        click_key_cap(selection, message, row.cap);
        EXPECT_EQ(selection, row.after) << row.why;
        EXPECT_FALSE(message) << row.why << ": a click clears the message";
    }
}

// Selection decides the fill first, then a macro on the key, then hovering. The outline is
// separate: it needs both a selection and a macro.
TEST(KeyMacrosKeyboard, CapColoursFollowSelectionThenMacroThenHover) {
    using S = KeyCapStyle;
    // F6 is in both lists, Ctrl only in the selection, AltGr and A only among the keys with a
    // macro, and 66 in neither, so each level of the order can be seen alone.
    const KeyList selection = {vk::ctrl, f6};
    const KeyList with_macro = {f6, vk::right_alt, key_a};
    struct Row {
        const char* why;
        VirtualKey cap;
        bool hovered;
        bool enabled;
        S style;
    };
    // Being disabled greys the label and switches hovering off, but leaves the accent fill and the
    // outline as they were.
    const Row rows[] = {
        {"selected with a macro: accent and the green outline", f6, false, true,
         {CapFill::Accent, CapLabel::White, true}},
        {"selected, both Ctrl caps", vk::right_ctrl, false, true, {CapFill::Accent, CapLabel::White, false}},
        {"selected, left Ctrl", vk::left_ctrl, true, true, {CapFill::Accent, CapLabel::White, false}},
        {"a macro on AltGr lights the left Alt cap too", vk::left_alt, false, true,
         {CapFill::KeyMacroGreen, CapLabel::White, false}},
        {"a macro, hovered: still green", key_a, true, true, {CapFill::KeyMacroGreen, CapLabel::White, false}},
        {"plain", 66, false, true, {CapFill::Control, CapLabel::Text, false}},
        {"plain, hovered", 66, true, true, {CapFill::ControlHovered, CapLabel::Text, false}},
        {"disabled: no hover, grey label", 66, true, false, {CapFill::Control, CapLabel::Disabled, false}},
        {"disabled keeps the fills", f6, false, false, {CapFill::Accent, CapLabel::Disabled, true}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(key_cap_style(row.cap, selection, with_macro, row.hovered, row.enabled), row.style) << row.why;
    }
}

TEST_F(KeyMacrosRules, ListButtonsCountFromTwoAndSelectBySameKeySet) {
    // One, two and three macros per key show where the count in brackets begins: one macro gives
    // the bare key name, two give "(2)".
    const KeyMacros key_macros{true,
                               {key_macro({f6}, {named("a", 1)}),
                                key_macro({vk::left_ctrl, key_a}, {named("a", 1), named("b", 2)}),
                                key_macro({f8}, {named("a", 1), named("b", 2), named("c", 3)})}};
    EXPECT_EQ(key_macro_button_text(platform, key_macros.list[0]), "F6");
    EXPECT_EQ(key_macro_button_text(platform, key_macros.list[1]), "Left Ctrl + A (2)");
    EXPECT_EQ(key_macro_button_text(platform, key_macros.list[2]), "F8 (3)");

    EXPECT_TRUE(key_macro_button_selected(key_macros.list[1], KeyList{key_a, vk::ctrl}))
        << "order and sides do not matter";
    // Repeats and sides drop out before the comparison: {A, right Ctrl, A} and the stored {left
    // Ctrl, A} both come down to Ctrl and A. A selection holding only some of the keys, such as
    // {A}, does not match.
    EXPECT_TRUE(key_macro_button_selected(key_macros.list[1], KeyList{key_a, vk::right_ctrl, key_a}));
    EXPECT_FALSE(key_macro_button_selected(key_macros.list[1], KeyList{key_a}));
    EXPECT_FALSE(key_macro_button_selected(key_macros.list[0], KeyList{}));

    // The keys of all entries are joined in list order with their codes as stored, so left Ctrl is
    // not turned into Ctrl here.
    EXPECT_EQ(keys_with_macro(key_macros), (KeyList{f6, vk::left_ctrl, key_a, f8}));

    KeyList selection = {66};
    KeyMacrosNotice message = std::string("Done");
    // The selection is replaced and not extended: the 66 chosen before is gone afterwards.
    select_key_macro(selection, message, key_macros.list[1]);
    EXPECT_EQ(selection, (KeyList{vk::left_ctrl, key_a})) << "the key macro's keys as stored";
    EXPECT_FALSE(message);
}

// The rules run in this order: an open key edit, an empty selection, modifiers only, and then the
// full panel. The first that applies decides the content, and the fields that belong to later ones
// stay blank.
TEST_F(KeyMacrosRules, ThePanelTestsItsRulesInOrder) {
    const std::vector<KeyMacro> list = {key_macro({f6}, {named("one", 1)}),
                                        key_macro({vk::ctrl, key_a}, {named("one", 1), named("two", 2)}),
                                        key_macro({f8}, {named("one", 1)})};
    // Left at its defaults, which already have the record shortcut on F8. The variants below
    // change one property each, so a lost warning can be traced to that property.
    Hotkeys record_f8;
    Hotkeys record_ctrl_f8;
    record_ctrl_f8.record.ctrl = true;
    Hotkeys record_f8_with_extra;
    // Slots holding 0 are unused, so this is one extra key and the shortcut is A together with F8.
    record_f8_with_extra.record.extra = {key_a, 0, 0};
    Hotkeys record_f8_disabled;
    record_f8_disabled.record.enabled = false;
    Hotkeys capture_f8; // record, play and stop elsewhere, the capture shortcut on F8
    // Record has to leave its default F8, or it would raise the warning itself and hide whether
    // the capture shortcut counts.
    capture_f8.record.vk = 118;
    capture_f8.capture = {f8, false, false, false, false, true, {}};
    Hotkeys stop_on_f6;
    stop_on_f6.stop.vk = f6;

    // The rows keep only spans and references, so these lists, shortcuts and messages need names
    // that outlive the loop; a temporary list written inside a row would be gone when the row is
    // read.
    const KeyList f6_keys = {f6};
    const KeyList f8_keys = {f8};
    // Right Ctrl still finds the second entry, which is stored with the generic Ctrl, while the
    // title keeps the side: "Keys: Right Ctrl + A".
    const KeyList ctrl_a = {vk::right_ctrl, key_a};
    const KeyList ctrl_shift = {vk::ctrl, vk::shift};
    const KeyList ctrl_f8 = {vk::ctrl, f8};
    const KeyList empty;
    const KeyList b_key = {66};
    const KeyMacrosNotice no_message;
    const KeyMacrosNotice done = std::string("Done: the macro was added to this key.");

    struct Row {
        const char* why;
        std::span<const VirtualKey> selection;
        std::optional<std::span<const VirtualKey>> open;
        const Hotkeys& shortcuts;
        const KeyMacrosNotice& message;
        KeyPanelContent content;
        std::string notice;
        std::string title;
        std::string warning;
        // An index into list, empty when no entry has the selected keys; F8 gives 2.
        std::optional<std::size_t> key_macro;
        bool show_mode;
        std::string add_label;
    };
    const std::string create = "\u271A Create a macro for this key";
    const std::string another = "\u271A Add another macro";
    const std::string warning = "⚠ This key is a Pentilay shortcut: the shortcut is used, not the macro.";
    // The warning needs a single selected key that an enabled shortcut such as record or stop uses
    // without extra keys. The shortcut's modifier flags are ignored, so record on Ctrl+F8 still
    // warns for F8 alone, but selecting Ctrl and F8 together does not warn.
    const Row rows[] = {
        {"an open key edit hides everything, whatever is selected", f6_keys, std::span<const VirtualKey>(ctrl_a),
         record_f8, done, KeyPanelContent::KeyEditOpen,
         "The macro of Right Ctrl + A is open in the main window: click Apply or Cancel there first.", "", "", {}, false,
         ""},
        {"an open key edit with nothing selected", empty, std::span<const VirtualKey>(f6_keys), record_f8,
         no_message, KeyPanelContent::KeyEditOpen,
         "The macro of F6 is open in the main window: click Apply or Cancel there first.", "", "", {}, false, ""},
        {"nothing selected", empty, std::nullopt, record_f8, no_message, KeyPanelContent::EmptySelection,
         "Click a key on the keyboard above, or press it on your keyboard.", "", "", {}, false, ""},
        {"only modifiers", ctrl_shift, std::nullopt, record_f8, no_message, KeyPanelContent::OnlyModifiers,
         "Add a key other than Ctrl, Alt, Shift or Win.", "Keys: Ctrl + Shift", "", {}, false, ""},
        {"one key with a macro", f6_keys, std::nullopt, record_f8, done, KeyPanelContent::Full, "", "Key: F6", "", 0,
         false, another},
        {"two macros show the play mode", ctrl_a, std::nullopt, record_f8, no_message, KeyPanelContent::Full, "",
         "Keys: Right Ctrl + A", "", 1, true, another},
        {"no macro yet", b_key, std::nullopt, record_f8, no_message, KeyPanelContent::Full, "", "Key: B", "", {},
         false, create},
        {"the record shortcut F8", f8_keys, std::nullopt, record_f8, no_message, KeyPanelContent::Full, "", "Key: F8",
         warning, 2, false, another},
        {"the record shortcut Ctrl+F8: its flags are not looked at", f8_keys, std::nullopt, record_ctrl_f8,
         no_message, KeyPanelContent::Full, "", "Key: F8", warning, 2, false, another},
        {"F8 with an extra key is another combination", f8_keys, std::nullopt, record_f8_with_extra, no_message,
         KeyPanelContent::Full, "", "Key: F8", "", 2, false, another},
        {"a disabled shortcut does not count", f8_keys, std::nullopt, record_f8_disabled, no_message,
         KeyPanelContent::Full, "", "Key: F8", "", 2, false, another},
        {"the capture shortcut does not count", f8_keys, std::nullopt, capture_f8, no_message, KeyPanelContent::Full,
         "", "Key: F8", "", 2, false, another},
        {"the stop shortcut counts", f6_keys, std::nullopt, stop_on_f6, no_message, KeyPanelContent::Full, "",
         "Key: F6", warning, 0, false, another},
        {"Ctrl+F8 selected is not the shortcut's single key", ctrl_f8, std::nullopt, record_f8, no_message,
         KeyPanelContent::Full, "", "Keys: Ctrl + F8", "", {}, false, create},
    };
    for (const Row& row : rows) {
        const SelectedKeyPanel panel = selected_key_panel(
            platform, {.selection = row.selection, .list = list, .open_key_edit = row.open,
                       .shortcuts = row.shortcuts, .message = row.message});
        EXPECT_EQ(panel.content, row.content) << row.why;
        EXPECT_EQ(panel.notice, row.notice) << row.why;
        EXPECT_EQ(panel.title, row.title) << row.why;
        EXPECT_EQ(panel.shortcut_warning, row.warning) << row.why;
        EXPECT_EQ(panel.key_macro, row.key_macro) << row.why;
        EXPECT_EQ(panel.show_mode, row.show_mode) << row.why;
        EXPECT_EQ(panel.add_label, row.add_label) << row.why;
        const bool full = row.content == KeyPanelContent::Full;
        // A missing key macro is reported only in the full panel: B gets the text, while Ctrl +
        // Shift, which has no macro either, gets none.
        EXPECT_EQ(panel.no_macro, full && !row.key_macro ? "No macro on this key yet." : "") << row.why;
        // A message is held back outside the full panel: the first row passes one in and expects
        // none out.
        EXPECT_EQ(panel.message, full ? row.message : no_message) << row.why << ": the message line";
    }
}

// The arguments are a zero-based index and the number of macros. The shown number is the index
// plus one, and the move buttons go off at index 0 and at count - 1.
TEST(KeyMacrosRows, RowTextsAndTheEndsOfTheMoveButtons) {
    const NamedMacro macro = named("login", 3);
    const NamedMacroRow first = named_macro_row(0, 3, macro);
    EXPECT_EQ(first.number, "1.");
    EXPECT_EQ(first.actions, "3 action(s)");
    EXPECT_FALSE(first.can_move_up);
    EXPECT_TRUE(first.can_move_down);
    const NamedMacroRow last = named_macro_row(2, 3, macro);
    EXPECT_EQ(last.number, "3.");
    EXPECT_TRUE(last.can_move_up);
    EXPECT_FALSE(last.can_move_down);
    // A single macro is first and last at once, so it can move neither way.
    const NamedMacroRow only = named_macro_row(0, 1, macro);
    EXPECT_FALSE(only.can_move_up || only.can_move_down);
}

// A request carries an optional move, from one index to another, and an optional removal. The
// indexes count within the macros of the selected key, and the turn is reset only when something
// really changed.
TEST(KeyMacrosRows, RequestsMoveOrRemoveAndResetTheTurn) {
    using Move = NamedMacroRowRequests::Move;
    const std::vector<KeyMacro> start = {key_macro({f6}, {named("a", 1), named("b", 1), named("c", 1)}),
                                         key_macro({f8}, {named("x", 1)})};
    struct Row {
        const char* why;
        KeyList selection;
        NamedMacroRowRequests requests;
        std::vector<std::string> f6_names; // empty: F6 has no key macro any more
        bool turn_reset;
        std::size_t list_size;
    };
    // Move{2, 1} on a, b, c swaps the last two into a, c, b. Move{2, 3} points past three macros,
    // so the order and the turn both stay.
    const Row rows[] = {
        {"nothing asked", {f6}, {}, {"a", "b", "c"}, false, 2},
        {"down swaps with the next", {f6}, {Move{0, 1}, {}}, {"b", "a", "c"}, true, 2},
        {"up swaps with the previous", {f6}, {Move{2, 1}, {}}, {"a", "c", "b"}, true, 2},
        {"a move past the end is ignored", {f6}, {Move{2, 3}, {}}, {"a", "b", "c"}, false, 2},
        {"remove the middle one", {f6}, {{}, 1}, {"a", "c"}, true, 2},
        {"a removal of an index gone is ignored", {f6}, {{}, 3}, {"a", "b", "c"}, false, 2},
        {"another key's requests leave F6 alone", {f8}, {Move{0, 1}, {}}, {"a", "b", "c"}, false, 2},
        {"a selection without a key macro changes nothing", {66}, {{}, 0}, {"a", "b", "c"}, false, 2},
    };
    for (const Row& row : rows) {
        std::vector<KeyMacro> list = start;
        // A turn other than 0 makes a reset visible: 7 survives an ignored request and becomes 0
        // after a real one.
        list[0].turn = 7;
        apply_row_requests(list, row.selection, row.requests);
        // Fatal, because list[0] is read straight after.
        ASSERT_EQ(list.size(), row.list_size) << row.why;
        std::vector<std::string> names;
        for (const NamedMacro& macro : list[0].macros) names.push_back(macro.name);
        EXPECT_EQ(names, row.f6_names) << row.why;
        EXPECT_EQ(list[0].turn, row.turn_reset ? 0u : 7u) << row.why;
    }

    std::vector<KeyMacro> list = start;
    // F8 has only x, so removing it erases the whole entry instead of leaving a key macro with no
    // macros in it.
    apply_row_requests(list, KeyList{f8}, {{}, 0});
    ASSERT_EQ(list.size(), 1u) << "the last macro's removal removes the key macro";
    EXPECT_EQ(list[0].keys, KeyList{f6});
    EXPECT_EQ(keys_with_macro(KeyMacros{true, list}), KeyList{f6}) << "so its cap is plain again";
}

TEST(KeyMacrosRows, AModeClickResetsTheTurn) {
    KeyMacro made = key_macro({f6}, {named("a", 1), named("b", 1)});
    // Starts away from 0, so the check below proves that the mode change reset it.
    made.turn = 5;
    set_key_macro_mode(made, KeyMacroMode::Random);
    EXPECT_EQ(made.mode, KeyMacroMode::Random);
    EXPECT_EQ(made.turn, 0u);
}

TEST(KeyMacrosSelection, OnlyModifiersHaveNoMainKey) {
    EXPECT_FALSE(has_main_key(KeyList{}));
    // AltGr and both Windows keys count as modifiers too. One other key is enough to make a main
    // key, as the next check shows.
    EXPECT_FALSE(has_main_key(KeyList{vk::ctrl, vk::shift, vk::right_alt, vk::right_windows, vk::left_windows}));
    EXPECT_TRUE(has_main_key(KeyList{vk::ctrl, key_a}));
}

} // namespace
} // namespace pentilay
