/*
 * Classifies, normalises and compares virtual-key codes. Set comparison goes through
 * normalized_key_set, which makes order, repeats and left or right variants irrelevant. Sorting
 * goes through key_combo_summary, which still counts repeats, so two lists can be the same set and
 * yet sort apart.
 */
#include "keys/key_codes.h"

#include <algorithm>

namespace pentilay {

bool is_modifier_key(VirtualKey key) {
    switch (key) {
    case vk::shift:
    case vk::ctrl:
    case vk::alt:
    case vk::left_windows:
    case vk::right_windows:
    case vk::left_shift:
    case vk::right_shift:
    case vk::left_ctrl:
    case vk::right_ctrl:
    case vk::left_alt:
    case vk::right_alt: return true;
    }
    return false;
}

VirtualKey normalize_vk(VirtualKey key) {
    switch (key) {
    case vk::left_shift:
    case vk::right_shift: return vk::shift;
    case vk::left_ctrl:
    case vk::right_ctrl: return vk::ctrl;
    case vk::left_alt:
    case vk::right_alt: return vk::alt;
    case vk::right_windows: return vk::left_windows;
    }
    return key;
}

// Right Alt and right Windows have no case here and reach the final return unchanged: 164 becomes
// 18, but 165 stays 165.
VirtualKey normalize_lr_modifier(VirtualKey key) {
    switch (key) {
    case vk::left_shift:
    case vk::right_shift: return vk::shift;
    case vk::left_ctrl:
    case vk::right_ctrl: return vk::ctrl;
    case vk::left_alt: return vk::alt;
    }
    return key;
}

KeyList normalized_key_set(std::span<const VirtualKey> keys) {
    KeyList set;
    set.reserve(keys.size());
    for (VirtualKey key : keys) set.push_back(normalize_vk(key));
    // std::unique removes only neighbouring duplicates, so the sort has to come first. Keys 161,
    // 65, 160 become 16, 65, 16, then 16, 16, 65, and end as 16, 65.
    std::stable_sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

bool same_key_set(std::span<const VirtualKey> a, std::span<const VirtualKey> b) {
    return normalized_key_set(a) == normalized_key_set(b);
}

bool key_sets_differ(std::span<const VirtualKey> a, std::span<const VirtualKey> b) { return !same_key_set(a, b); }

KeyComboSummary key_combo_summary(std::span<const VirtualKey> keys) {
    KeyComboSummary summary;
    summary.count = keys.size();
    summary.non_empty = !keys.empty();
    // The count above is of raw entries while the highest code is normalised: left and right Shift
    // together give count 2 and highest 16.
    for (VirtualKey key : keys) summary.highest = std::max(summary.highest, normalize_vk(key));
    return summary;
}

bool key_combo_less(std::span<const VirtualKey> a, std::span<const VirtualKey> b) {
    const KeyComboSummary left = key_combo_summary(a);
    const KeyComboSummary right = key_combo_summary(b);
    if (left.count != right.count) return left.count < right.count;
    // Lists with equal count and equal highest code are equivalent, neither less than the other:
    // 16, 65 and 17, 65 tie, so their relative order depends on the sort being stable.
    return left.highest < right.highest;
}

bool modifiers_first_less(VirtualKey a, VirtualKey b) { return is_modifier_key(a) && !is_modifier_key(b); }

// An empty list on either side gives false. Left Shift does not match generic Shift here;
// normalise both lists first if it should.
bool any_key_in_list(std::span<const VirtualKey> keys, std::span<const VirtualKey> among) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](VirtualKey key) { return std::find(among.begin(), among.end(), key) != among.end(); });
}

} // namespace pentilay
