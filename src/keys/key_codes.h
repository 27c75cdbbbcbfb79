#pragma once
// Windows virtual-key codes as the whole program compares and sorts them.
//
// Keys are 16-bit virtual-key codes everywhere: shortcuts, key actions, key macros and
// recorded events. A key set (the keys of a key macro, a shortcut's keys) is compared
// after `normalize_vk`, so that left and right Shift, Ctrl, Alt and Windows count as
// the same key; `normalize_lr_modifier` is the looser mapping of one editor
// comparison, which keeps right Alt (AltGr) and right Windows apart.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pentilay {

using VirtualKey = std::uint16_t;
using KeyList = std::vector<VirtualKey>;

// The codes the rest of the program names.
namespace vk {
inline constexpr VirtualKey shift = 16;
inline constexpr VirtualKey ctrl = 17;
inline constexpr VirtualKey alt = 18;
inline constexpr VirtualKey left_windows = 91;
inline constexpr VirtualKey right_windows = 92;
inline constexpr VirtualKey left_shift = 160;
inline constexpr VirtualKey right_shift = 161;
inline constexpr VirtualKey left_ctrl = 162;
inline constexpr VirtualKey right_ctrl = 163;
inline constexpr VirtualKey left_alt = 164;
inline constexpr VirtualKey right_alt = 165;
} // namespace vk

// Shift, Ctrl and Alt (generic, left and right) and both Windows keys.
bool is_modifier_key(VirtualKey key);

// Left/right Shift, Ctrl and Alt become the generic key, right Windows becomes left
// Windows; every other code is unchanged.
VirtualKey normalize_vk(VirtualKey key);
// As `normalize_vk`, except that right Alt and right Windows stay as they are.
VirtualKey normalize_lr_modifier(VirtualKey key);

// Each key normalised, sorted ascending, duplicates removed.
KeyList normalized_key_set(std::span<const VirtualKey> keys);
// Whether both lists name the same keys once normalised (order and repeats aside).
bool same_key_set(std::span<const VirtualKey> a, std::span<const VirtualKey> b);
bool key_sets_differ(std::span<const VirtualKey> a, std::span<const VirtualKey> b);

// What key macros are sorted by: the number of entries (repeats counted), whether
// there are any, and the highest normalised code (0 when empty).
struct KeyComboSummary {
    std::size_t count = 0;
    bool non_empty = false;
    VirtualKey highest = 0;
    friend bool operator==(const KeyComboSummary&, const KeyComboSummary&) = default;
};
KeyComboSummary key_combo_summary(std::span<const VirtualKey> keys);
// The sort order of key macros: fewer entries first; with as many entries, the lower
// highest normalised code first. A strict weak order.
bool key_combo_less(std::span<const VirtualKey> a, std::span<const VirtualKey> b);

// True when `a` is a modifier and `b` is not: with a stable sort this puts the
// modifiers first and keeps each group's own order.
bool modifiers_first_less(VirtualKey a, VirtualKey b);
// Whether some key of `keys` is in `among` (compared as they are, not normalised).
bool any_key_in_list(std::span<const VirtualKey> keys, std::span<const VirtualKey> among);

} // namespace pentilay
