#pragma once
// What the Key form decides, apart from drawing: the text of its capture button, the
// keys of the "Add a key" menu, and what a click on the on-screen keyboard does to the
// combination (the layout itself is keyboard_layout.h).
//
// Three ways to change `keys`, three rules:
//   capture        replaces the whole list (the frame does it when the capture ends)
//   "Add a key"    appends the exact code when it is not in the list; no reordering
//   keyboard cap   removes every key the cap loosely equals, else appends and puts the
//                  modifiers first (each group keeps its order)
// "Loosely equal": the same code, or a left or right Shift, Ctrl or Alt and its generic
// key, so a cap for the left Ctrl lights up for a generic Ctrl in the list. Left and
// right are not equal to each other, and the right Alt (AltGr) only equals itself.

#include "keys/key_codes.h"
#include "platform/platform.h"

#include <span>
#include <string>

namespace pentilay {

// "Press the key or combination…" while capturing; otherwise the keys' names in list
// order joined by " + ", or "Click here, then press the key" for none. Translated.
std::string key_capture_button_text(const Platform& platform, std::span<const VirtualKey> keys, bool capturing);

// The keys of the "Add a key" menu in menu order: modifiers, letters, digits, F1-F12,
// editing and navigation, the numeric keypad, punctuation, media (107 keys).
std::span<const VirtualKey> add_key_menu_keys();
// A key picked in the menu.
void add_key_from_menu(KeyList& keys, VirtualKey key);

// Whether the cap of `key` belongs to the combination (is drawn selected).
bool key_cap_in_combination(std::span<const VirtualKey> keys, VirtualKey key);
// A click on the cap of `key`.
void click_key_cap(KeyList& keys, VirtualKey key);

} // namespace pentilay
