#pragma once
// What the key-macros window decides, apart from painting: how its keyboard compares,
// colours and toggles caps, the texts and selection of the "Your key macros:" buttons,
// what the selected-key panel shows, and the row requests that change a key macro's
// list of macros.
//
// The window works on the frame's copy of the key macros (app/key_edit.h writes it back)
// and on the App's selection, a list of keys in the order the user added them. Caps are
// compared with `normalize_vk`, so both Ctrl caps light up for a selected 17 and the
// AltGr cap (165) for a selected 18; a click on left or right Shift, Ctrl or Alt stores
// the generic key, while AltGr stays 165 so that a key macro can ask for it.
//
// Sections:
//   the keyboard      cap_in_selection, click_key_cap, key_cap_style
//   the list          keys_with_macro, key_macro_button_text, select_key_macro
//   the panel         selected_key_panel
//   the rows          named_macro_row, apply_row_requests, set_key_macro_mode

#include "keys/key_codes.h"
#include "model/key_macros.h"
#include "model/settings.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pentilay {

// The window's result line (the App's `key_macros_notice`); none = no line.
using KeyMacrosNotice = std::optional<std::string>;

// A selection that holds a key other than Shift, Ctrl, Alt or Windows: only such a
// combination can carry a macro.
bool has_main_key(std::span<const VirtualKey> keys);

// =================================================================================
// The keyboard

// Whether the cap's key is in the selection, both sides normalised.
bool cap_in_selection(VirtualKey cap, std::span<const VirtualKey> selection);

// A click on a cap: the first selected entry that is the same key (normalised) is
// removed; else the key is appended, left and right Shift, Ctrl and Alt (160-164) as the
// generic 16, 17 or 18. Either way the message is cleared. The selection is not sorted.
void click_key_cap(KeyList& selection, KeyMacrosNotice& message, VirtualKey cap);

enum class CapFill : std::uint8_t { Accent, KeyMacroGreen, Control, ControlHovered };
enum class CapLabel : std::uint8_t { White, Text, Disabled };

// How one cap is painted. Every cap also gets a 1 px `border` outline.
struct KeyCapStyle {
    CapFill fill = CapFill::Control; // accent / #22A046 / control / accent_tint_light
    CapLabel label = CapLabel::Text; // white / text / text_disabled
    // A selected cap that also carries a macro: a #22A046 outline inside it.
    bool green_outline = false;
    friend bool operator==(const KeyCapStyle&, const KeyCapStyle&) = default;
};
// The green outline's geometry: its width, its corner radius and how far inside the
// cap's edge it is drawn.
inline constexpr float kCapOutlineWidth = 2.5f;
inline constexpr float kCapOutlineRounding = 5.0f;
inline constexpr float kCapOutlineInset = 1.0f;

// Selected: accent with a white label (and the outline when it carries a macro); else
// carrying a macro: green with a white label; else the control colour, tinted while
// hovered. While the keyboard is disabled (key macros switched off) no cap is hovered
// and every label is `text_disabled`.
KeyCapStyle key_cap_style(VirtualKey cap, std::span<const VirtualKey> selection,
                          std::span<const VirtualKey> keys_with_macro, bool hovered, bool enabled);

// =================================================================================
// The list of key macros

// Every key of every key macro, in list order, repeats kept (what the keyboard paints
// green).
KeyList keys_with_macro(const KeyMacros& key_macros);

// `key_list_text` of the keys, then " (n)" when the key macro holds n >= 2 macros.
std::string key_macro_button_text(const Platform& platform, const KeyMacro& key_macro);

// A button is drawn selected when its keys are the selection's (same_key_set).
bool key_macro_button_selected(const KeyMacro& key_macro, std::span<const VirtualKey> selection);

// A click on a button: its keys become the selection and the message is cleared.
void select_key_macro(KeyList& selection, KeyMacrosNotice& message, const KeyMacro& key_macro);

// "Clear the selection".
void clear_key_selection(KeyList& selection, KeyMacrosNotice& message);

// =================================================================================
// The selected-key panel

// What the panel is made of, tested in this order; each of the first three shows only
// what it says.
enum class KeyPanelContent : std::uint8_t {
    KeyEditOpen,    // `notice` in red #E8343A, nothing else
    EmptySelection, // `notice` as a hint_label (shown only while help texts are shown)
    OnlyModifiers,  // `title` with "Clear the selection", then `notice` in red
    Full,           // `title` with "Clear the selection", then everything below
};

struct SelectedKeyPanel {
    KeyPanelContent content = KeyPanelContent::EmptySelection;
    std::string notice;
    // "Key: {}" or "Keys: {}" (bold 15 px).
    std::string title;
    // Full only, in this order:
    std::string shortcut_warning;         // red, when not empty; the panel goes on
    std::optional<std::size_t> key_macro; // the selection's key macro in the list: its
                                          // rows, the play mode when it holds more than
                                          // one macro, then the pass-through checkbox
    bool show_mode = false;
    std::string no_macro;                 // "No macro on this key yet." when there is none
    std::string add_label;                // the first add button: "✚ " and its words
    KeyMacrosNotice message;              // the message line under the add buttons
};

struct SelectedKeyPanelInput {
    std::span<const VirtualKey> selection;
    std::span<const KeyMacro> list;               // the window's copy
    std::optional<std::span<const VirtualKey>> open_key_edit; // the keys of an open key edit
    const Hotkeys& shortcuts;
    const KeyMacrosNotice& message;
};

// The panel's rules, all texts translated:
//   1. a key edit is open          -> KeyEditOpen
//   2. the selection is empty      -> EmptySelection
//   3. the selection line          (title)
//   4. only modifiers              -> OnlyModifiers
//   5. one key that is the main key of an enabled record, play or stop shortcut with no
//      extra key (its Ctrl, Alt, Shift and Win flags aside; the capture shortcut never
//      counts)                     -> the shortcut warning
//   6. the key macro's rows, or "No macro on this key yet."
//   7. the add buttons             (add_label)
//   8. the message line
SelectedKeyPanel selected_key_panel(const Platform& platform, const SelectedKeyPanelInput& input);

// =================================================================================
// The macros of the selected key macro

struct NamedMacroRow {
    std::string number;  // "1."
    std::string actions; // "3 action(s)"
    bool can_move_up = false;
    bool can_move_down = false;
};
NamedMacroRow named_macro_row(std::size_t index, std::size_t count, const NamedMacro& macro);

// What the rows asked for in one frame; the name fields edit the copy in place, and
// "Edit" is the window's open request (app/key_edit.h).
struct NamedMacroRowRequests {
    struct Move {
        std::size_t from = 0;
        std::size_t to = 0;
    };
    std::optional<Move> move;
    std::optional<std::size_t> remove;
};

// Carried out after the rows, on the selection's key macro in `list`: a move swaps the
// two macros, a removal (of an index still there) removes one; either sets `turn` to 0,
// and a key macro left without macros is removed from the list.
void apply_row_requests(std::vector<KeyMacro>& list, std::span<const VirtualKey> selection,
                        const NamedMacroRowRequests& requests);

// A click on a play-mode radio: the mode, and `turn` back to 0.
void set_key_macro_mode(KeyMacro& key_macro, KeyMacroMode mode);

} // namespace pentilay
