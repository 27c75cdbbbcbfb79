#include "app/key_form_rules.h"

#include "engine/key_names.h"
#include "lang/tr.h"

#include <algorithm>
#include <array>

namespace pentilay {

namespace {

// a and b name the same key, or one is a left or right Shift, Ctrl or Alt and the other
// its generic key.
bool keys_equal_loose(VirtualKey a, VirtualKey b) {
    if (a == b) return true;
    return normalize_lr_modifier(a) == normalize_lr_modifier(b) && (a < vk::left_shift || b < vk::left_shift);
}

constexpr std::array<VirtualKey, 107> menu_keys = {
    // modifiers
    17, 16, 18, 91, 165,
    // letters
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90,
    // digits
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57,
    // function keys
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
    // editing and navigation: Enter, Space, Tab, Esc, Backspace, Delete, Insert, Home, End,
    // Page Up, Page Down, the arrows, Caps Lock, Print Screen, Pause, Menu
    13, 32, 9, 27, 8, 46, 45, 36, 35, 33, 34, 37, 38, 39, 40, 20, 44, 19, 93,
    // numeric keypad: the digits, * + - . / and Num Lock
    96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 109, 110, 111, 144,
    // punctuation
    186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222, 223, 226,
    // media: mute, volume down and up, next and previous track, play/pause
    173, 174, 175, 176, 177, 179,
};

} // namespace

std::string key_capture_button_text(const Platform& platform, std::span<const VirtualKey> keys, bool capturing) {
    if (capturing) return std::string(tr("Press the key or combination…"));
    if (keys.empty()) return std::string(tr("Click here, then press the key"));
    std::string text;
    for (VirtualKey key : keys) {
        if (!text.empty()) text += " + ";
        text += key_name(platform, key);
    }
    return text;
}

std::span<const VirtualKey> add_key_menu_keys() { return menu_keys; }

void add_key_from_menu(KeyList& keys, VirtualKey key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

bool key_cap_in_combination(std::span<const VirtualKey> keys, VirtualKey key) {
    return std::any_of(keys.begin(), keys.end(), [&](VirtualKey held) { return keys_equal_loose(held, key); });
}

void click_key_cap(KeyList& keys, VirtualKey key) {
    if (key_cap_in_combination(keys, key)) {
        std::erase_if(keys, [&](VirtualKey held) { return keys_equal_loose(held, key); });
        return;
    }
    keys.push_back(key);
    std::stable_sort(keys.begin(), keys.end(), modifiers_first_less);
}

} // namespace pentilay
