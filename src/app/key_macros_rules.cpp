/*
 * Decides what the key-macros window shows and what its clicks change, keeping no state of its
 * own: the caller passes in the selection, the message and the list each time. Cap clicks, list
 * buttons and clearing rewrite the selection and reset the message; the style, button and panel
 * functions only read it. The selection is also the lookup key, as its key set finds the key macro
 * whose rows are shown and changed. Row requests hold plain indices, so they must be applied to
 * the same list the rows were drawn from.
 */
#include "app/key_macros_rules.h"

#include "engine/key_names.h"
#include "lang/tr.h"

#include <algorithm>
#include <utility>

namespace pentilay {

// An empty list gives false, just as modifiers alone do; a caller that must tell the two apart
// tests for empty first, as selected_key_panel does.
bool has_main_key(std::span<const VirtualKey> keys) {
    return std::any_of(keys.begin(), keys.end(), [](VirtualKey key) { return !is_modifier_key(key); });
}

// ---------------------------------------------------------------------------------
// The keyboard

namespace {

// Both sides are normalised, so neither argument has to be a generic code: 162 equals 163 as well
// as 17.
bool same_key(VirtualKey a, VirtualKey b) { return normalize_vk(a) == normalize_vk(b); }

bool holds_key(std::span<const VirtualKey> keys, VirtualKey key) {
    return std::any_of(keys.begin(), keys.end(), [&](VirtualKey held) { return same_key(held, key); });
}

// What a click stores: the sided Shift, Ctrl and Alt as the generic key; AltGr (165)
// and right Windows stay as they are.
VirtualKey stored_cap_key(VirtualKey cap) {
    switch (cap) {
    case vk::left_shift:
    case vk::right_shift: return vk::shift;
    case vk::left_ctrl:
    case vk::right_ctrl: return vk::ctrl;
    case vk::left_alt: return vk::alt;
    }
    return cap;
}

} // namespace

bool cap_in_selection(VirtualKey cap, std::span<const VirtualKey> selection) { return holds_key(selection, cap); }

void click_key_cap(KeyList& selection, KeyMacrosNotice& message, VirtualKey cap) {
    // The comparison has to be the normalised one because entries are stored as generic keys: a
    // left Ctrl click stores 17, and a right Ctrl click (163) must find that 17 and remove it
    // instead of adding a second one. By the same rule a click on AltGr removes a stored 18.
    const auto found =
        std::find_if(selection.begin(), selection.end(), [&](VirtualKey held) { return same_key(held, cap); });
    if (found != selection.end()) {
        selection.erase(found);
    } else {
        selection.push_back(stored_cap_key(cap));
    }
    message.reset();
}

KeyCapStyle key_cap_style(VirtualKey cap, std::span<const VirtualKey> selection,
                          std::span<const VirtualKey> keys_with_macro, bool hovered, bool enabled) {
    const bool selected = holds_key(selection, cap);
    const bool carries_macro = holds_key(keys_with_macro, cap);
    KeyCapStyle style;
    // Being selected wins over carrying a macro, so the green would be lost on a selected cap; the
    // third value, the inner outline, keeps it visible.
    if (selected) {
        style = {CapFill::Accent, CapLabel::White, carries_macro};
    } else if (carries_macro) {
        style = {CapFill::KeyMacroGreen, CapLabel::White, false};
    } else {
        style = {hovered && enabled ? CapFill::ControlHovered : CapFill::Control, CapLabel::Text, false};
    }
    // Comes last so that it also replaces the white label of a selected or green cap; the fill
    // chosen above stays.
    if (!enabled) style.label = CapLabel::Disabled;
    return style;
}

// ---------------------------------------------------------------------------------
// The list of key macros

KeyList keys_with_macro(const KeyMacros& key_macros) {
    KeyList keys;
    // The keys of a combination are added one by one, so a macro on 17 and 119 marks the Ctrl caps
    // and F8 alike. Repeats do no harm, since key_cap_style only asks whether a key is present.
    for (const KeyMacro& key_macro : key_macros.list) keys.insert(keys.end(), key_macro.keys.begin(), key_macro.keys.end());
    return keys;
}

std::string key_macro_button_text(const Platform& platform, const KeyMacro& key_macro) {
    std::string text = key_list_text(platform, key_macro.keys);
    if (key_macro.macros.size() >= 2) text += " (" + std::to_string(key_macro.macros.size()) + ")";
    return text;
}

// Uses the same comparison as find_index, so the button drawn selected and the key macro in the
// panel agree.
bool key_macro_button_selected(const KeyMacro& key_macro, std::span<const VirtualKey> selection) {
    return same_key_set(key_macro.keys, selection);
}

void select_key_macro(KeyList& selection, KeyMacrosNotice& message, const KeyMacro& key_macro) {
    selection = key_macro.keys;
    message.reset();
}

void clear_key_selection(KeyList& selection, KeyMacrosNotice& message) {
    selection.clear();
    message.reset();
}

// ---------------------------------------------------------------------------------
// The selected-key panel

namespace {

// Only the main key counts: a shortcut F8 and a shortcut Ctrl+F8 both take the F8 press
// (the hook tests the shortcuts first), while F8 plus an extra key does not.
bool shadows_key(const Hotkey& shortcut, VirtualKey key) {
    // Zero marks an empty place in `extra`. One non-zero entry means the shortcut waits for a
    // further key, so pressing its main key alone does not set it off.
    const bool no_extra = std::all_of(shortcut.extra.begin(), shortcut.extra.end(),
                                      [](std::uint16_t extra) { return extra == 0; });
    return shortcut.enabled && shortcut.vk == key && no_extra;
}

bool is_shortcut_key(const Hotkeys& shortcuts, std::span<const VirtualKey> selection) {
    // Sets of two or more keys get no warning, even if one of them is a shortcut's main key. The
    // test also keeps front() from being called on an empty selection.
    if (selection.size() != 1) return false;
    const VirtualKey key = selection.front();
    return shadows_key(shortcuts.record, key) || shadows_key(shortcuts.play, key) ||
           shadows_key(shortcuts.stop, key);
}

// Returns the first match as an index, which stays meaningful only while the list keeps its order
// and size.
std::optional<std::size_t> find_index(std::span<const KeyMacro> list, std::span<const VirtualKey> keys) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (same_key_set(list[i].keys, keys)) return i;
    }
    return std::nullopt;
}

} // namespace

SelectedKeyPanel selected_key_panel(const Platform& platform, const SelectedKeyPanelInput& input) {
    SelectedKeyPanel panel;
    // Each early return leaves the later fields at their defaults, so a reader of the panel has to
    // go by `content` before using them.
    if (input.open_key_edit) {
        panel.content = KeyPanelContent::KeyEditOpen;
        panel.notice = trf("The macro of {} is open in the main window: click Apply or Cancel there first.",
                           {key_list_text(platform, *input.open_key_edit)});
        return panel;
    }
    // Must come before the has_main_key test, which is also false for an empty selection and would
    // ask for a key other than the modifiers.
    if (input.selection.empty()) {
        panel.content = KeyPanelContent::EmptySelection;
        panel.notice = tr("Click a key on the keyboard above, or press it on your keyboard.");
        return panel;
    }
    const std::string keys_text = key_list_text(platform, input.selection);
    panel.title = input.selection.size() == 1 ? trf("Key: {}", {keys_text}) : trf("Keys: {}", {keys_text});
    if (!has_main_key(input.selection)) {
        panel.content = KeyPanelContent::OnlyModifiers;
        panel.notice = tr("Add a key other than Ctrl, Alt, Shift or Win.");
        return panel;
    }
    panel.content = KeyPanelContent::Full;
    // The warning does not end the panel: the macro can still be viewed and edited while the
    // shortcut takes the key.
    if (is_shortcut_key(input.shortcuts, input.selection)) {
        panel.shortcut_warning = tr("⚠ This key is a Pentilay shortcut: the shortcut is used, not the macro.");
    }
    panel.key_macro = find_index(input.list, input.selection);
    if (panel.key_macro) {
        panel.show_mode = input.list[*panel.key_macro].macros.size() > 1;
    } else {
        panel.no_macro = tr("No macro on this key yet.");
    }
    // The sign is joined on outside tr, so the translated texts hold only the words.
    panel.add_label = std::string("\u271A ") +
                      std::string(panel.key_macro ? tr("Add another macro") : tr("Create a macro for this key"));
    panel.message = input.message;
    return panel;
}

// ---------------------------------------------------------------------------------
// The macros of the selected key macro

NamedMacroRow named_macro_row(std::size_t index, std::size_t count, const NamedMacro& macro) {
    // `index + 1 < count` avoids `count - 1`, which would wrap around for an unsigned count of 0.
    // For index 0 of 1 the number is "1." and neither move is possible.
    return {
        .number = trf("{}.", {index + 1}),
        .actions = trf("{} action(s)", {macro.actions.size()}),
        .can_move_up = index > 0,
        .can_move_down = index + 1 < count,
    };
}

void apply_row_requests(std::vector<KeyMacro>& list, std::span<const VirtualKey> selection,
                        const NamedMacroRowRequests& requests) {
    KeyMacro* key_macro = find_key_macro(list, selection);
    if (key_macro == nullptr) return;
    std::vector<NamedMacro>& macros = key_macro->macros;
    // Both ends are checked against the current size, because a swap with an index past the end
    // would touch memory outside the vector.
    if (requests.move && requests.move->from < macros.size() && requests.move->to < macros.size()) {
        std::swap(macros[requests.move->from], macros[requests.move->to]);
        key_macro->turn = 0;
    }
    // Runs after the move, so the index refers to the swapped order: with macros A and B, a move
    // from 0 to 1 and a removal of 0 in the same frame remove B.
    if (requests.remove && *requests.remove < macros.size()) {
        macros.erase(macros.begin() + static_cast<std::ptrdiff_t>(*requests.remove));
        key_macro->turn = 0;
        if (macros.empty()) {
            // The key list is copied first: removal destroys the key macro that holds it.
            const KeyList keys = key_macro->keys;
            // From here on `key_macro` and `macros` refer to a destroyed element, so nothing may
            // use them after this call.
            remove_key_macros(list, keys);
        }
    }
}

// `turn` goes back to 0 even when the mode passed in is the one already set.
void set_key_macro_mode(KeyMacro& key_macro, KeyMacroMode mode) {
    key_macro.mode = mode;
    key_macro.turn = 0;
}

} // namespace pentilay
