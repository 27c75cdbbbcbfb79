/*
 * Keeps a list of key macros in which a key set that already has an entry gains another named
 * macro instead of a second entry. Adding looks the set up first, and only a new entry triggers a
 * sort. Finding and removing compare sets with the same test, so both accept the keys in another
 * order or with repeats. The conversion at start-up brings older records into the same shape
 * without sorting them.
 */
#include "model/key_macros.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace pentilay {

namespace {

// Stable and allocation-free for the short lists key macros make: each entry moves
// left while it is strictly less than its left neighbour.
void sort_by_insertion(std::vector<KeyMacro>& list) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        // Equal neighbours stop the walk, so an entry added last stays behind earlier ones of the
        // same rank. In a list already in order only the new last entry moves.
        for (std::size_t j = i; j > 0 && key_combo_less(list[j].keys, list[j - 1].keys); --j)
            std::swap(list[j], list[j - 1]);
    }
}

constexpr std::size_t kInsertionSortLimit = 20;

// One body serves the const and non-const lookups, the pointer type following the list's. The
// pointer refers into the vector, so adding, sorting or removing entries can leave it dangling or
// on another entry.
template <typename List> auto find_same_set(List& list, std::span<const VirtualKey> keys) -> decltype(&list.front()) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const KeyMacro& macro) { return same_key_set(macro.keys, keys); });
    return found == list.end() ? nullptr : &*found;
}

} // namespace

void add_to_key_macro(std::vector<KeyMacro>& list, std::span<const VirtualKey> keys, std::string name,
                      ActionList actions) {
    if (KeyMacro* existing = find_key_macro(list, keys)) {
        existing->macros.push_back(NamedMacro{std::move(name), std::move(actions)});
        return;
    }
    KeyMacro& created = list.emplace_back();
    created.keys.assign(keys.begin(), keys.end());
    created.macros.push_back(NamedMacro{std::move(name), std::move(actions)});
    // The size includes the entry just added, so the twentieth is still sorted in place and the
    // twenty-first goes to std::stable_sort, which may allocate a buffer.
    if (list.size() <= kInsertionSortLimit) {
        sort_by_insertion(list);
    } else {
        std::stable_sort(list.begin(), list.end(),
                         [](const KeyMacro& a, const KeyMacro& b) { return key_combo_less(a.keys, b.keys); });
    }
}

KeyMacro* find_key_macro(std::vector<KeyMacro>& list, std::span<const VirtualKey> keys) {
    return find_same_set(list, keys);
}

const KeyMacro* find_key_macro(const std::vector<KeyMacro>& list, std::span<const VirtualKey> keys) {
    return find_same_set(list, keys);
}

void remove_key_macros(std::vector<KeyMacro>& list, std::span<const VirtualKey> keys) {
    std::erase_if(list, [&](const KeyMacro& macro) { return same_key_set(macro.keys, keys); });
}

KeyMacros clone_key_macro_list(const KeyMacros& key_macros) { return key_macros; }

void convert_legacy_key_macros(std::vector<KeyMacro>& list) {
    for (KeyMacro& macro : list) {
        // Existing keys win over vk, which is cleared either way, so a second run finds nothing to
        // convert.
        if (macro.keys.empty() && macro.vk != 0) macro.keys = {macro.vk};
        macro.vk = 0;
        if (!macro.actions.empty()) {
            // The older macro goes to the front, shifting the others up by one index.
            macro.macros.insert(macro.macros.begin(), NamedMacro{std::move(macro.name), std::move(macro.actions)});
            macro.name.clear();
            macro.actions.clear();
        }
    }
    // Must come last: an entry in the older form has empty keys and macros until the loop has
    // filled them.
    std::erase_if(list, [](const KeyMacro& macro) { return macro.keys.empty() || macro.macros.empty(); });
}

} // namespace pentilay
